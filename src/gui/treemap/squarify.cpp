/*
 * Lays out a treemap the squarified way. Children are first filtered by the smallest area they
 * would get. They are then cut into rows, each a strip across the longer side of the free
 * rectangle, and each row's strip is split among its entries in proportion to their sizes. A row
 * grows one entry at a time while its worst cell stays as close to a 1.5 aspect ratio; the entry
 * that makes it worse starts the next row. Cells thinner than the minimum side are dropped, but
 * the Other item is always kept, and the optional rows output records each row's ids and
 * orientation.
 */
#include "gui/treemap/squarify.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/treemap/child_items.h"

namespace moss {
namespace {

// Badness is how far a cell's long-to-short side ratio lies from this value, so cells of 3:2 score
// best rather than squares.
constexpr double kTargetRatio = 1.5;
constexpr double kWorst = std::numeric_limits<double>::max();

// Sizes and geometry of one candidate row.
struct RowShape {
    double row_total = 0;
    double row_area = 0;
    // The strip's width across the free rectangle: the row's area divided by the side it lies
    // along.
    double thickness = 0;
    // Stays true when the side, area or thickness is not positive or is NaN; such a row gets the
    // worst badness.
    bool degenerate = true;
};

// Worked example: a 200 by 100 rect with side 100, where the row holds 30 of a total 100, gives a
// row area of 6000 and a thickness of 60.
RowShape row_shape(double row_total, double total, double area, double side) {
    RowShape s;
    s.row_total = row_total;
    if (side <= 0) {
        return s;
    }
    s.row_area = (row_total / total) * area;
    if (!(s.row_area > 0) || !(row_total > 0)) {
        return s;
    }
    s.thickness = s.row_area / side;
    if (!(s.thickness > 0)) {
        return s;
    }
    s.degenerate = false;
    return s;
}

// A cell's length along the strip is its share of the row's area over the thickness, and the ratio
// is always at least 1. With row area 6000, thickness 60 and half the row's size, the cell is 50
// long, giving ratio 1.2 and badness 0.3.
double entry_badness(double size, const RowShape& s) {
    const double length = ((size / s.row_total) * s.row_area) / s.thickness;
    const double ratio = std::max(length / s.thickness, s.thickness / length);
    return std::abs(ratio - kTargetRatio);
}

// Checks every entry. It serves the reference path and rows not sorted largest first.
double full_badness(std::span<const LayoutEntry> row, const RowShape& s) {
    double worst = 0;
    for (const LayoutEntry& e : row) {
        worst = std::max(worst, entry_badness(e.size, s));
    }
    return worst;
}

// On a row sorted largest first, an entry's badness falls and rises twice as its length grows
// (the ratio bottoms out where length meets thickness), so the worst entry is one of the two
// ends or one of the two entries either side of that point.
double sorted_badness(std::span<const LayoutEntry> row, const RowShape& s) {
    auto longer_than_thick = [&](const LayoutEntry& e) {
        const double length = ((e.size / s.row_total) * s.row_area) / s.thickness;
        return length / s.thickness >= s.thickness / length;
    };
    // Lengths fall along the row, so the entries "longer than thick" come first; when both ends
    // agree there is nothing to search.
    std::size_t cut = 0;
    const bool front_long = longer_than_thick(row.front());
    const bool back_long = longer_than_thick(row.back());
    if (front_long && back_long) {
        cut = row.size();
    } else if (front_long) {
        // Searches only between the ends, which are already known to be long and short.
        cut = static_cast<std::size_t>(
            std::partition_point(row.begin() + 1, row.end() - 1, longer_than_thick) - row.begin());
    }
    double worst = std::max(entry_badness(row.front().size, s), entry_badness(row.back().size, s));
    if (cut > 0) {
        worst = std::max(worst, entry_badness(row[cut - 1].size, s));
    }
    if (cut < row.size()) {
        worst = std::max(worst, entry_badness(row[cut].size, s));
    }
    return worst;
}

// Adds entries one at a time and returns how many form the row. It stops at the first entry whose
// addition raises the badness above that of the shorter prefix. A degenerate prefix scores the
// worst value, which is not above the starting value, so the row keeps growing.
template <bool Reference>
std::size_t build_row_impl(std::span<const LayoutEntry> entries, Rect rect, double total,
                           bool vertical) {
    const double side = vertical ? rect.height() : rect.width();
    const double area = static_cast<double>(rect.height()) * static_cast<double>(rect.width());
    double previous = kWorst;
    double row_total = 0;
    // Stays true while the prefix is non-increasing. One rise switches every longer prefix of this
    // row to the full check.
    bool sorted = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        row_total += entries[i].size;
        if (i > 0 && entries[i].size > entries[i - 1].size) {
            sorted = false;
        }
        const RowShape shape = row_shape(row_total, total, area, side);
        const std::span<const LayoutEntry> row = entries.first(i + 1);
        double badness = kWorst;
        if (!shape.degenerate) {
            badness =
                (Reference || !sorted) ? full_badness(row, shape) : sorted_badness(row, shape);
        }
        if (badness > previous) {
            return i;
        }
        previous = badness;
    }
    return entries.size();
}

bool at_least(float extent, float min_side) {
    return extent >= min_side;  // NaN fails
}

}  // namespace

