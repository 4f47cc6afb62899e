/*
 * Looks up a language's text table through an array of pointers in Language value order. A stored
 * language byte is resolved to its table, with English as the fallback. Each call to
 * fill_placeholder fills one "{}" placeholder.
 */
#include "i18n/translations.h"

#include <algorithm>

#include "i18n/tables/tables.h"

namespace moss {
namespace {

// Entry order must match the Language values, because translations_for indexes this array by them.
constexpr std::array<const Translations*, kLanguageCount> kTables = {
    &kEnglishTranslations, &kRussianTranslations, &kGermanTranslations,
    &kFrenchTranslations,  &kSpanishTranslations, &kPortugueseTranslations,
    &kItalianTranslations, &kPolishTranslations,  &kDutchTranslations,
};

}  // namespace

const Translations& translations_for(Language language) {
    const auto index = static_cast<std::size_t>(language);
    return index < kTables.size() ? *kTables[index] : kEnglishTranslations;
}

const Translations& current_translations(const LanguageState& state) {
    const std::optional<Language> language = language_from_byte(state.value);
    return translations_for(language.value_or(Language::English));
}

void set_language(LanguageState& state, std::uint8_t language) {
    state.value = language;
}

std::string fill_placeholder(std::string_view template_text, std::string_view value) {
    constexpr std::string_view kPlaceholder = "{}";
    const std::size_t at = template_text.find(kPlaceholder);
    if (at == std::string_view::npos) {
        return std::string(template_text);
    }
    std::string out;
    // The subtraction cannot wrap, since a found placeholder means the template holds at least 2
    // bytes. Example: "Deleted {}" (10 bytes) with value "a" needs 9 bytes, and 32 is reserved as
    // the floor.
    out.reserve(
        std::max<std::size_t>(32, template_text.size() - kPlaceholder.size() + value.size()));
    out.append(template_text.substr(0, at));
    out.append(value);
    out.append(template_text.substr(at + kPlaceholder.size()));
    return out;
}

}  // namespace moss
