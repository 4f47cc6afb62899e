// Plural words: the noun that follows a count of files, folders or days in each language.
#pragma once

#include <cstdint>
#include <string_view>

namespace moss {

// Count -> static word for that many items. Every word is a string literal, so `data()` is also
// a NUL-terminated C string.
using PluralFn = std::string_view (*)(std::uint64_t count);

std::string_view plural_files_en(std::uint64_t n);
std::string_view plural_folders_en(std::uint64_t n);
std::string_view plural_days_en(std::uint64_t n);
std::string_view plural_files_ru(std::uint64_t n);
std::string_view plural_folders_ru(std::uint64_t n);
std::string_view plural_days_ru(std::uint64_t n);
std::string_view plural_files_de(std::uint64_t n);
std::string_view plural_folders_de(std::uint64_t n);
std::string_view plural_days_de(std::uint64_t n);
std::string_view plural_files_fr(std::uint64_t n);
std::string_view plural_folders_fr(std::uint64_t n);
std::string_view plural_days_fr(std::uint64_t n);
std::string_view plural_files_es(std::uint64_t n);
std::string_view plural_folders_es(std::uint64_t n);
std::string_view plural_days_es(std::uint64_t n);
std::string_view plural_files_pt(std::uint64_t n);
std::string_view plural_folders_pt(std::uint64_t n);
std::string_view plural_days_pt(std::uint64_t n);
std::string_view plural_files_it(std::uint64_t n);
std::string_view plural_folders_it(std::uint64_t n);
std::string_view plural_days_it(std::uint64_t n);
std::string_view plural_files_pl(std::uint64_t n);
std::string_view plural_folders_pl(std::uint64_t n);
std::string_view plural_days_pl(std::uint64_t n);
std::string_view plural_files_nl(std::uint64_t n);
std::string_view plural_folders_nl(std::uint64_t n);
std::string_view plural_days_nl(std::uint64_t n);

}  // namespace moss
