// Recording the rows of a fresh layout and placing cells again along recorded rows, so that a
// resized view keeps each cell in its row.
#pragma once

#include <span>
#include <vector>

#include "gui/treemap/treemap_records.h"

namespace moss {

// Aspect of a rectangle: width / height, or 1.0 when the height is 0 or less.
float rect_aspect(Rect rect);

// The structure recorded for rows laid out from `entry_ids` in `rect`.
TreemapStructure make_treemap_structure(std::vector<TreemapRow> rows,
                                        std::span<const std::uint64_t> entry_ids, Rect rect);

// True when `items` come in the order of the recorded rows, id for id.
bool in_recorded_order(const TreemapStructure& structure, std::span<const ChildItem> items);

// True when `structure` may be reused for these items in `rect`: same set of ids and an aspect
// within 30 % of the recorded one.
bool structure_fits(const TreemapStructure& structure, std::span<const ChildItem> items, Rect rect);

// Cells of `items` laid along the recorded rows in `rect`.
std::vector<TreemapItem> place_recorded_rows(const TreemapStructure& structure,
                                             std::span<const ChildItem> items, Rect rect,
                                             float min_side);

// A fresh layout that also records its rows.
struct FreshLayout {
    std::vector<TreemapItem> cells;
    TreemapStructure structure;
};
FreshLayout fresh_layout(std::span<const ChildItem> items, Rect rect, float min_side);

}  // namespace moss
