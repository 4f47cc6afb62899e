/*
 * Tests the translation tables and the lookups around them. `current_translations` reads a
 * language byte from a `LanguageState` and falls back to English when the byte is unset or out of
 * range. `fill_placeholder` fills one "{}" per call, and the tests chain calls to build relative
 * dates and the reveal row. Every table is checked for completeness and for the same placeholder
 * count as English in each slot, and `kQuoted` pins exact texts that the tests treat as fixed. The
 * last test ties each language to its byte, its debug name and its display name.
 */
#include "i18n/translations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "i18n/language.h"
#include "util/format.h"

namespace moss {
namespace {

// Counts "{}" pairs that do not overlap, resuming the search after each match: "{}{}" counts 2.
std::size_t placeholder_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos;
         at = text.find("{}", at + 2)) {
        ++count;
    }
    return count;
}

// A new state reads English; 9, 10 and 255 lie past the nine languages indexed 0 to 8 and also
// read English.
TEST(CurrentTranslations, NoneAndOutOfRangeReadAsEnglish) {
    LanguageState state;
    EXPECT_EQ(&current_translations(state), &translations_for(Language::English));
    for (const std::uint8_t value : {std::uint8_t{9}, std::uint8_t{10}, std::uint8_t{255}}) {
        set_language(state, value);
        EXPECT_EQ(current_translations(state).text(Slot::status_ready), "Ready") << int(value);
    }
    for (const Language language : kAllLanguages) {
        set_language(state, language_to_byte(language));
        EXPECT_EQ(&current_translations(state), &translations_for(language));
    }
}

// The reference taken before the change keeps the German table; the next call to
// `current_translations` already returns Russian.
TEST(CurrentTranslations, ChangeShowsAtTheNextLookup) {
    LanguageState state;
    set_language(state, language_to_byte(Language::German));
    const Translations& t = current_translations(state);
    // The toast after a change of language is already in the new language.
    EXPECT_EQ(std::string(t.text(Slot::language_label)) + ": " +
                  std::string(language_display_name(Language::German)),
              "Sprache: Deutsch");
    set_language(state, language_to_byte(Language::Russian));
    EXPECT_EQ(current_translations(state).text(Slot::language_label), "Язык");
}

// Each call fills only the first "{}", so chained calls fill the placeholders from left to right.
TEST(FillPlaceholder, ReplacesTheFirstPlaceholderOnly) {
    const Translations& en = translations_for(Language::English);
    EXPECT_EQ(fill_placeholder(en.text(Slot::theme_changed), "Dark"), "Theme: Dark");
    EXPECT_EQ(
        fill_placeholder(fill_placeholder(en.text(Slot::theme_switch_tooltip), "Light"), "Dark"),
        "Theme: Light -> Dark");
    EXPECT_EQ(fill_placeholder("No placeholder", "x"), "No placeholder");
    EXPECT_EQ(fill_placeholder("{}", ""), "");
    EXPECT_EQ(fill_placeholder("{}{}", "a"), "a{}");
    // A value holding "{}" takes the next value: callers fill names, numbers and sizes only.
    EXPECT_EQ(fill_placeholder(fill_placeholder("{} and {}", "{}"), "x"), "x and {}");
    const std::string long_value(100, 'x');
    EXPECT_EQ(fill_placeholder("[{}]", long_value), "[" + long_value + "]");
}

// `days_ago` holds two placeholders: the number first, then the plural word for that number, so
// Russian 3 takes "дня" and 5 takes "дней".
TEST(FillPlaceholder, RelativeDatesAndRevealRow) {
    struct Case {
        Language language;
        std::uint64_t days;
        std::string expected;
    };
    const Case cases[] = {
        {Language::English, 3, "3 days ago"},    {Language::German, 3, "vor 3 Tagen"},
        {Language::French, 3, "il y a 3 jours"}, {Language::Russian, 3, "3 дня назад"},
        {Language::Russian, 5, "5 дней назад"},  {Language::Polish, 2, "2 dni temu"},
    };
    for (const auto& c : cases) {
        const Translations& t = translations_for(c.language);
        const std::string with_count =
            fill_placeholder(t.text(Slot::days_ago), std::to_string(c.days));
        EXPECT_EQ(fill_placeholder(with_count, t.plural_days(c.days)), c.expected);
    }
    for (const auto& [language, expected] :
         {std::pair{Language::English, "Reveal in Explorer"},
          std::pair{Language::Russian, "Показать в Проводнике"},
          std::pair{Language::Polish, "Pokaż w Eksploratorze"}}) {
        const Translations& t = translations_for(language);
        EXPECT_EQ(fill_placeholder(t.text(Slot::reveal_in), t.text(Slot::file_manager_explorer)),
                  expected);
    }
    // Thousands are grouped with a space: 2500 becomes "2 500".
    EXPECT_EQ(format_count_with_word(2500, translations_for(Language::Dutch).plural_files),
              "2 500 bestanden");
}

