// Where treemap cells are painted. With 16-bit indices one draw list addresses at most 65,536
// vertices; when the renderer cannot offset vertices, painting moves on to a fresh draw list (a
// child window over the same area, taking no input) before an index could wrap.
#pragma once

#include <imgui.h>

#include <cstddef>

#include "gui/tab_records.h"

namespace moss {

// Vertices kept free for the next cell; one cell with its label and shadow stays well below.
inline constexpr unsigned kCellVertexHeadroom = 4096;

class DrawListChain {
  public:
    // Paints into `first`, clipped to `clip`. New lists are opened only while a window is being
    // built (`can_open_windows`); otherwise a full list takes no more cells.
    DrawListChain(ImDrawList* first, Rect area, Rect clip, bool can_open_windows);
    ~DrawListChain();
    DrawListChain(const DrawListChain&) = delete;
    DrawListChain& operator=(const DrawListChain&) = delete;

    // A list with room for `vertices` more, or null when there is none. Asked once a cell.
    ImDrawList* reserve(unsigned vertices = kCellVertexHeadroom) {
        if (sizeof(ImDrawIdx) > 2 || (list_->Flags & ImDrawListFlags_AllowVtxOffset) != 0 ||
            list_->_VtxCurrentIdx + vertices < (1u << 16)) {
            return list_;
        }
        return next_list();
    }
    // Grows the list's buffers once for about this much more, instead of step by step while
    // cells are painted (each step copies the buffers and faults in fresh pages).
    void expect(std::size_t vertices, std::size_t indices);
    // The list painted last.
    ImDrawList* current() const { return list_; }
    int lists_opened() const { return opened_; }

  private:
    ImDrawList* next_list();
    void close_child();

    ImDrawList* list_;
    Rect area_;
    Rect clip_;
    bool can_open_windows_;
    bool in_child_ = false;
    int opened_ = 0;
};

}  // namespace moss
