// The one spelling of a scanned folder's path, so that titles and comparisons agree.
#pragma once

#include <filesystem>

namespace moss {

// Drops trailing separators, except a lone "/" (or a root name's own).
std::filesystem::path strip_trailing_separators(const std::filesystem::path& path);

// A relative path is joined to `base` (the current folder); "." and ".." are resolved by name,
// without following links; trailing separators go.
std::filesystem::path normalize_folder_path(const std::filesystem::path& path,
                                            const std::filesystem::path& base);

}  // namespace moss
