// The interface languages and their names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace moss {

// Values are stable: they order the language menu and the flag set, and the byte form is what
// `LanguageState` carries.
enum class Language : std::uint8_t {
    English,
    Russian,
    German,
    French,
    Spanish,
    Portuguese,
    Italian,
    Polish,
    Dutch,
};

inline constexpr std::size_t kLanguageCount = 9;

// Byte that stands for "no language chosen" (automatic choice); reads as English.
inline constexpr std::uint8_t kLanguageNone = 9;

// Every language in value order, for menus and loops.
inline constexpr Language kAllLanguages[kLanguageCount] = {
    Language::English,    Language::Russian, Language::German, Language::French, Language::Spanish,
    Language::Portuguese, Language::Italian, Language::Polish, Language::Dutch,
};

// Variant name ("English", "Russian", ...): the form written to the settings file and to logs.
std::string_view language_fmt_debug(Language language);

// The language's own name ("English", "Русский", "Deutsch", ...), shown in the language menu.
std::string_view language_display_name(Language language);

// Parses a variant name exactly as `language_fmt_debug` writes it; anything else gives nullopt.
std::optional<Language> language_from_name(std::string_view name);

// The language of a stored byte; nullopt for none (9) and any other out-of-range value.
std::optional<Language> language_from_byte(std::uint8_t value);

constexpr std::uint8_t language_to_byte(Language language) {
    return static_cast<std::uint8_t>(language);
}

}  // namespace moss