// Every slot of every table must be non-empty, except `ago_word` in French and Spanish, whose
// `days_ago` template already holds the word.
TEST(Translations, EveryTableIsComplete) {
    const Translations& en = translations_for(Language::English);
    for (const Language language : kAllLanguages) {
        const Translations& t = translations_for(language);
        const std::string_view name = language_fmt_debug(language);
        const bool ago_in_template = language == Language::French || language == Language::Spanish;
        for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
            const std::string_view text = t.texts[slot];
            if (slot == slot_index(Slot::ago_word) && ago_in_template) {
                EXPECT_TRUE(text.empty()) << name;
            } else {
                EXPECT_FALSE(text.empty()) << name << " slot " << slot;
            }
            // The character just past each view must be a nul, so the text can also be read as a C
            // string.
            EXPECT_EQ(text.data()[text.size()], '\0') << name << " slot " << slot;
            // An equal count of "{}" in every language keeps the number of fill calls the same
            // whatever the language.
            EXPECT_EQ(placeholder_count(text), placeholder_count(en.texts[slot]))
                << name << " slot " << slot;
        }
        EXPECT_EQ(t.text(Slot::file_manager_finder), "Finder") << name;
        EXPECT_EQ(t.text(Slot::ssd_label), "SSD") << name;
        EXPECT_EQ(t.text(Slot::hdd_label), "HDD") << name;
        EXPECT_TRUE(t.text(Slot::new_tab_shortcut).ends_with(" (⌘T)")) << name;
        EXPECT_TRUE(t.text(Slot::kind_folder).starts_with("📁 ")) << name;
        EXPECT_TRUE(t.text(Slot::kind_file).starts_with("📄 ")) << name;
        EXPECT_TRUE(t.text(Slot::exclude_filter).starts_with("\u2212 ")) << name;
        const std::string_view drive_message = t.text(Slot::change_drive_type_message);
        // Two newlines, so the message has three lines in every language.
        EXPECT_EQ(std::count(drive_message.begin(), drive_message.end(), '\n'), 2) << name;
        EXPECT_NE(t.text(Slot::delete_permanently_message).find("«{}»"), std::string_view::npos)
            << name;
        EXPECT_NE(t.text(Slot::move_to_trash_message).find("«{}»"), std::string_view::npos) << name;
        EXPECT_NE(t.plural_files, nullptr);
        EXPECT_NE(t.plural_folders, nullptr);
        EXPECT_NE(t.plural_days, nullptr);
    }
}

// One expected text for one slot of one language.
struct QuotedText {
    Language language;
    Slot slot;
    std::string_view text;
};

