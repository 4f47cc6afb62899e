// The one spelling of a folder the user names, as the system reads the path.
#pragma once

#include <filesystem>

namespace moss {

// `path` made absolute against the current folder, without "." parts or trailing separators,
// and with its ".." parts resolved through the file system the way the system resolves them:
// after a symbolic link, ".." leads to the parent of the link's target, not of the link. The
// part before the last ".." becomes its real path; what follows it is kept as given. When that
// part cannot be resolved (it does not exist), the ".." parts stay as they are.
std::filesystem::path system_folder_path(const std::filesystem::path& path);

}  // namespace moss
