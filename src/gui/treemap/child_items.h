// Which children of a folder a treemap shows, the number that sizes each, and the folding of
// small files into one Other item. Pure: reads a tree and the tab's filters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/treemap/treemap_records.h"
#include "tree/list_items.h"
#include "tree/tree.h"

namespace moss {

// Files of 1 MiB or more are never folded.
inline constexpr std::uint64_t kFoldLimitBytes = 1'048'576;
// Most folded files an expanded Other block shows.
inline constexpr std::size_t kOtherBlockFileLimit = 100;

// The tab's view of a tree: the size it measures and the filters on file names.
struct ChildSource {
    const Tree& tree;
    SizeMode size_mode = SizeMode::DiskSize;
    FileCategory category = FileCategory::All;
    const std::optional<std::string>& include_pattern;
    const std::optional<std::string>& exclude_pattern;
};

// Sum that stops at the largest value instead of wrapping.
inline std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? ~std::uint64_t{0} : sum;
}

// Cache bucket of an area: areas within one 500-square-pixel step share it; never below 1.
std::uint32_t area_bucket(float area);

// Children shown under the filters, in children order; folders always pass.
std::vector<ChildItem> visible_children(const ChildSource& source, std::uint64_t node);

// A file below this many bytes is folded into the Other item.
std::uint64_t fold_limit(std::size_t visible_count, float area, std::uint64_t total);

// The folder's items for a rectangle of `area` square pixels (uncached).
ChildItems fold_child_items(const ChildSource& source, std::uint64_t node, float area);

// The files `fold_child_items` folds for the same area, largest first, at most 100 (uncached).
OtherBlockFiles fold_other_block_files(const ChildSource& source, std::uint64_t node, float area);

// Stable sort by size, largest first.
void sort_by_size_desc(std::vector<ChildItem>& items);

}  // namespace moss
