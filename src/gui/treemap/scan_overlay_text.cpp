/*
 * Formats the scan overlay's texts: elapsed time as minutes and seconds, a long path cut in the
 * middle on whole UTF-8 characters, and a translated count label turned into a bare word.
 */
#include "gui/treemap/scan_overlay_text.h"

#include <cmath>

#include "gui/treemap/name_filters.h"
#include "util/utf8.h"

namespace moss {
namespace {}  // namespace

std::string scan_elapsed_text(std::chrono::steady_clock::duration elapsed) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    // Negative durations show as 0:00; 125 seconds gives "2:05".
    const long long s = seconds > 0 ? seconds : 0;
    std::string out = std::to_string(s / 60);
    out += ':';
    const long long rest = s % 60;
    if (rest < 10) {
        out += '0';
    }
    out += std::to_string(rest);
    return out;
}

std::string shorten_scan_path(std::string_view path) {
    const std::size_t chars = utf8_char_count(path);
    if (chars <= 60) {
        return std::string(path);
    }
    const std::size_t head_end = utf8_offset_of_char(path, 20);
    // This is the offset of the character that starts the last 37. For 100 characters the tail is
    // characters 63 to 99, and 20 + 3 + 37 makes 60.
    const std::size_t tail_start = utf8_offset_of_char(path, chars - 37);
    std::string out(path.substr(0, head_end));
    out += "...";
    out += path.substr(tail_start);
    return out;
}

std::string count_word_from_label(std::string_view label) {
    std::string word = lower_case_utf8(label);
    while (!word.empty() && word.back() == ':') {
        word.pop_back();
    }
    return word;
}

}  // namespace moss
