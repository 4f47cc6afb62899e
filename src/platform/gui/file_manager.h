// Showing a file or folder in the desktop's file manager.
#pragma once

#include <filesystem>
#include <string>

#include "util/result.h"

namespace moss {

// Asks the session's file manager (org.freedesktop.FileManager1.ShowItems) to show the path
// selected, without waiting for its answer. Without a session bus, or when no file manager owns
// or can be started under that name, opens the containing folder with the desktop's default
// handler instead (started from an argument vector, never a shell, and reaped). The error says
// why neither could be started; the window drops it.
Result<void, std::string> reveal_in_file_manager(const std::filesystem::path& path);

}  // namespace moss
