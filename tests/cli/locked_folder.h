// A folder that no one but root may list or enter, inside a test's temporary folder.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace moss::testing {

inline std::filesystem::path locked_folder(const TempDir& dir, const std::string& relative) {
    const std::filesystem::path target = dir.folder(relative);
    std::filesystem::permissions(target, std::filesystem::perms::none);
    return target;
}

}  // namespace moss::testing
