// Which folders the breadcrumbs show: the chain from the scanned root to the current folder, the
// label of a root "/", the muted parent prefix, and which crumbs fit the width. No drawing here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scanner/filesystem_info.h"
#include "tree/tree.h"

namespace moss {

struct Crumb {
    NodeIndex node = 0;
    std::string name;
    friend bool operator==(const Crumb&, const Crumb&) = default;
};

// Stands for the overflow element in a visible list.
inline constexpr std::uint64_t kOverflowEntry = ~std::uint64_t{0};

// Space around one chevron and the least width of the overflow element, in px.
inline constexpr float kChevronCost = 18.0f;
inline constexpr float kOverflowMinWidth = 50.0f;

// The current folder and its ancestors, root first; the walk stops at an index outside the tree
// or a node without a name. The root crumb named "/" is given the root label.
std::vector<Crumb> crumb_chain(const Tree& tree, NodeIndex current,
                               const std::optional<std::filesystem::path>& root_path,
                               const std::optional<FilesystemInfo>& fs_info);

// The volume label when the scanned folder is "/" and its volume is known, else "/".
std::string root_label(const std::optional<std::filesystem::path>& root_path,
                       const std::optional<FilesystemInfo>& fs_info);

// The scanned folder's parent as text; none for no root path and for a root ("/" has no parent
// here, although the library's parent_path() of "/" is "/").
std::optional<std::string> parent_prefix(const std::optional<std::filesystem::path>& root_path);

// The text measured for the prefix's width: "{} /" with the prefix.
std::string parent_prefix_label(const std::string& prefix);

// The width the icon and prefix take before the crumbs: prefix label width + 28, or 28.
float fixed_crumb_width(std::optional<float> prefix_label_width);

struct CrumbVisibility {
    std::vector<std::uint64_t> visible;  // crumb indexes in display order, kOverflowEntry inside
    std::uint64_t hidden = 0;
    friend bool operator==(const CrumbVisibility&, const CrumbVisibility&) = default;
};

// Which crumbs of widths `widths` (text width + 8 each) fit `budget` after `fixed` px: one or two
// are always shown; from three on the root and the current one always, then middle crumbs from
// the current end while they fit, the rest folded into the overflow element. When even the root,
// the current crumb and a least overflow element do not fit, only the root and the current one.
CrumbVisibility visible_crumbs(const std::vector<float>& widths, float fixed, float budget);

// When the bar is `excess` px wider than its room: the pieces give way in the order given, each
// down to its least width, until the excess is taken up; returns their new widths. What the
// least widths cannot take up stays over (the bar is clipped to its room).
std::vector<float> give_way(std::vector<float> widths, const std::vector<float>& least,
                            float excess);

// The breadcrumbs' width budget in a header row of `available` px: room is kept for the controls
// on the right, 100 px more for each set filter, and never less than 200 px.
float crumb_width(float available, bool include_set, bool exclude_set);

}  // namespace moss
