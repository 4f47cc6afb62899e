/*
 * Checks the plural word functions against a table of (function, count, expected word) rows, all
 * of them run in one loop. The rows are grouped by the counts where the languages' rules differ:
 * 0, 1, 2 and above, 11 and 111, 12 to 14 after any hundred, 21, 101 and 1001, 22 to 24 and 102,
 * and the "many" forms. The largest u64 is included, so the rules are checked on a count that ends
 * in 15.
 */
#include "i18n/plural.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace moss {
namespace {

// `name` carries the function's name so a failed row says which function it tested.
struct PluralCase {
    PluralFn plural;
    const char* name;
    std::uint64_t count;
    std::string_view word;
};

// `#fn` turns the function argument into its name as text, which fills `name`.
#define PLURAL(fn, n, word) \
    PluralCase {            \
        fn, #fn, n, word    \
    }

TEST(Plural, WordsByCountAndLanguage) {
    // 18446744073709551615 ends in 15, so the Russian rule falls into its "many" form.
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const PluralCase cases[] = {
        // 0 takes the plural everywhere but in French.
        PLURAL(plural_files_en, 0, "files"),
        PLURAL(plural_files_ru, 0, "файлов"),
        PLURAL(plural_files_pl, 0, "plików"),
        PLURAL(plural_days_pl, 0, "dni"),
        PLURAL(plural_files_de, 0, "Dateien"),
        PLURAL(plural_files_fr, 0, "fichier"),
        PLURAL(plural_files_nl, 0, "bestanden"),
        PLURAL(plural_folders_es, 0, "carpetas"),
        // 1
        PLURAL(plural_files_en, 1, "file"),
        PLURAL(plural_folders_en, 1, "folder"),
        PLURAL(plural_days_en, 1, "day"),
        PLURAL(plural_files_ru, 1, "файл"),
        PLURAL(plural_files_pl, 1, "plik"),
        PLURAL(plural_days_pl, 1, "dzień"),
        PLURAL(plural_files_de, 1, "Datei"),
        PLURAL(plural_folders_de, 1, "Ordner"),
        PLURAL(plural_days_de, 1, "Tag"),
        PLURAL(plural_files_it, 1, "file"),
        PLURAL(plural_folders_it, 1, "cartella"),
        PLURAL(plural_days_fr, 1, "jour"),
        PLURAL(plural_days_es, 1, "día"),
        PLURAL(plural_folders_pt, 1, "pasta"),
        PLURAL(plural_days_nl, 1, "dag"),
        // 2 and above in the two-form languages.
        PLURAL(plural_files_fr, 2, "fichiers"),
        PLURAL(plural_folders_de, 5, "Ordner"),
        PLURAL(plural_days_de, 3, "Tagen"),
        PLURAL(plural_files_it, 5, "file"),
        PLURAL(plural_folders_it, 5, "cartelle"),
        PLURAL(plural_days_it, 2, "giorni"),
        PLURAL(plural_files_es, 2, "archivos"),
        PLURAL(plural_days_pt, 7, "dias"),
        PLURAL(plural_folders_nl, 2, "mappen"),
        PLURAL(plural_files_en, 21, "files"),
        // 11 and 111
        PLURAL(plural_files_ru, 11, "файлов"),
        PLURAL(plural_files_pl, 11, "plików"),
        PLURAL(plural_days_pl, 11, "dni"),
        PLURAL(plural_files_ru, 111, "файлов"),
        PLURAL(plural_files_pl, 111, "plików"),
        PLURAL(plural_days_pl, 111, "dni"),
        // 12 to 14 after any hundred
        PLURAL(plural_files_ru, 12, "файлов"),
        PLURAL(plural_files_ru, 14, "файлов"),
        PLURAL(plural_folders_pl, 13, "folderów"),
        PLURAL(plural_files_ru, 112, "файлов"),
        PLURAL(plural_folders_pl, 114, "folderów"),
        // 21, 101, 1001
        PLURAL(plural_files_ru, 21, "файл"),
        PLURAL(plural_folders_ru, 101, "папка"),
        PLURAL(plural_days_ru, 1001, "день"),
        PLURAL(plural_files_pl, 21, "plik"),
        PLURAL(plural_days_pl, 101, "dzień"),
        // 22 to 24 and 102
        PLURAL(plural_files_ru, 22, "файла"),
        PLURAL(plural_folders_ru, 23, "папки"),
        PLURAL(plural_days_ru, 24, "дня"),
        PLURAL(plural_files_pl, 102, "pliki"),
        PLURAL(plural_folders_pl, 22, "foldery"),
        PLURAL(plural_days_pl, 22, "dni"),
        // many
        PLURAL(plural_folders_ru, 5, "папок"),
        PLURAL(plural_days_ru, 20, "дней"),
        PLURAL(plural_folders_pl, 25, "folderów"),
        PLURAL(plural_files_ru, kMax, "файлов"),  // ends in 5
        PLURAL(plural_files_en, kMax, "files"),
    };
    for (const auto& c : cases) {
        // The message shows the failing call, for example "plural_files_ru(22)".
        EXPECT_EQ(c.plural(c.count), c.word) << c.name << "(" << c.count << ")";
    }
}

}  // namespace
}  // namespace moss
