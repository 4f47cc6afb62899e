/*
 * Records the rows that a fresh squarified layout produced, together with a fingerprint of the
 * kept ids and the rectangle's aspect, and later lays new sizes along those same rows.
 * fresh_layout filters and squarifies the items, collects one row record per placed row and builds
 * the structure. structure_fits decides whether a later set of items and a later rectangle may
 * reuse that structure. place_recorded_rows then cuts one strip per recorded row, and each strip
 * takes that row's share of the space still free. in_recorded_order is the fast path for both:
 * when items come id for id in row order, sizes are read by position instead of through a map.
 */
#include "gui/treemap/structure.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "gui/treemap/fingerprint.h"
#include "gui/treemap/squarify.h"

namespace moss {

namespace {

// Summed in the children's order, as the rows list them.
double sum_of_sizes(std::span<const ChildItem> items) {
    double sum = 0;
    for (const ChildItem& item : items) {
        sum += static_cast<double>(item.size);
    }
    return sum;
}

}  // namespace

bool in_recorded_order(const TreemapStructure& structure, std::span<const ChildItem> items) {
    // position walks the items in step with the ids of every row in turn; a mismatch, or running
    // out of items, means another order.
    std::size_t position = 0;
    for (const TreemapRow& row : structure.rows) {
        for (const std::uint64_t id : row.ids) {
            if (position >= items.size() || items[position].id != id) {
                return false;
            }
            ++position;
        }
    }
    // Children left over beyond the recorded ids also fail, so true means exactly the same
    // sequence.
    return position == items.size();
}

float rect_aspect(Rect rect) {
    const float height = rect.height();
    // A height of zero or less, or NaN, reports 1.0, so no caller divides by it.
    return height > 0.0f ? rect.width() / height : 1.0f;
}

TreemapStructure make_treemap_structure(std::vector<TreemapRow> rows,
                                        std::span<const std::uint64_t> entry_ids, Rect rect) {
    TreemapStructure s;
    s.rows = std::move(rows);
    // In fresh_layout these are the kept ids only, after the minimum-area filter.
    s.ids_fingerprint = child_ids_fingerprint(entry_ids);
    s.aspect = rect_aspect(rect);
    return s;
}

bool structure_fits(const TreemapStructure& structure, std::span<const ChildItem> items,
                    Rect rect) {
    // Children in the very order the rows recorded them are the same set; only another order
    // needs the fingerprint.
    if (!in_recorded_order(structure, items)) {
        std::vector<std::uint64_t> ids;
        ids.reserve(items.size());
        for (const ChildItem& item : items) {
            ids.push_back(item.id);
        }
        if (child_ids_fingerprint(ids) != structure.ids_fingerprint) {
            return false;
        }
    }
    // A recorded aspect that is zero, negative or NaN cannot be compared, so the id check alone
    // decides.
    if (!(structure.aspect > 0.0f)) {
        return true;
    }
    const float a = rect_aspect(rect);
    // Example: recorded 1.6, new rect 800×400 gives 2.0, and 2.0 / 1.6 − 1 = 0.25 ≤ 0.3, so the
    // rows are reused; 1000×400 gives 2.5, off by 0.5625, so the layout is fresh.
    return std::abs(a / structure.aspect - 1.0f) <= 0.3f;
}

std::vector<TreemapItem> place_recorded_rows(const TreemapStructure& structure,
                                             std::span<const ChildItem> items, Rect rect,
                                             float min_side) {
    std::vector<TreemapItem> cells;
    if (structure.rows.empty() || items.empty() || !rect_is_finite(rect)) {
        return cells;
    }
    // Usually the children come in the order the rows recorded them: then sizes are read by
    // position, and a map is built only when the order changed.
    const bool in_order = in_recorded_order(structure, items);
    // Filled only when the order changed; on the in-order path it stays empty and is never
    // searched.
    std::unordered_map<std::uint64_t, double> sizes;
    if (!in_order) {
        sizes.reserve(items.size());
        for (const ChildItem& item : items) {
            sizes.emplace(item.id, static_cast<double>(item.size));
        }
    }
    auto size_of = [&sizes](std::uint64_t id) -> std::optional<double> {
        const auto it = sizes.find(id);
        return it == sizes.end() ? std::nullopt : std::optional<double>(it->second);
    };
    // Out of order, the total counts only recorded ids; ids no longer present add 0 and children
    // in no row are ignored.
    const double total = in_order ? sum_of_sizes(items) : [&] {
        double sum = 0;
        for (const TreemapRow& row : structure.rows) {
            for (const std::uint64_t id : row.ids) {
                sum += size_of(id).value_or(0.0);
            }
        }
        return sum;
    }();
    // Also catches a NaN total; with nothing to share, no cells are made.
    if (!(total > 0)) {
        return cells;
    }
    double remaining = total;
    cells.reserve(items.size());
    Rect free_rect = rect;
    std::vector<LayoutEntry> entries;
    std::size_t next = 0;  // the next item, in order
    for (const TreemapRow& row : structure.rows) {
        double row_total = 0;
        entries.clear();
        if (in_order) {
            for (const std::uint64_t id : row.ids) {
                // next advances over every recorded id, even for zero sizes, keeping it aligned
                // with items; in_recorded_order has already matched the counts.
                const double size = static_cast<double>(items[next++].size);
                row_total += size;
                // Zero sizes add to row_total but get no cell.
                if (size > 0) {
                    entries.push_back(LayoutEntry{id, size});
                }
            }
        } else {
            for (const std::uint64_t id : row.ids) {
                if (const std::optional<double> size = size_of(id)) {
                    row_total += *size;
                    if (*size > 0) {
                        entries.push_back(LayoutEntry{id, *size});
                    }
                }
            }
        }
        // A row whose items all vanished or shrank to zero takes no strip, so the later rows share
        // its space.
        if (!(row_total > 0)) {
            continue;
        }
        // Share of the space still free. Example: total 100, rows 40, 35, 25: strips take 0.4,
        // then 35/60 ≈ 0.583, then 25/25 = 1, the rest. The clamp keeps rounding from going past
        // 1.
        const float fraction =
            remaining > 0 ? std::clamp(static_cast<float>(row_total / remaining), 0.0f, 1.0f)
                          : 1.0f;
        const Rect strip = cut_strip(free_rect, fraction, row.vertical_strip);
        place_row(entries, strip, row_total, row.vertical_strip, min_side, cells);
        remaining -= row_total;
    }
    return cells;
}

FreshLayout fresh_layout(std::span<const ChildItem> items, Rect rect, float min_side) {
    FreshLayout result;
    double kept_total = 0;
    // Drops items too small to place and reports the sum of those kept.
    const std::vector<LayoutEntry> kept = layout_entries(items, rect, min_side, kept_total);
    std::vector<std::uint64_t> ids;
    ids.reserve(kept.size());
    for (const LayoutEntry& e : kept) {
        ids.push_back(e.id);
    }
    std::vector<TreemapRow> rows;
    if (!kept.empty()) {
        result.cells.reserve(kept.size());
        // rows receives one record per row in placement order, the order place_recorded_rows
        // replays.
        squarify(kept, rect, kept_total, min_side, result.cells, &rows);
    }
    // Recorded even when nothing was kept; a structure with no rows makes place_recorded_rows
    // return no cells.
    result.structure = make_treemap_structure(std::move(rows), ids, rect);
    return result;
}

}  // namespace moss
