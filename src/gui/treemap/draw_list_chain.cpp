/*
 * Paints through one ImGui draw list at a time; when a 16-bit index could wrap, it opens a child
 * window over the same area and continues in that window's draw list. The chain keeps the clip
 * rectangle pushed on whichever list is current. So each switch pops it from the old list and
 * pushes it on the new one, and the destructor pops the last one and ends any open child.
 */
#include "gui/treemap/draw_list_chain.h"

#include <string>

namespace moss {
DrawListChain::DrawListChain(ImDrawList* first, Rect area, Rect clip, bool can_open_windows)
    : list_(first), area_(area), clip_(clip), can_open_windows_(can_open_windows) {
    list_->PushClipRect(ImVec2(clip_.min_x, clip_.min_y), ImVec2(clip_.max_x, clip_.max_y), true);
}

DrawListChain::~DrawListChain() {
    list_->PopClipRect();
    close_child();
}

void DrawListChain::close_child() {
    if (in_child_) {
        ImGui::EndChild();
        in_child_ = false;
    }
}

void DrawListChain::expect(std::size_t vertices, std::size_t indices) {
    // A list that must stay under the index limit never holds that many; leave it be.
    if (sizeof(ImDrawIdx) == 2 && (list_->Flags & ImDrawListFlags_AllowVtxOffset) == 0) {
        return;
    }
    // Reserves a quarter more than needed, so cells painted later do not regrow the buffer at
    // once. Needs of 2^30 or more are left to normal growth.
    auto grow = [](auto& buffer, std::size_t more) {
        const std::size_t need = static_cast<std::size_t>(buffer.Size) + more;
        if (need > static_cast<std::size_t>(buffer.Capacity) && need < (std::size_t{1} << 30)) {
            buffer.reserve(static_cast<int>(need + need / 4));
        }
    };
    grow(list_->VtxBuffer, vertices);
    grow(list_->IdxBuffer, indices);
}

ImDrawList* DrawListChain::next_list() {
    if (!can_open_windows_) {
        return nullptr;
    }
    list_->PopClipRect();
    // The cursor is saved before the child opens and restored after, so opening the child leaves
    // the caller's cursor where it was.
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    close_child();
    ImGui::SetCursorScreenPos(ImVec2(area_.min_x, area_.min_y));
    // Each child gets a distinct id from the running count of lists opened.
    const std::string id = "##treemap_part" + std::to_string(opened_);
    ImGui::BeginChild(id.c_str(), ImVec2(area_.width(), area_.height()), false,
                      ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground |
                          ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    in_child_ = true;
    ++opened_;
    ImGui::SetCursorScreenPos(cursor);
    list_ = ImGui::GetWindowDrawList();
    list_->PushClipRect(ImVec2(clip_.min_x, clip_.min_y), ImVec2(clip_.max_x, clip_.max_y), true);
    return list_;
}

}  // namespace moss
