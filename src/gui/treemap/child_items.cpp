/*
 * Builds the child list that a treemap cell lays out. `visible_with_total` filters a node's
 * children by category and by include and exclude patterns, and sums their sizes.
 * `fold_child_items` merges files below a size limit into one Other item. `fold_other_block_files`
 * lists those same files for the Other block. Both fold functions get the limit from `fold_limit`
 * with the same visible list and area, so they agree on which files fold. Results are sorted
 * largest first, with ties kept in source order.
 */
#include "gui/treemap/child_items.h"

#include <algorithm>
#include <cmath>

#include "gui/treemap/name_filters.h"

namespace moss {
namespace {

// Float to u64 as a saturating cast: NaN and negatives give 0.
std::uint64_t saturate_to_u64(float value) {
    if (!(value > 0.0f)) {
        return 0;
    }
    // 2^64 is exact in float; anything below it converts in range.
    if (value >= 18446744073709551616.0f) {
        return ~std::uint64_t{0};
    }
    return static_cast<std::uint64_t>(value);
}

// The children that pass the filters, with their folder flags (folding asks for them again).
struct Visible {
    std::vector<ChildFacts> children;
    std::uint64_t total = 0;
};

Visible visible_with_total(const ChildSource& source, std::uint64_t node) {
    Visible v;
    const Tree& tree = source.tree;
    // An unknown node gives no children and total 0.
    if (!tree.contains(node)) {
        return v;
    }
    const NodeRef parent = tree[node];
    if (parent.name().empty() || !parent.has_children()) {
        return v;
    }
    std::optional<LoweredPattern> include;
    std::optional<LoweredPattern> exclude;
    if (source.include_pattern) {
        // Patterns are lowered once per call rather than once per child.
        include.emplace(*source.include_pattern);
    }
    if (source.exclude_pattern) {
        exclude.emplace(*source.exclude_pattern);
    }
    // Only a filter reads a file's name; without one a child's record says all.
    const bool filtered = source.category != FileCategory::All || include || exclude;
    tree.child_facts(node, source.size_mode, v.children);
    std::size_t kept = 0;
    for (const ChildFacts& child : v.children) {
        if (!child.named) {
            continue;  // removed
        }
        // Folders always pass; only files are tested by name.
        if (!child.is_dir && filtered) {
            const std::string_view name = tree[child.index].name();
            if (!matches_file_category(source.category, name) ||
                (include && !include->matches(name)) || (exclude && exclude->matches(name))) {
                continue;
            }
        }
        v.total = add_saturating(v.total, child.value);
        // kept never passes the read position, so compacting in place only overwrites entries
        // already read and keeps their order.
        v.children[kept++] = child;
    }
    v.children.resize(kept);
    return v;
}

}  // namespace

std::uint32_t area_bucket(float area) {
    // One bucket per 500 px², rounded: area 1249 gives 2 and 1250 gives 3. NaN fails both tests
    // and ends as 1.
    const float n = std::round(area / 500.0f);
    std::uint32_t bucket = 0;
    if (n >= 4294967296.0f) {
        bucket = ~std::uint32_t{0};
    } else if (n > 0.0f) {
        bucket = static_cast<std::uint32_t>(n);
    }
    return std::max<std::uint32_t>(1, bucket);
}

std::vector<ChildItem> visible_children(const ChildSource& source, std::uint64_t node) {
    const Visible visible = visible_with_total(source, node);
    std::vector<ChildItem> out;
    out.reserve(visible.children.size());
    for (const ChildFacts& child : visible.children) {
        out.push_back(ChildItem{child.index, child.value});
    }
    return out;
}

std::uint64_t fold_limit(std::size_t visible_count, float area, std::uint64_t total) {
    // With nothing to scale against, the fixed cap is the limit.
    if (visible_count == 0 || !(area > 0.0f) || total == 0) {
        return kFoldLimitBytes;
    }
    // Bytes that 100 px² of the cell stand for: total 1,000,000 over area 10,000 gives 10,000, so
    // smaller files fold, up to the cap.
    const float t = (100.0f / area) * static_cast<float>(total);
    return std::min(saturate_to_u64(t), kFoldLimitBytes);
}

void sort_by_size_desc(std::vector<ChildItem>& items) {
    const auto larger = [](const ChildItem& a, const ChildItem& b) { return a.size > b.size; };
    // Lists often come in order already (equal sizes, or a folder listed largest first).
    if (!std::is_sorted(items.begin(), items.end(), larger)) {
        std::stable_sort(items.begin(), items.end(), larger);
    }
}

ChildItems fold_child_items(const ChildSource& source, std::uint64_t node, float area) {
    const Visible visible = visible_with_total(source, node);
    const std::uint64_t limit = fold_limit(visible.children.size(), area, visible.total);
    ChildItems result;
    result.items.reserve(visible.children.size() + 1);
    OtherSummary other;
    for (const ChildFacts& child : visible.children) {
        // Only files fold; a folder keeps its own item however small.
        if (child.value < limit && !child.is_dir) {
            other.count += 1;
            other.size = add_saturating(other.size, child.value);
        } else {
            result.items.push_back(ChildItem{child.index, child.value});
        }
    }
    if (other.count > 0) {
        // Added only when at least one file folded, and sorted in by its summed size.
        result.items.push_back(ChildItem{OTHER_ITEM_ID, other.size});
        result.other = other;
    }
    sort_by_size_desc(result.items);
    return result;
}

OtherBlockFiles fold_other_block_files(const ChildSource& source, std::uint64_t node, float area) {
    const Visible visible = visible_with_total(source, node);
    const std::uint64_t limit = fold_limit(visible.children.size(), area, visible.total);
    OtherBlockFiles files;
    for (const ChildFacts& child : visible.children) {
        if (child.value < limit && !child.is_dir) {
            files.push_back(ChildItem{child.index, child.value});
        }
    }
    sort_by_size_desc(files);
    // Cutting after the sort keeps the largest files.
    if (files.size() > kOtherBlockFileLimit) {
        files.resize(kOtherBlockFileLimit);
    }
    return files;
}

}  // namespace moss
