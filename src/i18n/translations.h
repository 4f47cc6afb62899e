// Interface texts of one language, the current language, and placeholder filling.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "i18n/language.h"
#include "i18n/plural.h"
#include "i18n/slot.h"

namespace moss {

// One language's texts, static and immutable. Every text is a string literal, so `data()` is also
// a NUL-terminated C string. Templates hold "{}" placeholders for `fill_placeholder`.
struct Translations {
    std::array<std::string_view, kSlotCount> texts;
    PluralFn plural_files;
    PluralFn plural_folders;
    PluralFn plural_days;

    std::string_view text(Slot slot) const { return texts[slot_index(slot)]; }
};

// The current interface language, owned by the UI thread's application state. Holds a language
// byte (0-8) or `kLanguageNone`; any value above 8 reads as English.
struct LanguageState {
    std::uint8_t value = kLanguageNone;
};

const Translations& translations_for(Language language);

// The table to draw with. Ask again each frame rather than keeping it, so that a change of
// language shows everywhere in the next frame.
const Translations& current_translations(const LanguageState& state);

// Stores the byte unchecked; an out-of-range value reads as English.
void set_language(LanguageState& state, std::uint8_t language);

// `template_text` with its first "{}" replaced by `value`; unchanged when it has none. Fill a
// template with several placeholders by calling again on the result, in placeholder order.
std::string fill_placeholder(std::string_view template_text, std::string_view value);

}  // namespace moss
