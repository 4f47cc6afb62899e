#include "config/project_folders.h"

#include <string>

namespace moss {

namespace {

// Lower case without blanks, the usual form of a project folder on this platform.
std::string folder_name(std::string_view application) {
    std::string name;
    for (char c : application) {
        if (c == ' ') {
            continue;
        }
        name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return name;
}

}  // namespace

std::optional<ProjectFolders> resolve_project_folders(std::string_view /*organisation*/,
                                                      std::string_view application,
                                                      const EnvLookup& env) {
    auto base = known_folders(env);
    if (!base) {
        return std::nullopt;
    }
    std::string project = folder_name(application);
    return ProjectFolders{base->config_home / project, base->data_home / project};
}

}  // namespace moss
