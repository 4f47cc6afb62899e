// The stored settings: theme, interface language, sunburst legend size and window geometry, kept in
// "config.json" in the per-user settings folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/project_folders.h"
#include "i18n/language.h"
#include "util/result.h"

namespace moss {

enum class Theme : std::uint8_t { Light = 0, Dark = 1, System = 2 };

// "Light", "Dark" or "System": the stored form.
std::string_view theme_name(Theme theme);
std::optional<Theme> theme_from_name(std::string_view name);

struct LegendSize {
    float width = 200.0f;
    float height = 400.0f;

    bool operator==(const LegendSize&) const = default;
};

// Outer position and inner size in logical pixels.
struct WindowState {
    float x = 100.0f;
    float y = 100.0f;
    float width = 1200.0f;
    float height = 800.0f;
    bool fullscreen = false;
    bool maximized = false;

    bool operator==(const WindowState&) const = default;
};

// The failure of `Config::save`; nobody shows it, so it has no display text.
struct ConfigError {
    enum class Kind : std::uint8_t {
        NoDataDir,  // no per-user folders
        Io,         // folder creation, file creation or writing failed
        Json,       // the record could not be turned into JSON
    };
    Kind kind;
    std::string message;  // the system's or the writer's text; empty for NoDataDir
};

struct Config {
    Theme theme = Theme::System;
    std::optional<Language> language;  // none: the display language decides
    LegendSize legend_size;
    WindowState window_state;

    // Every setting at its default (the name `default` is taken by the language).
    static Config defaults() { return Config{}; }

    // Reads the settings file; anything unusable gives the defaults. Never fails.
    static Config load(const EnvLookup& env = process_env);

    // Replaces the settings file whole, creating its folder first.
    Result<void, ConfigError> save(const EnvLookup& env = process_env) const;

    bool operator==(const Config&) const = default;
};

// "config.json" in the settings folder.
std::filesystem::path config_file_path(const ProjectFolders& folders);

// The settings in a file's text, or none when any part of it cannot be used.
std::optional<Config> parse_config(std::string_view text);

// The file's text: pretty-printed, keys in field order, no trailing newline. A float that is not
// finite is written as its default so that the file stays readable.
Result<std::string, std::string> config_to_json(const Config& config);

}  // namespace moss
