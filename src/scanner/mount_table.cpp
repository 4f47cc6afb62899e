/*
 * Marks mount points strictly below a scan root with a reason to skip them, chosen from the
 * filesystem type. build keys the map by canonical mount point; reason_for turns a worker's path,
 * spelled from root_os, into that canonical form before the lookup.
 */
#include "scanner/mount_table.h"

#include <array>

namespace moss {

namespace {

constexpr std::array<std::string_view, 22> VIRTUAL_TYPES = {
    "proc",     "sysfs",      "devtmpfs",  "devpts",  "tmpfs",       "cgroup",
    "cgroup2",  "securityfs", "debugfs",   "tracefs", "pstore",      "bpf",
    "configfs", "mqueue",     "hugetlbfs", "autofs",  "binfmt_misc", "efivarfs",
    "fusectl",  "ramfs",      "squashfs",  "overlay"};

constexpr std::array<std::string_view, 9> NETWORK_TYPES = {
    "nfs", "nfs4", "cifs", "smb3", "9p", "afs", "ceph", "glusterfs", "fuse.sshfs"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view type) {
    for (std::string_view t : list) {
        if (t == type) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Virtual types are checked first; a type on neither list, such as "ext4", is a different
// filesystem.
SkipReason skip_reason_for_fs_type(std::string_view fs_type) {
    if (listed(VIRTUAL_TYPES, fs_type)) {
        return SkipReason::virtual_filesystem(std::string(fs_type));
    }
    if (listed(NETWORK_TYPES, fs_type)) {
        return SkipReason::network_share(std::string(fs_type));
    }
    return SkipReason::different_filesystem();
}

std::string normalise_root(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string join_os_path(std::string_view parent, std::string_view name) {
    std::string out;
    out.reserve(parent.size() + 1 + name.size());
    out.append(parent);
    if (out.empty() || out.back() != '/') {
        out.push_back('/');
    }
    out.append(name);
    return out;
}

MountTable MountTable::build(std::string root_os, const std::optional<std::string>& canonical,
                             const std::vector<MountEntry>& mounts) {
    MountTable table;
    table.root_os = std::move(root_os);
    if (!canonical) {
        return table;  // without a canonical root no mount point can be matched
    }
    // A canonical "/" becomes the empty prefix, so `below` is "/" and not "//".
    table.root_prefix = *canonical == "/" ? std::string() : *canonical;
    const std::string below = table.root_prefix + "/";
    for (const MountEntry& m : mounts) {
        // The length test keeps the root itself out: with prefix "/data", "/data/usb" is kept,
        // while "/data" and "/database" are not.
        if (m.mount_point.size() > below.size() && m.mount_point.starts_with(below)) {
            table.below_root.insert_or_assign(m.mount_point, skip_reason_for_fs_type(m.fs_type));
        }
    }
    return table;
}

const SkipReason* MountTable::reason_for(std::string_view os_path) const {
    // A path shorter than root_os cannot lie below it.
    if (below_root.empty() || os_path.size() < root_os.size()) {
        return nullptr;
    }
    // With root_os "/mnt/x" and canonical "/data", "/mnt/x/usb" gives rest "/usb" and key
    // "/data/usb"; for root_os "/" the whole path is the rest.
    std::string_view rest = os_path.substr(root_os == "/" ? 0 : root_os.size());
    std::string key = root_prefix;
    if (rest.empty() || rest.front() != '/') {
        key.push_back('/');
    }
    key.append(rest);
    auto it = below_root.find(key);
    return it == below_root.end() ? nullptr : &it->second;
}

}  // namespace moss