// Keeps each item whose share of the area is at least min_side squared, plus the Other item
// always, and sets kept_total to the sum of the kept sizes. For example, in 100 by 100 with
// min_side 4 an item needs 16 px², so one with 0.1% of the total (10 px²) is dropped. Nothing is
// kept for a rect under 1 px, a non-finite rect or a zero total.
std::vector<LayoutEntry> layout_entries(std::span<const ChildItem> items, Rect rect, float min_side,
                                        double& kept_total) {
    std::vector<LayoutEntry> kept;
    kept_total = 0;
    const float width = rect.width();
    const float height = rect.height();
    if (items.empty() || !(width >= 1.0f) || !(height >= 1.0f) || !rect_is_finite(rect)) {
        return kept;
    }
    // Summed without a ceiling: items whose sizes saturated would each seem to fill half the
    // area, and all of them would pass the minimum however many there are.
    double t = 0.0;
    for (const ChildItem& item : items) {
        t += static_cast<double>(item.size);
    }
    if (!(t > 0.0)) {
        return kept;
    }
    const double area = static_cast<double>(height) * static_cast<double>(width);
    const double min_area = static_cast<double>(min_side * min_side);
    kept.reserve(items.size());
    for (const ChildItem& item : items) {
        const double size = static_cast<double>(item.size);
        if (item.id == OTHER_ITEM_ID || (size / t) * area >= min_area) {
            kept.push_back(LayoutEntry{item.id, size});
            kept_total += size;
        }
    }
    // If only zero-sized items survive, the result is emptied, so callers get nothing to lay out
    // rather than a zero total.
    if (!(kept_total > 0)) {
        kept.clear();
        kept_total = 0;
    }
    return kept;
}

std::vector<TreemapItem> layout_treemap(std::span<const ChildItem> items, Rect rect,
                                        float min_side) {
    std::vector<TreemapItem> out;
    double kept_total = 0;
    // The layout uses the kept total, so the kept items fill the whole rect between them.
    const std::vector<LayoutEntry> kept = layout_entries(items, rect, min_side, kept_total);
    if (!kept.empty()) {
        out.reserve(kept.size());
        squarify(kept, rect, kept_total, min_side, out);
    }
    return out;
}

// Cuts the strip off the left edge (vertical) or the top edge and leaves the rest in free_rect.
// For example, width 200 and fraction 0.25 give a 50-wide column.
Rect cut_strip(Rect& free_rect, float fraction, bool vertical) {
    const float x = free_rect.min_x;
    const float y = free_rect.min_y;
    const float width = free_rect.width();
    const float height = free_rect.height();
    if (vertical) {
        const float s = fraction * width;
        free_rect = Rect{x + s, y, (x + s) + (width - s), y + height};
        return Rect{x, y, x + s, y + height};
    }
    const float s = fraction * height;
    free_rect = Rect{x, y + s, x + width, (y + s) + (height - s)};
    return Rect{x, y, x + width, y + s};
}

