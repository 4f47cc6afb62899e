// The per-user folders of one project, where the settings and the history live.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/known_folders.h"

namespace moss {

struct ProjectFolders {
    std::filesystem::path config_dir;
    std::filesystem::path data_dir;
};

// The project's folders under the per-user base folders. On this platform the organisation takes
// no part in the path and the application name is written in lower case, so both the settings
// ("", "mossgrange") and the history ("mossgrange", "Mossgrange") live under "mossgrange".
// Absent when the base folders cannot be found.
std::optional<ProjectFolders> resolve_project_folders(std::string_view organisation,
                                                      std::string_view application,
                                                      const EnvLookup& env = process_env);

}  // namespace moss
