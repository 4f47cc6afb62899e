// What the treemap keeps between frames: the items fed to a layout, the recorded rows of a
// layout, and the values of the tab's three treemap caches.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gui/treemap/pending_records.h"

namespace moss {

// One entry fed to a layout: a node index (or OTHER_ITEM_ID) and the bytes that size its cell.
struct ChildItem {
    std::uint64_t id = 0;
    std::uint64_t size = 0;
    bool operator==(const ChildItem&) const = default;
};

// Folded small files of a folder: their total size and how many there are.
struct OtherTotals {
    std::uint64_t size = 0;
    std::uint64_t count = 0;
    bool operator==(const OtherTotals&) const = default;
};

// A folder's children as the layout takes them: largest first, small files folded into one
// Other item (present in `items` exactly when `other` is).
struct ChildItems {
    std::vector<ChildItem> items;
    std::optional<OtherTotals> other;
    bool operator==(const ChildItems&) const = default;
};

// The folded files of one Other block, largest first, at most 100.
using OtherBlockFiles = std::vector<ChildItem>;

// A node's cells as last laid out, and the rectangle they were laid out in.
struct CachedLayout {
    Rect rect;
    std::vector<TreemapItem> items;
};

// One row of a fresh layout: its entries (dropped ones too) and whether it was laid as a
// column at the left (true) or a band at the top.
struct TreemapRow {
    std::vector<std::uint64_t> ids;
    bool vertical_strip = false;
    bool operator==(const TreemapRow&) const = default;
};

// The rows of the last fresh layout, kept so that later relayouts of the same children only
// resize cells instead of regrouping them.
struct TreemapStructure {
    std::vector<TreemapRow> rows;
    std::uint64_t ids_fingerprint = 0;
    float aspect = 1.0f;
    bool operator==(const TreemapStructure&) const = default;
};

// Cache key of the child-item and Other-block caches: node and area bucket.
struct BucketKey {
    std::uint64_t node = 0;
    std::uint32_t bucket = 0;
    bool operator==(const BucketKey&) const = default;
};

struct BucketKeyHash {
    std::size_t operator()(const BucketKey& key) const {
        return std::hash<std::uint64_t>{}(key.node * 0x9E3779B97F4A7C15ull ^ key.bucket);
    }
};

}  // namespace moss
