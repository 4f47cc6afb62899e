// Squarified treemap layout: rows of cells aiming at an aspect ratio of 1.5, cells below the
// minimum side dropped (the Other item excepted). Pure functions.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gui/treemap/treemap_records.h"

namespace moss {

// An item on its way through the layout, its size as a double.
struct LayoutEntry {
    std::uint64_t id = 0;
    double size = 0;
};

// The cells of `items` (sorted largest first) in `rect`, row after row.
std::vector<TreemapItem> layout_treemap(std::span<const ChildItem> items, Rect rect,
                                        float min_side);

// Steps of `layout_treemap` before the rows: conversion to doubles and the minimum-area filter.
// Empty when nothing can be placed; `kept_total` is the sum of the kept sizes.
std::vector<LayoutEntry> layout_entries(std::span<const ChildItem> items, Rect rect, float min_side,
                                        double& kept_total);

// Appends the cells of `entries` (which sum to `total`) in `rect`; `rows`, when given, receives
// one record per row in placement order.
void squarify(std::span<const LayoutEntry> entries, Rect rect, double total, float min_side,
              std::vector<TreemapItem>& out, std::vector<TreemapRow>* rows = nullptr);

// Number of leading entries that form the next row (0: none fits).
std::size_t build_row(std::span<const LayoutEntry> entries, Rect rect, double total, bool vertical);

// The same row, computing each candidate's badness over the whole row (the reference the fast
// form must agree with).
std::size_t build_row_reference(std::span<const LayoutEntry> entries, Rect rect, double total,
                                bool vertical);

// Appends the row's cells, stacked down a column (vertical) or along a band.
void place_row(std::span<const LayoutEntry> row, Rect strip, double row_total, bool vertical,
               float min_side, std::vector<TreemapItem>& out);

// All four coordinates and both sides are finite.
inline bool rect_is_finite(Rect r) {
    return std::isfinite(r.min_x) && std::isfinite(r.min_y) && std::isfinite(r.max_x) &&
           std::isfinite(r.max_y) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Cuts the strip for a row holding `fraction` of the free rectangle; shrinks `free_rect`.
Rect cut_strip(Rect& free_rect, float fraction, bool vertical);

}  // namespace moss
