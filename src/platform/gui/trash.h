// Moving files and folders to the desktop's trash.
#pragma once

#include <filesystem>
#include <string>

#include "util/result.h"

namespace moss {

// Moves the file or folder (with everything in it) to the user's trash. Never deletes: when no
// trash can take it, the path is left as it was and the error is the desktop library's text.
Result<void, std::string> move_to_trash(const std::filesystem::path& path);

}  // namespace moss
