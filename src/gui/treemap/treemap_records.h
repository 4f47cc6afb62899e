// What the treemap keeps between frames in a tab: the recorded rows of its last layout and the
// three caches of child items, Other-block files and nested layouts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "gui/tab_records.h"
#include "scanner/scan_types.h"

namespace moss {

// One entry fed to the layout: a node index or OTHER_ITEM_ID, and the bytes that size its cell.
struct ChildItem {
    NodeIndex id = 0;
    std::uint64_t size = 0;

    bool operator==(const ChildItem&) const = default;
};

// Total size and count of the files folded into an Other block.
struct OtherSummary {
    std::uint64_t size = 0;
    std::uint64_t count = 0;

    bool operator==(const OtherSummary&) const = default;
};

// The children of a folder as the layout sees them, the Other item included when files folded.
struct ChildItems {
    std::vector<ChildItem> items;
    std::optional<OtherSummary> other;

    bool operator==(const ChildItems&) const = default;
};

// The files folded into a folder's Other block, largest first.
using OtherBlockFiles = std::vector<ChildItem>;

// A nested folder's cells and the rectangle they were laid out in.
struct CachedLayout {
    Rect rect;
    std::vector<TreemapItem> items;
};

// One row of a fresh layout: its entries in row order (those too small for a cell too), and
// whether it was laid as a column at the left (true) or a band at the top.
struct TreemapRow {
    std::vector<NodeIndex> ids;
    bool vertical_strip = false;

    bool operator==(const TreemapRow&) const = default;
};

// The rows of the last fresh layout, reused while the same children are laid out again.
struct TreemapStructure {
    std::vector<TreemapRow> rows;
    std::uint64_t ids_fingerprint = 0;
    float aspect = 1.0f;

    bool operator==(const TreemapStructure&) const = default;
};

// Key of the child-items and Other-block caches: a folder and the area bucket of its rectangle.
struct AreaKey {
    NodeIndex node = 0;
    std::uint32_t area_bucket = 0;

    bool operator==(const AreaKey&) const = default;
};

struct AreaKeyHash {
    std::size_t operator()(const AreaKey& key) const {
        return std::hash<NodeIndex>{}(key.node) * 31u + key.area_bucket;
    }
};

using ChildItemsCache = std::unordered_map<AreaKey, ChildItems, AreaKeyHash>;
using OtherBlockCache = std::unordered_map<AreaKey, OtherBlockFiles, AreaKeyHash>;
using LayoutCache = std::unordered_map<NodeIndex, CachedLayout>;

}  // namespace moss
