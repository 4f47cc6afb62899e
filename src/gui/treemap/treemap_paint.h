// Painting of treemap cells: files, folders (plain or with their children nested), and Other
// blocks (collapsed, or expanded into their files).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include <imgui.h>

#include "gui/clock.h"
#include "gui/color.h"
#include "gui/fonts.h"
#include "gui/state.h"
#include "gui/treemap/draw_list_chain.h"

namespace moss {

// Fixed colours of the treemap (the same in both themes).
inline constexpr Color32 kHoverOutline = Color32::hex(0x22D3EE);
inline constexpr Color32 kPendingMarker = Color32::hex(0x22D3EE);
inline constexpr Color32 kErrorMarker = Color32::hex(0xF43F5E);
inline constexpr Color32 kOtherDark = Color32::hex(0x431407);
inline constexpr Color32 kOtherLight = Color32::hex(0x7C2D12);
inline constexpr Color32 kOtherHint = Color32::hex(0x64748B);

// What the painters share during one frame.
struct TreemapPainter {
    const TabState& tab;
    DrawListChain& lists;
    const FontSet* fonts = nullptr;
    Instant now;
    std::string cut_buffer;   // reused by the label cutting
    std::string fit_buffer;   // reused by the cutting to a drawn width
    std::string line_buffer;  // reused for names shown without control characters
};

// One cell of the folder `parent`; `bounds` is the rectangle that folder's children were laid
// out in (the view's layout rectangle at depth 0, the enclosing inner rectangle below).
void paint_treemap_level(TreemapPainter& p, NodeIndex id, Rect rect, std::uint64_t depth,
                         NodeIndex parent, Rect bounds);

// The Other block of `parent` (its folded small files), collapsed or expanded.
void paint_other_block(TreemapPainter& p, Rect rect, std::uint64_t depth, NodeIndex parent,
                       Rect bounds);

// Colour helpers shared with the scanning view: each channel times `factor`, clamped to 0–255
// and truncated.
inline Color32 scale_color(Color32 c, float factor) {
    auto one = [factor](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(v * factor, 0.0f, 255.0f));
    };
    return Color32{one(c.r), one(c.g), one(c.b), 255};
}
float color_luminance(Color32 c);
// Text colour on a cell: black on light colours, white on dark ones; and the size-line colour.
Color32 label_text_color(Color32 cell);
Color32 label_size_color(Color32 cell);

// A cell's shaded fill (`paint_cushion_rect`); cells under 8 px a side, whose 2-px corners
// cannot be seen, get the plain square fill, as their outlines get square corners.
void paint_cell_cushion(ImDrawList* list, Rect r, Color32 c);

// A rectangle outline inside (`inside`) or outside the edge; below 1 px it is 1 px with the
// alpha scaled down instead, since thinner strokes are widened anyway.
void stroke_rect(ImDrawList* list, Rect r, Color32 color, float width, bool inside,
                 float rounding = 2.0f);

// Text anchored at its top centre, or centred both ways; with `clip`, each glyph is cut to it.
void text_top_centre(ImDrawList* list, ImFont* font, float size, float cx, float top, Color32 color,
                     std::string_view text, const ImVec4* clip = nullptr);
void text_centred(ImDrawList* list, ImFont* font, float size, float cx, float cy, Color32 color,
                  std::string_view text, const ImVec4* clip = nullptr);

}  // namespace moss
