// Whether a path names a folder that a scan can start from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace moss {

struct FolderTrouble {
    // Nothing is there, or what is there is not a folder; otherwise its metadata could not be
    // read (no permission to reach it, a loop of links, an I/O error).
    bool not_there = false;
    std::string message;  // the system's words, e.g. "No such file or directory (os error 2)"
};

// Nothing when the path names a folder, links followed.
std::optional<FolderTrouble> folder_trouble(const std::filesystem::path& path);

}  // namespace moss
