// The process's current folder, against which relative paths are read.
#pragma once

#include <filesystem>

namespace moss {

// Empty when the system cannot say (the folder was removed, or no memory).
std::filesystem::path current_folder();

}  // namespace moss
