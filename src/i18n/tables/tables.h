// The nine language tables, each defined in its own file, and the check that builds them.
#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "i18n/translations.h"

namespace moss {

struct SlotText {
    Slot slot;
    std::string_view text;
};

// Places each text in its slot at compile time; a slot left out or given twice stops the build.
consteval std::array<std::string_view, kSlotCount> texts_by_slot(
    std::initializer_list<SlotText> entries) {
    std::array<std::string_view, kSlotCount> texts{};
    std::array<bool, kSlotCount> seen{};
    for (const SlotText& entry : entries) {
        const std::size_t index = slot_index(entry.slot);
        if (index >= kSlotCount || seen[index]) {
            throw "a slot is given twice";
        }
        seen[index] = true;
        texts[index] = entry.text;
    }
    for (const bool filled : seen) {
        if (!filled) {
            throw "a slot has no text";
        }
    }
    return texts;
}

extern const Translations kEnglishTranslations;
extern const Translations kRussianTranslations;
extern const Translations kGermanTranslations;
extern const Translations kFrenchTranslations;
extern const Translations kSpanishTranslations;
extern const Translations kPortugueseTranslations;
extern const Translations kItalianTranslations;
extern const Translations kPolishTranslations;
extern const Translations kDutchTranslations;

}  // namespace moss
