// Where the chart's shapes go. The toolkit's indices are 16 bits: when the renderer can offset
// vertices, the toolkit starts a new command by itself as a list fills; otherwise (the GL 3.0
// fallback, headless frames) the painter moves on to a fresh draw list, an input-less child
// window over the same area, before a shape could pass 65,535 vertices.
#pragma once

#include <imgui.h>

#include "gui/tab_records.h"

namespace moss {

class ChartPainter {
  public:
    // Paints into the current window's draw list, clipped to `clip`.
    explicit ChartPainter(Rect clip);
    ~ChartPainter();
    ChartPainter(const ChartPainter&) = delete;
    ChartPainter& operator=(const ChartPainter&) = delete;

    // The list to add the next shape to, with room for `vertices` more without wrapping.
    ImDrawList* reserve(unsigned vertices);
    // Draw lists used so far (1 unless the chart overflowed one without vertex offsets).
    int lists_used() const { return chunk_ + 1; }

  private:
    void close_chunk();

    Rect clip_;
    ImVec2 host_cursor_;
    ImDrawList* list_ = nullptr;
    int chunk_ = 0;
    bool in_child_ = false;
};

}  // namespace moss
