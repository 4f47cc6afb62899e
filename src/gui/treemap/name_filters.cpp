/*
 * Decides whether a file name passes a treemap's category and name-pattern filters, comparing
 * everything in lower case. Categories look up the name's last extension in a fixed table per
 * category. Patterns go through a glob matcher that expects both sides already lowered. Either
 * both are lowered on each call, or LoweredPattern lowers the pattern once up front.
 */
#include "gui/treemap/name_filters.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

namespace moss {
namespace {

using Table = std::initializer_list<std::string_view>;

// The tables are indexed by the category's value minus one, so their order follows FileCategory
// after All: video, audio, images, documents, archives, code.
const std::array<Table, 6> kCategoryTables = {
    Table{"mp4", "mkv", "avi", "mov", "wmv", "flv", "webm", "m4v", "mpg", "mpeg"},
    Table{"mp3", "wav", "flac", "aac", "ogg", "m4a", "wma", "aiff", "opus"},
    Table{"jpg", "jpeg", "png", "gif", "bmp", "svg", "webp", "ico", "tiff", "heic"},
    Table{"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "txt", "rtf", "odt", "md"},
    Table{"zip", "rar", "7z", "tar", "gz", "bz2", "xz", "dmg", "iso", "pkg"},
    Table{"rs", "js", "ts", "py", "go", "java", "c", "cpp", "h", "hpp", "cs", "rb", "php", "swift",
          "kt"},
};

// Greedy glob match with a single backtrack point. On a mismatch after a "*", the star swallows
// one more byte and matching resumes after it. For example, "*.txt" against "a.txt" first fails
// '.' against 'a', then retries from the '.' and succeeds.
bool match_lowered(std::string_view p, std::string_view t) {
    std::size_t pi = 0;
    std::size_t ti = 0;
    std::optional<std::size_t> star;
    std::size_t mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi;
            mark = ti;
            ++pi;
        } else if (star) {
            ++mark;
            ti = mark;
            pi = *star + 1;
        } else {
            return false;
        }
    }
    // The text is used up, so only trailing stars may remain in the pattern for a match.
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

}  // namespace

std::string lower_case_utf8(std::string_view text) {
    // Any byte of 0x80 or above sends the text through GLib's Unicode lower-casing. Its result may
    // have a different byte length than the input.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return out;
    }
    gchar* lowered = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
    // When GLib returns nothing, the text is returned as given.
    if (lowered == nullptr) {
        return std::string(text);
    }
    std::string out(lowered);
    g_free(lowered);
    return out;
}

bool matches_file_category(FileCategory category, std::string_view name) {
    if (category == FileCategory::All) {
        return true;
    }
    const std::size_t index = static_cast<std::size_t>(category) - 1;
    if (index >= kCategoryTables.size()) {
        return false;
    }
    // A name ending in "." gives an empty extension, which no table holds.
    const std::size_t dot = name.rfind('.');
    const std::string ext =
        lower_case_utf8(dot == std::string_view::npos ? name : name.substr(dot + 1));
    const Table& table = kCategoryTables[index];
    return std::find(table.begin(), table.end(), ext) != table.end();
}

bool glob_match_ci(std::string_view pattern, std::string_view name) {
    return match_lowered(lower_case_utf8(pattern), lower_case_utf8(name));
}

bool LoweredPattern::matches(std::string_view name) const {
    return match_lowered(lowered_, lower_case_utf8(name));
}

}  // namespace moss
