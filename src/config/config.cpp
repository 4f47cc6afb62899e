/*
 * Reads and writes the settings file. load resolves the per-user folders, reads at most
 * kSettingsMaxBytes, checks the bytes are UTF-8 and hands the text to parse_config, falling back
 * to the defaults when any step fails. parse_config goes through parse_strict_json and
 * record_fields, so each record may be an object or a positional array, and one unusable field
 * rejects the whole file. save creates the folder, renders the document with config_to_json and
 * writes it through write_file_atomically. Floats are written as their shortest text, and
 * non-finite ones as their defaults.
 */
#include "config/config.h"

#include <charconv>
#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "config/json_reader.h"
#include "platform/atomic_file.h"
#include "platform/file_ops.h"
#include "util/utf8.h"

namespace moss {

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// load and save both pass this name with an empty first argument, so both resolve the same folder.
constexpr std::string_view kSettingsApplication = "mossgrange";
// The settings are well under a kilobyte; anything near this is not a settings file.
constexpr std::size_t kSettingsMaxBytes = std::size_t{4} << 20;

// Indexed by the Theme value, so the order must stay Light, Dark, System to match the enum's 0, 1,
// 2.
constexpr std::string_view kThemeNames[] = {"Light", "Dark", "System"};

// Accepts the name as a plain string or as an object with one null-valued key; an unknown name
// gives none.
std::optional<Theme> read_theme(const json& value) {
    auto name = unit_variant_name(value);
    return name ? theme_from_name(*name) : std::nullopt;
}

// False when the value names no language; null is a valid value meaning none stored.
bool read_language(const json& value, std::optional<Language>& language) {
    if (value.is_null()) {
        language.reset();
        return true;
    }
    auto name = unit_variant_name(value);
    auto parsed = name ? language_from_name(*name) : std::nullopt;
    if (!parsed) {
        return false;
    }
    language = *parsed;
    return true;
}

// A number beyond the float range reads as the field's default, as the writer writes a value
// that is not finite.
float finite_or(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

std::optional<LegendSize> read_legend_size(const json& value) {
    // With a minimum of 2, an array must give both numbers; an object missing either key is
    // refused by the null checks.
    auto fields = record_fields(value, {"width", "height"}, 2);
    if (!fields || !(*fields)[0] || !(*fields)[1]) {
        return std::nullopt;
    }
    auto width = json_f32(*(*fields)[0]);
    auto height = json_f32(*(*fields)[1]);
    if (!width || !height) {
        return std::nullopt;
    }
    const LegendSize fallback;
    return LegendSize{finite_or(*width, fallback.width), finite_or(*height, fallback.height)};
}

std::optional<WindowState> read_window_state(const json& value) {
    // Six is the minimum, so an array must give every field; the loop below refuses an object
    // missing any key.
    auto fields = record_fields(value, {"x", "y", "width", "height", "fullscreen", "maximized"}, 6);
    if (!fields) {
        return std::nullopt;
    }
    for (const json* field : *fields) {
        if (field == nullptr) {
            return std::nullopt;
        }
    }
    const auto& f = *fields;
    auto x = json_f32(*f[0]);
    auto y = json_f32(*f[1]);
    auto width = json_f32(*f[2]);
    auto height = json_f32(*f[3]);
    // fullscreen and maximized must be JSON booleans; 0 or 1 is refused.
    if (!x || !y || !width || !height || !f[4]->is_boolean() || !f[5]->is_boolean()) {
        return std::nullopt;
    }
    const WindowState fallback;
    return WindowState{finite_or(*x, fallback.x),
                       finite_or(*y, fallback.y),
                       finite_or(*width, fallback.width),
                       finite_or(*height, fallback.height),
                       f[4]->get<bool>(),
                       f[5]->get<bool>()};
}

// The shortest decimal text that reads back to the same float, carried as the double that the
// writer prints in that same text.
double float_for_writing(float value, float fallback) {
    if (!std::isfinite(value)) {
        value = fallback;
    }
    // The shortest text of any float fits comfortably in 32 characters.
    char text[32];
    // With no format given, to_chars writes the shortest text that reads back to the same float.
    // Example: 0.1f gives "0.1", and read as a double that is 0.1 rather than the float's exact
    // 0.100000001490116…, so the file shows the short form. If parsing fails, or the double does
    // not narrow back to the same float, the exact value is written instead.
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    auto parsed = std::from_chars(text, written.ptr, shortest);
    if (parsed.ec != std::errc() || static_cast<float>(shortest) != value) {
        return static_cast<double>(value);
    }
    return shortest;
}

}  // namespace

std::string_view theme_name(Theme theme) {
    return kThemeNames[static_cast<std::size_t>(theme)];
}

// The match is exact and case-sensitive, so "dark" gives none.
std::optional<Theme> theme_from_name(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kThemeNames); ++i) {
        if (kThemeNames[i] == name) {
            return static_cast<Theme>(i);
        }
    }
    return std::nullopt;
}

