// How a scanned root path names its own folder, shared by the scan (which names the root node)
// and the tree queries (which rebuild full paths from node names).
#pragma once

#include <optional>
#include <string_view>

namespace moss {

// The root's last component, ignoring trailing separators; nothing when that component does not
// name the folder by itself ("/", ".", "..", "a/."), and the whole path then names the root.
std::optional<std::string_view> root_last_component(std::string_view root);

}  // namespace moss
