/*
 * Stats a path with links followed and reports why it is no usable folder.
 */
#include "platform/folder_check.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/fs_error.h"

namespace moss {

std::optional<FolderTrouble> folder_trouble(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        const int error = errno;
        // ENOTDIR means a component on the way is not a folder, so it counts as not there.
        return FolderTrouble{error == ENOENT || error == ENOTDIR, os_error_text(error)};
    }
    if (!S_ISDIR(info.st_mode)) {
        return FolderTrouble{true, os_error_text(ENOTDIR)};
    }
    return std::nullopt;
}

}  // namespace moss
