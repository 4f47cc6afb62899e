/*
 * Derives what the breadcrumbs show from the tree and the scanned path. crumb_chain walks parent
 * links up from the current node and turns the result root first. visible_crumbs decides, from
 * measured widths, which crumbs fit and how many fold into the overflow element. give_way and
 * crumb_width are width helpers for the caller. Every name and prefix shown passes through
 * without_controls.
 */
#include "gui/header/crumbs.h"

#include <algorithm>

#include "util/utf8.h"

namespace moss {

std::string root_label(const std::optional<std::filesystem::path>& root_path,
                       const std::optional<FilesystemInfo>& fs_info) {
    // The volume label replaces "/" only when the scanned path is exactly "/" and the filesystem
    // info is present.
    if (root_path && *root_path == std::filesystem::path("/") && fs_info) {
        return without_controls(fs_info->volume_label());
    }
    return "/";
}

std::vector<Crumb> crumb_chain(const Tree& tree, NodeIndex current,
                               const std::optional<std::filesystem::path>& root_path,
                               const std::optional<FilesystemInfo>& fs_info) {
    std::vector<Crumb> chain;
    std::optional<NodeIndex> index = current;
    // A malformed tree could link a cycle: no chain is longer than the tree.
    while (index && tree.contains(*index) && chain.size() < tree.size()) {
        const NodeRef node = tree[*index];
        // The nameless node is not added, so the chain starts below it.
        if (node.name().empty()) {
            break;
        }
        chain.push_back(Crumb{*index, without_controls(node.name())});
        index = node.parent();
    }
    // The walk gathers crumbs from the current folder upward, and reversing puts the root first.
    std::reverse(chain.begin(), chain.end());
    if (!chain.empty() && chain.front().name == "/") {
        chain.front().name = root_label(root_path, fs_info);
    }
    return chain;
}

std::optional<std::string> parent_prefix(const std::optional<std::filesystem::path>& root_path) {
    // No prefix for a missing path, for a path with no relative part such as "/", or for one with
    // no parent such as "foo". "/home/user" gives "/home".
    if (!root_path || root_path->relative_path().empty() || !root_path->has_parent_path()) {
        return std::nullopt;
    }
    return without_controls(lossy_utf8(root_path->parent_path().native()));
}

std::string parent_prefix_label(const std::string& prefix) {
    return prefix + " /";
}

float fixed_crumb_width(std::optional<float> prefix_label_width) {
    // 20 is the icon plus its space (kCrumbIconWidth) and 8 the gap after the prefix. A 60 px
    // prefix label gives 88, and no prefix gives 28.
    return prefix_label_width ? *prefix_label_width + 20.0f + 8.0f : 28.0f;
}

CrumbVisibility visible_crumbs(const std::vector<float>& widths, float fixed, float budget) {
    CrumbVisibility result;
    const std::uint64_t m = widths.size();
    // One or two crumbs are all shown whatever the budget.
    if (m <= 2) {
        for (std::uint64_t j = 0; j < m; ++j) {
            result.visible.push_back(j);
        }
        return result;
    }
    const float first = widths.front();
    const float last = widths.back();
    // This is the least full layout: root, chevron, the overflow element at its least width,
    // chevron, current.
    if (fixed + first + kChevronCost + kOverflowMinWidth + kChevronCost + last > budget) {
        result.visible = {0, m - 1};
        return result;
    }
    // Widths 40, 50, 60, 30 with fixed 28 and budget 200 pass the check (184). left = 200 - 28 -
    // 40 - 18 - 30 = 84. Crumb 2 costs 78 and fits, leaving 6; crumb 1 costs 68 and stops the
    // loop. The result is 0, overflow, 2, 3, with one crumb hidden.
    float left = budget - fixed - first - kChevronCost - last;
    std::vector<std::uint64_t> kept;
    // The walk goes from the crumb before the current one toward the root and stops at the first
    // that does not fit, so the kept crumbs are always contiguous.
    for (std::uint64_t k = m - 2; k >= 1; --k) {
        const float cost = widths[k] + kChevronCost;
        if (left < cost) {
            break;
        }
        kept.push_back(k);
        left -= cost;
    }
    std::reverse(kept.begin(), kept.end());
    result.visible.push_back(0);
    // The overflow element appears only when at least one middle crumb was dropped.
    if (kept.size() < m - 2) {
        result.visible.push_back(kOverflowEntry);
    }
    result.visible.insert(result.visible.end(), kept.begin(), kept.end());
    result.visible.push_back(m - 1);
    result.hidden = m - 2 - kept.size();
    return result;
}

std::vector<float> give_way(std::vector<float> widths, const std::vector<float>& least,
                            float excess) {
    // Earlier pieces are taken down to their floors before later pieces lose anything.
    for (std::size_t i = 0; i < widths.size() && excess > 0.0f; ++i) {
        const float floor = i < least.size() ? std::min(least[i], widths[i]) : 0.0f;
        const float taken = std::min(excess, widths[i] - floor);
        widths[i] -= taken;
        excess -= taken;
    }
    return widths;
}

float crumb_width(float available, bool include_set, bool exclude_set) {
    float reserved = 459.0f;
    if (include_set) {
        reserved += 100.0f;
    }
    if (exclude_set) {
        reserved += 100.0f;
    }
    // Both filters set with 1000 px available give 1000 - 659 - 12 = 329.
    return std::max(available - reserved - 12.0f, 200.0f);
}

}  // namespace moss
