/*
 * Hands out the draw list for each chart shape. When vertex offsets are off and a shape would pass
 * the 16-bit index limit, it moves to a new input-less child window over the same clip.
 * Construction pushes the clip and remembers the host cursor. Each switch, and the destructor,
 * pops the clip, ends any child and restores that cursor.
 */
#include "gui/sunburst/chart_painter.h"

#include <algorithm>
#include <cstdio>

namespace moss {

namespace {

constexpr unsigned kIndexLimit = 1u << 16;

}  // namespace

ChartPainter::ChartPainter(Rect clip)
    : clip_(clip), host_cursor_(ImGui::GetCursorScreenPos()), list_(ImGui::GetWindowDrawList()) {
    list_->PushClipRect(ImVec2(clip.min_x, clip.min_y), ImVec2(clip.max_x, clip.max_y), true);
}

ChartPainter::~ChartPainter() {
    close_chunk();
}

void ChartPainter::close_chunk() {
    list_->PopClipRect();
    if (in_child_) {
        ImGui::EndChild();
        in_child_ = false;
        // The host's layout continues where it was.
        ImGui::SetCursorScreenPos(host_cursor_);
    }
}

ImDrawList* ChartPainter::reserve(unsigned vertices) {
    if ((list_->Flags & ImDrawListFlags_AllowVtxOffset) != 0 ||
        list_->_VtxCurrentIdx + vertices < kIndexLimit) {
        return list_;
    }
    close_chunk();
    ++chunk_;
    char id[32];
    std::snprintf(id, sizeof id, "##chart_part_%d", chunk_);
    ImGui::SetCursorScreenPos(ImVec2(clip_.min_x, clip_.min_y));
    // A child window needs a positive size, so a collapsed clip is widened to 1 px.
    const ImVec2 size(std::max(clip_.width(), 1.0f), std::max(clip_.height(), 1.0f));
    ImGui::BeginChild(id, size, false,
                      ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground |
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoSavedSettings);
    in_child_ = true;
    list_ = ImGui::GetWindowDrawList();
    list_->PushClipRect(ImVec2(clip_.min_x, clip_.min_y), ImVec2(clip_.max_x, clip_.max_y), true);
    return list_;
}

}  // namespace moss
