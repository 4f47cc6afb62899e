/*
 * Drives the treemap of one tab: cached child items and nested layouts, the relayout of the
 * current folder with move animations, and hit tests that descend into expanded folders. The
 * caches sit in BorrowCells on the const tab. Child items and Other files are keyed by node and
 * area bucket, layouts by node alone. relayout_treemap empties all three before computing anew,
 * which bounds the life of the references handed out. While scanning, a relayout is always a plain
 * layout and old rectangles are kept for a whole-view glide. Otherwise recorded rows are reused
 * when structure_fits allows, and each cell that moved over a pixel gets its own animation.
 */
#include "gui/treemap/tab_treemap.h"

#include <cmath>

#include "gui/treemap/cell_geometry.h"
#include "gui/treemap/squarify.h"
#include "gui/treemap/structure.h"

namespace moss {
namespace {

// A cell whose position or size changed by more than this many px glides to its new place.
constexpr float kMoveThreshold = 1.0f;

bool moved(Rect a, Rect b) {
    // Compares the top-left corner and both sides, so a cell that only grew at its far edge still
    // counts as moved.
    return std::abs(a.min_x - b.min_x) > kMoveThreshold ||
           std::abs(a.min_y - b.min_y) > kMoveThreshold ||
           std::abs(a.width() - b.width()) > kMoveThreshold ||
           std::abs(a.height() - b.height()) > kMoveThreshold;
}

bool is_folder(const TabState& tab, NodeIndex id) {
    // contains is checked first, so the tree is never indexed with an id it lacks.
    return tab.tree.contains(id) && tab.tree[id].is_dir();
}

const TreemapItem* first_containing(std::span<const TreemapItem> items, float x, float y) {
    // The first cell in list order wins where cells touch or overlap.
    for (const TreemapItem& item : items) {
        if (rect_contains(item.rect, x, y)) {
            return &item;
        }
    }
    return nullptr;
}

// Cells that moved by more than a pixel glide from where they were. Cells mostly keep their
// place in the list, so the old rectangle is looked up by position first.
void start_move_animations(TabState& tab, const std::vector<TreemapItem>& previous, Instant now) {
    // Nothing was laid out before, so nothing glides.
    if (previous.empty()) {
        return;
    }
    IdMap<Rect> by_id;
    const std::vector<TreemapItem>& cells = tab.treemap_items;
    // Grown once here rather than step by step while the cells go in.
    tab.rect_animations.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TreemapItem& item = cells[i];
        std::optional<Rect> old;
        // Fast path: the same index still holds the same id.
        if (i < previous.size() && previous[i].id == item.id) {
            old = previous[i].rect;
        } else {
            // Built lazily at the first mismatch and only once; for duplicate ids the first
            // rectangle is kept.
            if (by_id.empty()) {
                by_id.reserve(previous.size());
                for (const TreemapItem& p : previous) {
                    if (!by_id.contains(p.id)) {
                        by_id[p.id] = p.rect;
                    }
                }
            }
            if (const auto it = by_id.find(item.id); it != by_id.end()) {
                old = it->second;
            }
        }
        if (old && moved(*old, item.rect)) {
            // oldest_rect_animation holds the earliest start among running animations; when none
            // run, it restarts at now.
            if (tab.rect_animations.empty() || now < tab.oldest_rect_animation) {
                tab.oldest_rect_animation = now;
            }
            // Replaces any running animation for this id, starting from the previously laid-out
            // rectangle.
            tab.rect_animations[item.id] = RectAnimation{*old, item.rect, now};
        }
    }
}

// The cached answer for (node, area bucket), computed on a miss. Map values stay where they are
// until the map is emptied, so the reference outlives the borrow.
template <class Map, class Compute>
const typename Map::mapped_type& cached_by_area(const TabState& tab, const BorrowCell<Map>& cell,
                                                NodeIndex node, float area, Compute compute) {
    auto cache = cell.borrow();
    // try_emplace inserts a default value on a miss; areas in the same bucket share the entry.
    const auto [it, missing] = cache->try_emplace(AreaKey{node, area_bucket(area)});
    if (missing) {
        it->second = compute(child_source(tab), node, area);
    }
    return it->second;
}

}  // namespace

ChildSource child_source(const TabState& tab) {
    return ChildSource{tab.tree, tab.size_mode, tab.file_category, tab.include_pattern,
                       tab.exclude_pattern};
}

const ChildItems& treemap_child_items(const TabState& tab, NodeIndex node, float area) {
    return cached_by_area(tab, tab.child_items_cache, node, area, fold_child_items);
}

const OtherBlockFiles& other_block_files(const TabState& tab, NodeIndex node, float area) {
    return cached_by_area(tab, tab.other_block_cache, node, area, fold_other_block_files);
}

std::vector<TreemapItem> treemap_layout(const TabState& tab, NodeIndex node, Rect rect) {
    {
        // Scoped so this borrow of layout_cache ends before the cell is borrowed again for the
        // write below.
        auto cache = tab.layout_cache.borrow();
        if (const auto it = cache->find(node); it != cache->end()) {
            const Rect c = it->second.rect;
            // Every edge within 1 px: a layout cached for x 0..400 serves a request for x
            // 0.5..400.3.
            if (std::abs(c.min_x - rect.min_x) < 1.0f && std::abs(c.min_y - rect.min_y) < 1.0f &&
                std::abs(c.max_x - rect.max_x) < 1.0f && std::abs(c.max_y - rect.max_y) < 1.0f) {
                // Returns a copy, so the caller is unaffected when the cache is emptied.
                return it->second.items;
            }
        }
    }
    const ChildItems& children = treemap_child_items(tab, node, clamped_area(rect));
    std::vector<TreemapItem> cells = layout_treemap(children.items, rect, tab.min_cell_side);
    (*tab.layout_cache.borrow())[node] = CachedLayout{rect, cells};
    return cells;
}

