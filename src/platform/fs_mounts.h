// The mounted filesystems of this process's view, as /proc/self/mountinfo lists them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moss {

struct MountEntry {
    std::string mount_point;  // absolute path, escapes such as \040 undone
    std::string fs_type;
};

// Parses mountinfo text; malformed lines are skipped.
std::vector<MountEntry> parse_mountinfo(std::string_view text);

// Undoes the octal escapes (\040 space, \011 tab, \012 newline, \134 backslash).
std::string unescape_mount_field(std::string_view field);

// Reads /proc/self/mountinfo; empty when it cannot be read.
std::vector<MountEntry> read_mount_table();

// The absolute path with links and dot components resolved, or nothing when that fails.
std::optional<std::string> canonical_path(const std::string& path);

}  // namespace moss
