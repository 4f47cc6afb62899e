// Square-cornered fills and outlines written straight into reserved vertices. They give the same
// vertices, colours and triangles as the toolkit's AddRectFilled and AddRect without rounding,
// but skip its general path code, which dominates a frame of tens of thousands of small cells.
#pragma once

#include <imgui.h>

namespace moss {

// As AddRectFilled(min, max, col) with no rounding.
void add_square_fill(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 col);

// As AddRectFilled(min, max, col, rounding) with all four corners rounded: the toolkit's arc
// points and its anti-aliased convex fill, without its path buffer and general polygon code.
void add_rounded_fill(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 col, float rounding);

// As AddRect(min, max, col, 0, 0, thickness): the anti-aliased ring the toolkit strokes along the
// rectangle inset by half a pixel (its fringe fading out on both sides), or its plain quads when
// the list draws without anti-aliased lines.
void add_square_outline(ImDrawList& list, ImVec2 min, ImVec2 max, ImU32 col, float thickness);

}  // namespace moss
