// The treemap's work on a tab: cached child items and nested layouts, the relayout of the
// current folder, and the hit tests. No drawing; time comes in as `now`.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "gui/clock.h"
#include "gui/state.h"
#include "gui/treemap/child_items.h"

namespace moss {

// The tab's tree seen through its size mode and filters.
ChildSource child_source(const TabState& tab);

// The folder's items for a rectangle of `area` px², through the tab's cache (same area bucket:
// same answer until the caches are emptied). The reference lives in the cache: it stays valid
// until the tab's caches are emptied (a relayout or `invalidate_layout`).
const ChildItems& treemap_child_items(const TabState& tab, NodeIndex node, float area);

// The files that `treemap_child_items` with the same area folds, through the tab's cache; the
// reference lives as long.
const OtherBlockFiles& other_block_files(const TabState& tab, NodeIndex node, float area);

// A node's cells in `rect` through the layout cache; reused while no edge moved by 1 px.
std::vector<TreemapItem> treemap_layout(const TabState& tab, NodeIndex node, Rect rect);

// Lays the current folder out in `rect`: plain layouts while scanning (remembering where cells
// were), recorded rows reused after it, move animations for cells that moved.
void relayout_treemap(TabState& tab, Rect rect, Instant now);

// The cell under a point at any depth (into expanded folders and expanded Other blocks), the
// folder it belongs to, and the rectangle that folder's children were laid out in.
struct TreemapHit {
    NodeIndex node = 0;
    NodeIndex parent = 0;
    Rect bounds;

    bool operator==(const TreemapHit&) const = default;
};
std::optional<TreemapHit> hit_test_treemap(const TabState& tab, std::span<const TreemapItem> items,
                                           float x, float y, NodeIndex parent, Rect bounds);

// The deepest cell under a point, entering expanded folders only, with its rectangle.
struct DeepestHit {
    NodeIndex node = 0;
    NodeIndex parent = 0;
    Rect cell;

    bool operator==(const DeepestHit&) const = default;
};
std::optional<DeepestHit> deepest_node_at(const TabState& tab, std::span<const TreemapItem> items,
                                          float x, float y, NodeIndex parent);

// True when the cell of `node` shows its children nested: an expanded folder big enough.
bool shows_nested_folder(const TabState& tab, NodeIndex node, Rect cell);
// True when `folder`'s Other block in `cell` shows its files.
bool shows_expanded_other(const TabState& tab, NodeIndex folder, Rect cell);

}  // namespace moss