std::filesystem::path config_file_path(const ProjectFolders& folders) {
    return folders.config_dir / "config.json";
}

std::optional<Config> parse_config(std::string_view text) {
    auto document = parse_strict_json(text);
    if (!document) {
        return std::nullopt;
    }
    // A minimum of 0 lets an array give only its leading fields. In the object form, keys not in
    // the list are ignored, and any field that is absent keeps its default.
    auto fields = record_fields(*document, {"theme", "language", "legend_size", "window_state"}, 0);
    if (!fields) {
        return std::nullopt;
    }
    const auto& f = *fields;
    Config config;
    // One present field that cannot be read discards the whole file; the fields that read cleanly
    // are not kept.
    if (f[0]) {
        auto theme = read_theme(*f[0]);
        if (!theme) {
            return std::nullopt;
        }
        config.theme = *theme;
    }
    if (f[1]) {
        // null clears the language; since Config starts without one, null and absence read the
        // same.
        if (!read_language(*f[1], config.language)) {
            return std::nullopt;
        }
    }
    if (f[2]) {
        auto legend = read_legend_size(*f[2]);
        if (!legend) {
            return std::nullopt;
        }
        config.legend_size = *legend;
    }
    if (f[3]) {
        auto window = read_window_state(*f[3]);
        if (!window) {
            return std::nullopt;
        }
        config.window_state = *window;
    }
    return config;
}

Result<std::string, std::string> config_to_json(const Config& config) {
    const LegendSize legend_default;
    const WindowState window_default;
    try {
        ordered_json document = ordered_json::object();
        document["theme"] = std::string(theme_name(config.theme));
        // No language is written as null, which read_language reads back as none.
        document["language"] = config.language
                                   ? ordered_json(std::string(language_fmt_debug(*config.language)))
                                   : ordered_json(nullptr);
        ordered_json legend = ordered_json::object();
        legend["width"] = float_for_writing(config.legend_size.width, legend_default.width);
        legend["height"] = float_for_writing(config.legend_size.height, legend_default.height);
        document["legend_size"] = std::move(legend);
        const WindowState& w = config.window_state;
        ordered_json window = ordered_json::object();
        window["x"] = float_for_writing(w.x, window_default.x);
        window["y"] = float_for_writing(w.y, window_default.y);
        window["width"] = float_for_writing(w.width, window_default.width);
        window["height"] = float_for_writing(w.height, window_default.height);
        window["fullscreen"] = w.fullscreen;
        window["maximized"] = w.maximized;
        document["window_state"] = std::move(window);
        // dump throws for a string that is not valid UTF-8; the catch below turns that into the
        // error text.
        return document.dump(2);
    } catch (const std::exception& error) {
        return Unexpected(std::string(error.what()));
    }
}

Config Config::load(const EnvLookup& env) {
    auto folders = resolve_project_folders("", kSettingsApplication, env);
    if (!folders) {
        return defaults();
    }
    // A failed read and text that is not UTF-8 both give the defaults, like a file that does not
    // parse.
    auto text = read_whole_file(config_file_path(*folders), kSettingsMaxBytes);
    if (!text || !is_valid_utf8(*text)) {
        return defaults();
    }
    return parse_config(*text).value_or(defaults());
}

Result<void, ConfigError> Config::save(const EnvLookup& env) const {
    auto folders = resolve_project_folders("", kSettingsApplication, env);
    if (!folders) {
        return Unexpected(ConfigError{ConfigError::Kind::NoDataDir, {}});
    }
    // The folder is created before the text is rendered, so a Json failure can still leave the
    // folder behind.
    if (auto created = create_folders(folders->config_dir); !created) {
        return Unexpected(ConfigError{ConfigError::Kind::Io, created.error()});
    }
    auto text = config_to_json(*this);
    if (!text) {
        return Unexpected(ConfigError{ConfigError::Kind::Json, text.error()});
    }
    // Folder and write failures share Kind::Io; only the message tells them apart.
    if (auto written = write_file_atomically(config_file_path(*folders), *text); !written) {
        return Unexpected(ConfigError{ConfigError::Kind::Io, written.error()});
    }
    return {};
}

}  // namespace moss
