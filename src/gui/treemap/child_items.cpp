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
    if (value >= 18446744073709551616.0f) {
        return ~std::uint64_t{0};
    }
    return static_cast<std::uint64_t>(value);
}

struct Visible {
    std::vector<ChildItem> items;
    std::uint64_t total = 0;
};

Visible visible_with_total(const ChildSource& source, std::uint64_t node) {
    Visible v;
    v.items = visible_children(source, node);
    for (const ChildItem& item : v.items) {
        v.total = add_saturating(v.total, item.size);
    }
    return v;
}

bool is_folder(const Tree& tree, std::uint64_t id) {
    return tree.contains(id) && tree[id].is_dir();
}

}  // namespace

std::uint32_t area_bucket(float area) {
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
    std::vector<ChildItem> out;
    const Tree& tree = source.tree;
    if (!tree.contains(node)) {
        return out;
    }
    const NodeRef parent = tree[node];
    if (parent.name().empty() || !parent.has_children()) {
        return out;
    }
    std::optional<LoweredPattern> include;
    std::optional<LoweredPattern> exclude;
    if (source.include_pattern) {
        include.emplace(*source.include_pattern);
    }
    if (source.exclude_pattern) {
        exclude.emplace(*source.exclude_pattern);
    }
    const ChildList children = parent.children();
    out.reserve(children.size());
    for (const std::uint32_t index : children) {
        if (!tree.contains(index)) {
            continue;
        }
        const NodeRef child = tree[index];
        const std::string_view name = child.name();
        if (name.empty()) {
            continue;
        }
        if (!child.is_dir()) {
            if (!matches_file_category(source.category, name) ||
                (include && !include->matches(name)) || (exclude && exclude->matches(name))) {
                continue;
            }
        }
        out.push_back(ChildItem{index, node_value(child, source.size_mode)});
    }
    return out;
}

std::uint64_t fold_limit(std::size_t visible_count, float area, std::uint64_t total) {
    if (visible_count == 0 || !(area > 0.0f) || total == 0) {
        return kFoldLimitBytes;
    }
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
    Visible visible = visible_with_total(source, node);
    const std::uint64_t limit = fold_limit(visible.items.size(), area, visible.total);
    ChildItems result;
    result.items.reserve(visible.items.size() + 1);
    OtherSummary other;
    for (const ChildItem& item : visible.items) {
        if (item.size < limit && !is_folder(source.tree, item.id)) {
            other.count += 1;
            other.size = add_saturating(other.size, item.size);
        } else {
            result.items.push_back(item);
        }
    }
    if (other.count > 0) {
        result.items.push_back(ChildItem{OTHER_ITEM_ID, other.size});
        result.other = other;
    }
    sort_by_size_desc(result.items);
    return result;
}

OtherBlockFiles fold_other_block_files(const ChildSource& source, std::uint64_t node, float area) {
    Visible visible = visible_with_total(source, node);
    const std::uint64_t limit = fold_limit(visible.items.size(), area, visible.total);
    OtherBlockFiles files;
    for (const ChildItem& item : visible.items) {
        if (item.size < limit && !is_folder(source.tree, item.id)) {
            files.push_back(item);
        }
    }
    sort_by_size_desc(files);
    if (files.size() > kOtherBlockFileLimit) {
        files.resize(kOtherBlockFileLimit);
    }
    return files;
}

}  // namespace moss
