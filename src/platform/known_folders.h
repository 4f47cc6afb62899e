// The per-user base folders for settings and data (the XDG base directories).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace moss {

// Looks up one environment variable; tests pass their own table instead of the process's.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
std::optional<std::string> process_env(std::string_view name);

struct KnownFolders {
    std::filesystem::path config_home;  // $XDG_CONFIG_HOME, else $HOME/.config
    std::filesystem::path data_home;    // $XDG_DATA_HOME, else $HOME/.local/share
};

// Relative or empty values are ignored; absent when either folder cannot be found.
std::optional<KnownFolders> known_folders(const EnvLookup& env);

}  // namespace moss