// Texts that other parts of the program show or compare as they stand.
constexpr QuotedText kQuoted[] = {
    {Language::English, Slot::status_scanning, "Scanning"},
    {Language::English, Slot::files_label, "Files:"},
    {Language::English, Slot::new_tab, "New Tab"},
    {Language::English, Slot::new_tab_shortcut, "New Tab (⌘T)"},
    {Language::English, Slot::reveal_in, "Reveal in {}"},
    {Language::English, Slot::file_manager_explorer, "Explorer"},
    {Language::English, Slot::file_manager_files, "Files"},
    {Language::English, Slot::delete_permanently_message, "«{}» will be permanently deleted."},
    {Language::English, Slot::move_to_trash_message, "«{}» will be moved to Trash."},
    {Language::English, Slot::delete_from_history_message, "{}\nSaved data will be deleted."},
    {Language::English, Slot::clear_history_confirm_message,
     "All saved scan results will be deleted.\nThis action cannot be undone."},
    {Language::English, Slot::other_files, "Other ({} files)"},
    {Language::English, Slot::error_message, "Error: {}"},
    {Language::English, Slot::group_files, "Group ({} files)"},
    {Language::English, Slot::disk_size_analogy,
     "Space occupied — like glasses on a shelf, even half-empty ones take up space."},
    {Language::English, Slot::kind_folder, "📁 Folder"},
    {Language::English, Slot::kind_file, "📄 File"},
    {Language::English, Slot::theme_light, "Light"},
    {Language::English, Slot::theme_dark, "Dark"},
    {Language::English, Slot::theme_system, "System"},
    {Language::English, Slot::theme_switch_tooltip, "Theme: {} -> {}"},
    {Language::English, Slot::detected_hdd, "Detected HDD — sequential scanning"},
    {Language::English, Slot::theme_changed, "Theme: {}"},
    {Language::English, Slot::scan_complete, "Scan complete: {} files, {} folders ({})"},
    {Language::English, Slot::today_at, "Today, {}"},
    {Language::English, Slot::yesterday_at, "Yesterday, {}"},
    {Language::English, Slot::days_ago, "{} {} ago"},
    {Language::English, Slot::ago_word, "ago"},
    {Language::English, Slot::change_drive_type_message,
     "We detected the drive as {}.\nAre you sure you want to scan as {}?\n"
     "This will affect scanning speed."},
    {Language::English, Slot::disk_filesystem, "{} — disk filesystem"},
    {Language::English, Slot::include_filter, "+ Include"},
    {Language::English, Slot::exclude_filter, "\u2212 Exclude"},
    {Language::English, Slot::language_label, "Language"},
    {Language::English, Slot::language_auto, "Auto (System)"},

    {Language::Russian, Slot::reveal_in, "Показать в {}"},
    {Language::Russian, Slot::file_manager_explorer, "Проводнике"},
    {Language::Russian, Slot::file_manager_files, "Файлах"},
    {Language::Russian, Slot::delete_button, "Удалить"},
    {Language::Russian, Slot::rename_title, "Переименовать"},
    {Language::Russian, Slot::name_label, "Имя:"},
    {Language::Russian, Slot::rename_button, "Переименовать"},
    {Language::Russian, Slot::delete_from_history_title, "Удалить из истории?"},
    {Language::Russian, Slot::delete_from_history_message, "{}\nСохранённые данные будут удалены."},
    {Language::Russian, Slot::clear_history_confirm_title, "Очистить историю?"},
    {Language::Russian, Slot::clear_history_confirm_message,
     "Все сохранённые результаты сканирований будут удалены.\nЭто действие нельзя отменить."},
    {Language::Russian, Slot::clear_button, "Очистить"},
    {Language::Russian, Slot::other_label, "Прочее"},
    {Language::Russian, Slot::other_files, "Прочее ({} файлов)"},
    {Language::Russian, Slot::n_files, "{} файлов"},
    {Language::Russian, Slot::double_click_to_navigate, "Двойной клик для перехода"},
    {Language::Russian, Slot::list_folders, "Папки"},
    {Language::Russian, Slot::list_files, "Файлы"},
    {Language::Russian, Slot::no_folders, "Нет папок"},
    {Language::Russian, Slot::no_files, "Нет файлов"},
    {Language::Russian, Slot::loaded_from_history, "Загружено из истории"},
    {Language::Russian, Slot::deleted_from_history, "Запись удалена из истории"},
    {Language::Russian, Slot::history_cleared, "История очищена"},
    {Language::Russian, Slot::failed_to_load, "Не удалось загрузить: {}"},
    {Language::Russian, Slot::failed_to_delete, "Не удалось удалить: {}"},
    {Language::Russian, Slot::failed_to_clear, "Не удалось очистить: {}"},
    {Language::Russian, Slot::detected_ssd, "Определён SSD — быстрое сканирование"},
    {Language::Russian, Slot::detected_hdd, "Используется HDD режим (выбран вручную)"},
    {Language::Russian, Slot::selected_ssd_mode, "Выбран режим SSD"},
    {Language::Russian, Slot::selected_hdd_mode, "Выбран режим HDD"},
    {Language::Russian, Slot::rescanning, "Пересканирование..."},
    {Language::Russian, Slot::scan_complete, "Сканирование завершено: {} файлов, {} папок ({})"},
    {Language::Russian, Slot::days_ago, "{} {} назад"},
    {Language::Russian, Slot::ago_word, "назад"},
    {Language::Russian, Slot::include_filter, "+ Include"},
    {Language::Russian, Slot::exclude_filter, "\u2212 Exclude"},

    {Language::German, Slot::new_tab_shortcut, "Neuer Tab (⌘T)"},
    {Language::German, Slot::reveal_in, "In {} anzeigen"},
    {Language::German, Slot::file_manager_explorer, "Explorer"},
    {Language::German, Slot::file_manager_files, "Dateien"},
    {Language::German, Slot::delete_permanently_message, "«{}» wird endgültig gelöscht."},
    {Language::German, Slot::name_label, "Name:"},
    {Language::German, Slot::kind_folder, "📁 Ordner"},
    {Language::German, Slot::kind_file, "📄 Datei"},
    {Language::German, Slot::theme_system, "System"},
    {Language::German, Slot::days_ago, "vor {} {}"},
    {Language::German, Slot::ago_word, "her"},
    {Language::German, Slot::change_drive_type_message,
     "Wir haben das Laufwerk als {} erkannt.\nMöchten Sie wirklich als {} scannen?\n"
     "Dies beeinflusst die Scan-Geschwindigkeit."},
    {Language::German, Slot::include_filter, "+ Einschließen"},
    {Language::German, Slot::exclude_filter, "\u2212 Ausschließen"},
    {Language::German, Slot::language_label, "Sprache"},
    {Language::German, Slot::language_auto, "Auto (System)"},

    {Language::French, Slot::date_label, "Date:"},
    {Language::French, Slot::new_tab_shortcut, "Nouvel onglet (⌘T)"},
    {Language::French, Slot::reveal_in, "Afficher dans {}"},
    {Language::French, Slot::file_manager_explorer, "Explorateur"},
    {Language::French, Slot::file_manager_files, "Fichiers"},
    {Language::French, Slot::days_ago, "il y a {} {}"},
    {Language::French, Slot::ago_word, ""},

    {Language::Spanish, Slot::reveal_in, "Mostrar en {}"},
    {Language::Spanish, Slot::file_manager_explorer, "Explorador"},
    {Language::Spanish, Slot::error_message, "Error: {}"},
    {Language::Spanish, Slot::days_ago, "hace {} {}"},
    {Language::Spanish, Slot::ago_word, ""},

    {Language::Portuguese, Slot::reveal_in, "Mostrar no {}"},
    {Language::Portuguese, Slot::file_manager_explorer, "Explorador"},
    {Language::Portuguese, Slot::days_ago, "{} {} atrás"},
    {Language::Portuguese, Slot::ago_word, "atrás"},

    {Language::Italian, Slot::reveal_in, "Mostra in {}"},
    {Language::Italian, Slot::file_manager_explorer, "Esplora file"},
    {Language::Italian, Slot::kind_file, "📄 File"},
    {Language::Italian, Slot::days_ago, "{} {} fa"},
    {Language::Italian, Slot::ago_word, "fa"},

    {Language::Polish, Slot::reveal_in, "Pokaż w {}"},
    {Language::Polish, Slot::file_manager_explorer, "Eksploratorze"},
    {Language::Polish, Slot::file_manager_files, "Plikach"},
    {Language::Polish, Slot::kind_folder, "📁 Folder"},
    {Language::Polish, Slot::days_ago, "{} {} temu"},
    {Language::Polish, Slot::ago_word, "temu"},

    {Language::Dutch, Slot::reveal_in, "Tonen in {}"},
    {Language::Dutch, Slot::file_manager_explorer, "Verkenner"},
    {Language::Dutch, Slot::days_ago, "{} {} geleden"},
    {Language::Dutch, Slot::ago_word, "geleden"},
};

