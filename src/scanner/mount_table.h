// Mount points below a scan's root, looked up by the path a worker uses for a subfolder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/fs_mounts.h"
#include "scanner/scan_types.h"

namespace moss {

// VirtualFilesystem for kernel and memory filesystems, NetworkShare for network ones,
// DifferentFilesystem for everything else.
SkipReason skip_reason_for_fs_type(std::string_view fs_type);

struct MountTable {
    std::string root_os;      // the root as the workers spell it, without trailing separators
    std::string root_prefix;  // its canonical form ("" for "/")
    std::unordered_map<std::string, SkipReason> below_root;

    // `root_os` must already be normalised (see normalise_root). Mounts not strictly below the
    // canonical root are dropped; a later mount on the same point hides an earlier one.
    static MountTable build(std::string root_os, const std::optional<std::string>& canonical,
                            const std::vector<MountEntry>& mounts);

    // The reason a subfolder is not entered, or nullptr when it is an ordinary folder.
    const SkipReason* reason_for(std::string_view os_path) const;
};

// The root path without trailing separators ("/" stays "/").
std::string normalise_root(std::string path);

// parent + "/" + name, without doubling the separator after "/".
std::string join_os_path(std::string_view parent, std::string_view name);

}  // namespace moss
