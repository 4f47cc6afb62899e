// The one spelling of a scanned folder's path, so that titles and comparisons agree.
#pragma once

#include <filesystem>

namespace moss {

// Drops trailing separators, except a lone "/" (or a root name's own).
std::filesystem::path strip_trailing_separators(const std::filesystem::path& path);

// A relative path is joined to `base` (the current folder); "." parts, doubled separators and
// trailing separators go. ".." stays: by name it cannot be resolved as the system does, since
// after a symbolic link it leads to the parent of the link's target (see system_folder_path).
std::filesystem::path normalize_folder_path(const std::filesystem::path& path,
                                            const std::filesystem::path& base);

}  // namespace moss