// Compares each row of `kQuoted` with the table's text, byte for byte.
TEST(Translations, QuotedTextsAreExact) {
    for (const QuotedText& q : kQuoted) {
        EXPECT_EQ(translations_for(q.language).text(q.slot), q.text)
            << language_fmt_debug(q.language) << " slot " << slot_index(q.slot);
    }
}

// A language's byte is its index in `kAllLanguages`; `language_from_name` accepts only the exact
// English debug name, so lower case, a display name and the empty string give nothing.
TEST(Language, NamesAndBytes) {
    constexpr std::string_view kDebug[] = {"English",    "Russian", "German", "French", "Spanish",
                                           "Portuguese", "Italian", "Polish", "Dutch"};
    constexpr std::string_view kDisplay[] = {"English",  "Русский", "Deutsch",
                                             "Français", "Español", "Português",
                                             "Italiano", "Polski",  "Nederlands"};
    ASSERT_EQ(std::size(kAllLanguages), kLanguageCount);
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        const Language language = kAllLanguages[i];
        EXPECT_EQ(language_to_byte(language), i);
        EXPECT_EQ(language_fmt_debug(language), kDebug[i]);
        EXPECT_EQ(language_display_name(language), kDisplay[i]);
        EXPECT_EQ(language_from_name(kDebug[i]), language);
        EXPECT_EQ(language_from_byte(static_cast<std::uint8_t>(i)), language);
    }
    EXPECT_EQ(language_from_name("english"), std::nullopt);
    EXPECT_EQ(language_from_name("Русский"), std::nullopt);
    EXPECT_EQ(language_from_name(""), std::nullopt);
    // Neither the no-language byte nor 200 maps to a language.
    EXPECT_EQ(language_from_byte(kLanguageNone), std::nullopt);
    EXPECT_EQ(language_from_byte(200), std::nullopt);
}

}  // namespace
}  // namespace moss