void relayout_treemap(TabState& tab, Rect rect, Instant now) {
    // Emptied before children are read, so the items reflect the current tree and filters; earlier
    // references into these caches become invalid here.
    tab.child_items_cache.borrow()->clear();
    tab.other_block_cache.borrow()->clear();
    tab.layout_cache.borrow()->clear();
    const ChildItems& children = treemap_child_items(tab, tab.current_node, clamped_area(rect));

    if (tab.scanning) {
        // Cells glide from their previous places as a whole; no per-cell animations.
        tab.previous_rects.clear();
        tab.previous_rects.reserve(tab.treemap_items.size());
        for (const TreemapItem& item : tab.treemap_items) {
            // Keyed by id; together with relayout_started this drives the whole-view glide.
            tab.previous_rects[item.id] = item.rect;
        }
        tab.relayout_started = now;
        tab.treemap_items = layout_treemap(children.items, rect, tab.min_cell_side);
    } else {
        // Moved out so the new cells can be compared with it in start_move_animations.
        const std::vector<TreemapItem> previous = std::move(tab.treemap_items);
        // The structure is left as it was when reused, so later sizes are compared with the aspect
        // of the last fresh layout.
        if (tab.treemap_structure && structure_fits(*tab.treemap_structure, children.items, rect)) {
            tab.treemap_items = place_recorded_rows(*tab.treemap_structure, children.items, rect,
                                                    tab.min_cell_side);
        } else {
            FreshLayout fresh = fresh_layout(children.items, rect, tab.min_cell_side);
            tab.treemap_items = std::move(fresh.cells);
            tab.treemap_structure = std::move(fresh.structure);
        }
        start_move_animations(tab, previous, now);
    }
    tab.laid_out_rect = rect;
    tab.layout_clock = now;
    tab.relayout_due = false;
}

bool shows_nested_folder(const TabState& tab, NodeIndex node, Rect cell) {
    // Cheapest test first: it is asked for every painted cell.
    return rect_at_least(cell, kNestedFolderMinSide) && tab.expanded_dirs.contains(node) &&
           is_folder(tab, node);
}

bool shows_expanded_other(const TabState& tab, NodeIndex folder, Rect cell) {
    // The set lookup comes before the size test.
    return tab.expanded_others.contains(folder) && rect_at_least(cell, kNestedOtherMinSide);
}

std::optional<TreemapHit> hit_test_treemap(const TabState& tab, std::span<const TreemapItem> items,
                                           float x, float y, NodeIndex parent, Rect bounds) {
    // t and inner are copied out before level is replaced, because item may point into it.
    std::vector<TreemapItem> level;  // keeps a nested level alive while it is searched
    std::optional<TreemapHit> found;
    // Each turn goes one level deeper; the last hit is the deepest.
    while (const TreemapItem* item = first_containing(items, x, y)) {
        const NodeIndex t = item->id;
        const Rect inner = inner_rect(item->rect);
        found = TreemapHit{t, parent, bounds};
        // Descending needs a usable inner rectangle that also contains the point; the border and
        // header stay hits on the cell itself.
        const bool enters = inner_usable(inner) && rect_contains(inner, x, y);
        if (t == OTHER_ITEM_ID) {
            if (enters && shows_expanded_other(tab, parent, item->rect)) {
                // The files are looked up with the area of the folder's bounds, the area the block
                // was folded for.
                const OtherBlockFiles& files = other_block_files(tab, parent, clamped_area(bounds));
                const std::vector<TreemapItem> placed =
                    layout_treemap(files, inner, tab.min_cell_side);
                if (const TreemapItem* file = first_containing(placed, x, y)) {
                    // A file inside the Other block: its parent is the folder and its bounds are
                    // the block's inner rectangle.
                    found = TreemapHit{file->id, parent, inner};
                }
            }
            // The Other block is never entered further.
            break;
        }
        // A point on a plain file or collapsed folder stops here with that cell as the hit.
        if (!enters || !shows_nested_folder(tab, t, item->rect)) {
            break;
        }
        level = treemap_layout(tab, t, inner);
        items = level;
        parent = t;
        bounds = inner;
    }
    return found;
}

std::optional<DeepestHit> deepest_node_at(const TabState& tab, std::span<const TreemapItem> items,
                                          float x, float y, NodeIndex parent) {
    // Unlike hit_test_treemap, it never enters Other blocks and reports the cell's own rectangle
    // instead of its parent's bounds.
    std::vector<TreemapItem> level;
    std::optional<DeepestHit> found;
    while (const TreemapItem* item = first_containing(items, x, y)) {
        found = DeepestHit{item->id, parent, item->rect};
        const Rect inner = inner_rect(item->rect);
        if (item->id == OTHER_ITEM_ID || !shows_nested_folder(tab, item->id, item->rect) ||
            !inner_usable(inner) || !rect_contains(inner, x, y)) {
            break;
        }
        parent = item->id;
        level = treemap_layout(tab, parent, inner);
        items = level;
    }
    return found;
}

}  // namespace moss