void squarify(std::span<const LayoutEntry> entries, Rect rect, double total, float min_side,
              std::vector<TreemapItem>& out, std::vector<TreemapRow>* rows) {
    // One row per turn: the rest of the entries continue in what the row left free.
    while (!entries.empty()) {
        // The last entry takes all that is left. It is dropped when either side is under min_side,
        // unless it is Other.
        if (entries.size() == 1) {
            const LayoutEntry& only = entries.front();
            if (rows != nullptr) {
                rows->push_back(TreemapRow{{only.id}, rect.width() >= rect.height()});
            }
            if (only.id == OTHER_ITEM_ID ||
                (at_least(rect.width(), min_side) && at_least(rect.height(), min_side))) {
                out.push_back(TreemapItem{rect, only.id, only.size});
            }
            return;
        }
        const bool vertical = rect.width() >= rect.height();
        const std::size_t count = build_row(entries, rect, total, vertical);
        // No row could be formed, so the remaining entries get no cells.
        if (count == 0) {
            return;
        }
        const std::span<const LayoutEntry> row = entries.first(count);
        double row_total = 0;
        for (const LayoutEntry& e : row) {
            row_total += e.size;
        }
        if (rows != nullptr) {
            TreemapRow record;
            record.vertical_strip = vertical;
            record.ids.reserve(count);
            for (const LayoutEntry& e : row) {
                record.ids.push_back(e.id);
            }
            rows->push_back(std::move(record));
        }
        // The fraction is of what is still to place, since total shrinks by each row's sum.
        const float fraction = static_cast<float>(row_total / total);
        const Rect strip = cut_strip(rect, fraction, vertical);
        place_row(row, strip, row_total, vertical, min_side, out);
        entries = entries.subspan(count);
        total -= row_total;
    }
}

std::size_t build_row(std::span<const LayoutEntry> entries, Rect rect, double total,
                      bool vertical) {
    return build_row_impl<false>(entries, rect, total, vertical);
}

std::size_t build_row_reference(std::span<const LayoutEntry> entries, Rect rect, double total,
                                bool vertical) {
    return build_row_impl<true>(entries, rect, total, vertical);
}

// Places cells end to end along the strip in proportion to size. In a strip thinner than min_side,
// every cell but Other is dropped. Otherwise a cell shorter than min_side along the strip is
// dropped and its space stays empty.
void place_row(std::span<const LayoutEntry> row, Rect strip, double row_total, bool vertical,
               float min_side, std::vector<TreemapItem>& out) {
    if (!(row_total > 0)) {
        return;
    }
    const float x0 = strip.min_x;
    const float y0 = strip.min_y;
    const float w = strip.max_x - x0;
    const float h = strip.max_y - y0;
    const float thickness = vertical ? (x0 + w) - x0 : (y0 + h) - y0;
    const bool thin = !at_least(thickness, min_side);
    float offset = 0;
    for (const LayoutEntry& e : row) {
        const float f = static_cast<float>(e.size / row_total);
        Rect cell;
        float extent = 0;
        if (vertical) {
            const float length = f * h;
            cell = Rect{x0, y0 + offset, x0 + w, (y0 + offset) + length};
            extent = cell.max_y - cell.min_y;
            offset += length;
        } else {
            const float length = f * w;
            cell = Rect{x0 + offset, y0, (x0 + offset) + length, y0 + h};
            extent = cell.max_x - cell.min_x;
            offset += length;
        }
        const bool other = e.id == OTHER_ITEM_ID;
        if (other || (!thin && at_least(extent, min_side))) {
            out.push_back(TreemapItem{cell, e.id, e.size});
        }
    }
}

}  // namespace moss
