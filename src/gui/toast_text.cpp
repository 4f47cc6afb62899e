#include "gui/toast_text.h"

#include <algorithm>

#include "util/utf8.h"

namespace moss {
namespace {

// The character in the middle of the text's longest run without blanks: in a message that is
// long because of a path, the middle of the path.
std::size_t cut_centre(std::string_view text) {
    std::size_t best_start = 0;
    std::size_t best_length = 0;
    std::size_t start = 0;
    std::size_t chars = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
            continue;  // inside a character
        }
        if (i == text.size() || text[i] == ' ') {
            if (chars - start > best_length) {
                best_start = start;
                best_length = chars - start;
            }
            start = chars + 1;
        }
        ++chars;
    }
    return best_start + best_length / 2;
}

// The text without `total − kept` of its characters around `centre`, "…" in their place.
std::string_view cut_around(std::string_view text, std::size_t total, std::size_t kept,
                            std::size_t centre, std::string& buffer) {
    const std::size_t removed = total - kept;
    const std::size_t first = std::min(centre > removed / 2 ? centre - removed / 2 : 0, kept);
    buffer.assign(text.substr(0, utf8_offset_of_char(text, first)));
    buffer += "…";
    buffer += text.substr(utf8_offset_of_char(text, first + removed));
    return buffer;
}

}  // namespace

ToastText toast_text(std::string_view message, float max_height, const WrappedHeight& height,
                     std::string& line_buffer, std::string& cut_buffer) {
    const std::string_view line = without_controls(message, line_buffer);
    if (line.empty()) {
        return {};
    }
    const float whole = height(line);
    if (whole <= max_height) {
        return {line, whole};
    }
    // Fewer characters never wrap into more lines: search the most that fit. `fits` starts at
    // "…" alone, which a card always holds.
    const std::size_t total = utf8_char_count(line);
    const std::size_t centre = cut_centre(line);
    std::size_t fits = 0;
    std::size_t too_many = total;
    while (too_many - fits > 1) {
        const std::size_t kept = fits + (too_many - fits) / 2;
        if (height(cut_around(line, total, kept, centre, cut_buffer)) <= max_height) {
            fits = kept;
        } else {
            too_many = kept;
        }
    }
    const std::string_view cut = cut_around(line, total, fits, centre, cut_buffer);
    return {cut, height(cut)};
}

}  // namespace moss
