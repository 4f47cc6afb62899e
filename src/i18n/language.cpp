/*
 * Maps each Language to its variant and native names through one table indexed by the enum value,
 * and turns names and stored bytes back into a Language. Row i of kNames must describe Language
 * value i, since every lookup here relies on that.
 */
#include "i18n/language.h"

namespace moss {
namespace {

struct LanguageNames {
    std::string_view variant;
    std::string_view display;
};

constexpr LanguageNames kNames[kLanguageCount] = {
    {"English", "English"},  {"Russian", "Русский"}, {"German", "Deutsch"},
    {"French", "Français"},  {"Spanish", "Español"}, {"Portuguese", "Português"},
    {"Italian", "Italiano"}, {"Polish", "Polski"},   {"Dutch", "Nederlands"},
};

// A value outside the table, such as a cast from an unchecked byte can give, falls back to
// English's row.
const LanguageNames& names_of(Language language) {
    const auto index = static_cast<std::size_t>(language);
    return index < kLanguageCount ? kNames[index] : kNames[0];
}

}  // namespace

std::string_view language_fmt_debug(Language language) {
    return names_of(language).variant;
}

std::string_view language_display_name(Language language) {
    return names_of(language).display;
}

std::optional<Language> language_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        if (kNames[i].variant == name) {
            return static_cast<Language>(i);
        }
    }
    return std::nullopt;
}

std::optional<Language> language_from_byte(std::uint8_t value) {
    if (value >= kLanguageCount) {
        return std::nullopt;
    }
    return static_cast<Language>(value);
}

}  // namespace moss
