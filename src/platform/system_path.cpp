/*
 * Resolves a folder path's ".." parts through the file system: after normalising, only the prefix
 * up to the last ".." goes to realpath, and the later parts are appended unchanged.
 */
#include "platform/system_path.h"

#include <stdlib.h>

#include <memory>
#include <vector>

#include "platform/current_folder.h"
#include "util/folder_path.h"

namespace moss {

std::filesystem::path system_folder_path(const std::filesystem::path& path) {
    const std::filesystem::path normal = normalize_folder_path(path, current_folder());
    const std::vector<std::filesystem::path> parts(normal.begin(), normal.end());
    std::size_t last_up = parts.size();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "..") {
            last_up = i;
        }
    }
    // Without a ".." part the normalised path is the answer and the file system is not touched.
    if (last_up == parts.size()) {
        return normal;
    }
    std::filesystem::path prefix;
    for (std::size_t i = 0; i <= last_up; ++i) {
        prefix /= parts[i];
    }
    // For "/a/link/../b" the parts are "/", "a", "link", "..", "b"; the prefix "/a/link/.." goes
    // to realpath and "b" is appended to its result.
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(prefix.c_str(), nullptr),
                                                        &::free);
    if (!real) {
        return normal;
    }
    std::filesystem::path out(real.get());
    for (std::size_t i = last_up + 1; i < parts.size(); ++i) {
        out /= parts[i];
    }
    return out;
}

}  // namespace moss
