// Geometry and label choices of painted treemap cells: the hover lift, its shadow, the inner
// rectangle of an expanded folder and what text fits a cell. Pure.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/treemap/treemap_records.h"
#include "gui/widgets/label_fit.h"

namespace moss {

// Height of an expanded folder's header strip, and the inner rectangle below it.
inline constexpr float kHeaderHeight = 22.0f;
// Smallest cell in which an expanded folder (50) or Other block (30) shows its contents.
inline constexpr float kNestedFolderMinSide = 50.0f;
inline constexpr float kNestedOtherMinSide = 30.0f;

// (x0 + 2, y0 + 23, x1 − 2, y1 − 2): where an expanded cell's children go.
inline Rect inner_rect(Rect c) {
    return Rect{c.min_x + 2.0f, c.min_y + kHeaderHeight + 1.0f, c.max_x - 2.0f, c.max_y - 2.0f};
}
// Both sides above 4 px.
inline bool inner_usable(Rect inner) {
    return inner.width() > 4.0f && inner.height() > 4.0f;
}
// Width and height at least `side` each.
inline bool rect_at_least(Rect r, float side) {
    return r.width() >= side && r.height() >= side;
}
// Width × height with each side clamped at 0 (NaN counts as 0).
float clamped_area(Rect r);

// The cell grown 2f px sideways and 4f px upwards, kept 2 px inside `bounds`.
inline Rect lifted_rect(Rect c, float f, Rect bounds) {
    Rect r{c.min_x - 2.0f * f, c.min_y - 4.0f * f, c.max_x + 2.0f * f, c.max_y};
    r.min_x = std::max(r.min_x, bounds.min_x + 2.0f);
    r.min_y = std::max(r.min_y, bounds.min_y + 2.0f);
    r.max_x = std::min(r.max_x, bounds.max_x - 2.0f);
    r.max_y = std::min(r.max_y, bounds.max_y - 2.0f);
    return r;
}

struct ShadowLayer {
    Rect rect;
    float rounding = 0;
    std::uint8_t alpha = 0;
};
// The soft shadow under a lifted cell (none unless fast > 0.01), outermost layer last.
std::vector<ShadowLayer> shadow_layers(Rect lifted, float fast);

// Outline of cells at a nesting depth: colour as 0xRRGGBB and width in px.
struct DepthOutline {
    std::uint32_t rgb = 0;
    float width = 0;
};
inline DepthOutline depth_outline(std::uint64_t depth) {
    switch (depth) {
        case 0:
            return {0x0F172A, 1.5f};
        case 1:
            return {0x3F4554, 1.0f};
        case 2:
            return {0x6F737F, 0.5f};
        default:
            return {0x9FA2A9, 0.25f};
    }
}

// Text size of a cell's size line from its shorter side.
float label_font_size(float width, float height);

// What a plain cell shows.
struct CellLabel {
    enum class Kind : std::uint8_t { None, NameAndSize, SizeOnly, CompactOnly };
    Kind kind = Kind::None;
    std::string name;  // the fitted name (NameAndSize)
    std::string size;  // the size text (NameAndSize, SizeOnly) or the compact count
    float font = 9.0f;
    float name_width = 0.0f;  // the name's drawn width, when measured
};

// Room of a cell's name: the cell less 4 px on each side.
inline float cell_label_room(float width) {
    return width - 8.0f;
}

// The name is cut by characters for the cell's width; `name_width` (the 12-px face) then cuts it
// further to the cell's label room, so that wide letters stay inside the cell.
CellLabel plan_cell_label(float width, float height, std::string_view name, bool is_folder,
                          std::uint64_t value, const TextWidth& name_width);

}  // namespace moss
