// Short texts for sizes and counts, and character-based cutting of labels. Characters are Unicode
// scalar values of UTF-8 text; "…" is the single character U+2026.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "i18n/plural.h"

namespace moss {

// Binary units from "B" to "EiB" with two decimals, none for a whole value: "1.46 KiB", "1 KiB".
std::string format_size(std::uint64_t bytes);

// Decimal digits with a blank between groups of three: "1 234 567".
std::string format_count_grouped(std::uint64_t count);

// The count with only its last three digits split off, a blank and the plural word:
// "1234 567 files".
std::string format_count_with_word(std::uint64_t count, PluralFn plural);

// Compact base-1000 form: "999", "1K", "1.2M", "3.0G", "1.0T".
std::string format_count_short(std::uint64_t count);

// The truncating functions return a view either of `text` itself (unchanged or empty result,
// nothing copied) or of `buffer`, which is overwritten when the text must change. Labels are cut
// every frame, so a caller keeps one buffer and reuses it. The view is valid while both `text`
// and `buffer` are alive and `buffer` is not written again; `text` must not view `buffer`.

// At most `max_chars` characters, the last being "…" when cut; `max_chars` of 3 or less gives "".
std::string_view truncate_with_ellipsis(std::string_view text, std::size_t max_chars,
                                        std::string& buffer);

// Like `truncate_with_ellipsis`, but a file name keeps its extension and the end of its stem:
// "holiday-photo-2019.jpeg" in 12 characters is "hol…019.jpeg".
std::string_view truncate_keep_extension(std::string_view name, std::size_t max_chars,
                                         std::string& buffer);

// Owning forms for callers that keep the result.
std::string truncate_with_ellipsis(std::string_view text, std::size_t max_chars);
std::string truncate_keep_extension(std::string_view name, std::size_t max_chars);

// Number of characters other than "…".
std::size_t count_chars_without_ellipsis(std::string_view text);

}  // namespace moss
