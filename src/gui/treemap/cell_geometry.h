// Geometry and label choices of painted treemap cells: the hover lift, its shadow, the inner
// rectangle of an expanded folder and what text fits a cell. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/treemap/treemap_records.h"

namespace moss {

// Height of an expanded folder's header strip, and the inner rectangle below it.
inline constexpr float kHeaderHeight = 22.0f;
// Smallest cell in which an expanded folder (50) or Other block (30) shows its contents.
inline constexpr float kNestedFolderMinSide = 50.0f;
inline constexpr float kNestedOtherMinSide = 30.0f;

// (x0 + 2, y0 + 23, x1 − 2, y1 − 2): where an expanded cell's children go.
Rect inner_rect(Rect cell);
// Both sides above 4 px.
bool inner_usable(Rect inner);
// Width and height at least `side` each.
bool rect_at_least(Rect r, float side);
// Width × height with each side clamped at 0 (NaN counts as 0).
float clamped_area(Rect r);

// The cell grown 2f px sideways and 4f px upwards, kept 2 px inside `bounds`.
Rect lifted_rect(Rect cell, float fast, Rect bounds);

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
DepthOutline depth_outline(std::uint64_t depth);

// Text size of a cell's size line from its shorter side.
float label_font_size(float width, float height);

// What a plain cell shows.
struct CellLabel {
    enum class Kind : std::uint8_t { None, NameAndSize, SizeOnly, CompactOnly };
    Kind kind = Kind::None;
    std::string name;  // the fitted name (NameAndSize)
    std::string size;  // the size text (NameAndSize, SizeOnly) or the compact count
    float font = 9.0f;
};
CellLabel plan_cell_label(float width, float height, std::string_view name, bool is_folder,
                          std::uint64_t value);

}  // namespace moss
