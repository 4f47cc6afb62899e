/*
 * Finds the per-user config and data base folders through an injected environment lookup. Each
 * folder takes its XDG variable when that is absolute, else HOME joined with a fixed relative
 * part; known_folders gives both or nothing.
 */
#include "platform/known_folders.h"

#include <cstdlib>

namespace moss {

namespace {

std::optional<std::filesystem::path> absolute_value(const EnvLookup& env, std::string_view name) {
    auto value = env(name);
    // Only an absolute value counts: "relative/dir" or "" is treated as unset, so base_folder
    // falls back to HOME.
    if (!value || value->empty() || (*value)[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(*value);
}

std::optional<std::filesystem::path> base_folder(const EnvLookup& env, std::string_view xdg_name,
                                                 const char* home_relative) {
    if (auto xdg = absolute_value(env, xdg_name)) {
        return xdg;
    }
    if (auto home = absolute_value(env, "HOME")) {
        // With HOME=/home/u and no usable XDG_DATA_HOME this gives /home/u/.local/share.
        return *home / home_relative;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> process_env(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<KnownFolders> known_folders(const EnvLookup& env) {
    auto config = base_folder(env, "XDG_CONFIG_HOME", ".config");
    auto data = base_folder(env, "XDG_DATA_HOME", ".local/share");
    if (!config || !data) {
        return std::nullopt;
    }
    return KnownFolders{*config, *data};
}

}  // namespace moss
