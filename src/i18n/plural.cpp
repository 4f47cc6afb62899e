/*
 * Picks the noun form that follows a count in each language by sending the count through one of
 * three shared rules: one_other (only 1 is singular), one_other_fr (0 and 1 are singular) and
 * one_few_many (a three-way rule on the last one and two digits). Every public function passes
 * string literals, so the returned view stays valid for the whole run. Two of them return one word
 * for any count.
 */
#include "i18n/plural.h"

namespace moss {
namespace {

// Zero takes the plural form here, so 0 gives "files" and 1 gives "file".
std::string_view one_other(std::uint64_t n, std::string_view one, std::string_view other) {
    return n == 1 ? one : other;
}

// French treats zero as singular.
std::string_view one_other_fr(std::uint64_t n, std::string_view one, std::string_view other) {
    return n < 2 ? one : other;
}

// Slavic one / few / many: 1, 21, 101 take "one"; 2-4, 22-24 take "few"; 11-14 take "many".
std::string_view one_few_many(std::uint64_t n, std::string_view one, std::string_view few,
                              std::string_view many) {
    const std::uint64_t last = n % 10;
    const std::uint64_t last_two = n % 100;
    // Example: n = 21 has last 1 and last_two 21, so it is "one"; n = 111 has last 1 but last_two
    // 11, so it skips both branches and ends at "many".
    if (last == 1 && last_two != 11) {
        return one;
    }
    // The teens are excluded through last_two: n = 112 gives last 2 and last_two 12, so "many",
    // while n = 122 gives last_two 22 and so "few".
    if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14)) {
        return few;
    }
    return many;
}

}  // namespace

std::string_view plural_files_en(std::uint64_t n) {
    return one_other(n, "file", "files");
}
std::string_view plural_folders_en(std::uint64_t n) {
    return one_other(n, "folder", "folders");
}
std::string_view plural_days_en(std::uint64_t n) {
    return one_other(n, "day", "days");
}

std::string_view plural_files_ru(std::uint64_t n) {
    return one_few_many(n, "файл", "файла", "файлов");
}
std::string_view plural_folders_ru(std::uint64_t n) {
    return one_few_many(n, "папка", "папки", "папок");
}
std::string_view plural_days_ru(std::uint64_t n) {
    return one_few_many(n, "день", "дня", "дней");
}

std::string_view plural_files_de(std::uint64_t n) {
    return one_other(n, "Datei", "Dateien");
}
// One word serves every count, so the count is not read.
std::string_view plural_folders_de(std::uint64_t) {
    return "Ordner";
}
// Dative plural: the word follows "vor".
std::string_view plural_days_de(std::uint64_t n) {
    return one_other(n, "Tag", "Tagen");
}

std::string_view plural_files_fr(std::uint64_t n) {
    return one_other_fr(n, "fichier", "fichiers");
}
std::string_view plural_folders_fr(std::uint64_t n) {
    return one_other_fr(n, "dossier", "dossiers");
}
std::string_view plural_days_fr(std::uint64_t n) {
    return one_other_fr(n, "jour", "jours");
}

std::string_view plural_files_es(std::uint64_t n) {
    return one_other(n, "archivo", "archivos");
}
std::string_view plural_folders_es(std::uint64_t n) {
    return one_other(n, "carpeta", "carpetas");
}
std::string_view plural_days_es(std::uint64_t n) {
    return one_other(n, "día", "días");
}

std::string_view plural_files_pt(std::uint64_t n) {
    return one_other(n, "arquivo", "arquivos");
}
std::string_view plural_folders_pt(std::uint64_t n) {
    return one_other(n, "pasta", "pastas");
}
std::string_view plural_days_pt(std::uint64_t n) {
    return one_other(n, "dia", "dias");
}

// The same word is returned for any count, so the count is not read.
std::string_view plural_files_it(std::uint64_t) {
    return "file";
}
std::string_view plural_folders_it(std::uint64_t n) {
    return one_other(n, "cartella", "cartelle");
}
std::string_view plural_days_it(std::uint64_t n) {
    return one_other(n, "giorno", "giorni");
}

std::string_view plural_files_pl(std::uint64_t n) {
    return one_few_many(n, "plik", "pliki", "plików");
}
std::string_view plural_folders_pl(std::uint64_t n) {
    return one_few_many(n, "folder", "foldery", "folderów");
}
// Polish days have no separate "few" form.
std::string_view plural_days_pl(std::uint64_t n) {
    return one_few_many(n, "dzień", "dni", "dni");
}

std::string_view plural_files_nl(std::uint64_t n) {
    return one_other(n, "bestand", "bestanden");
}
std::string_view plural_folders_nl(std::uint64_t n) {
    return one_other(n, "map", "mappen");
}
std::string_view plural_days_nl(std::uint64_t n) {
    return one_other(n, "dag", "dagen");
}

}  // namespace moss
