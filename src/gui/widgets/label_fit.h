// Labels cut to the room they are drawn in. The character-count rules of util/format.h decide
// first; a label that is still wider than its room (wide letters such as "W" or "Ш" take more than
// the eight pixels those rules assume) is cut further, by the same rule, to the most characters
// whose drawn width fits. Pure: the caller hands in how its face measures a text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace moss {

// The width of a text laid out on one line in the label's face and size.
using TextWidth = std::function<float(std::string_view)>;

// How a label is cut to n characters.
enum class LabelCut : std::uint8_t {
    End,             // truncate_with_ellipsis: nothing for 3 or fewer
    KeepExtension,   // truncate_keep_extension: a file name keeps its extension
    EndAnyLength,    // the first n − 1 characters and "…", down to "…" alone
    StartAnyLength,  // "…" and the last n − 1 characters, down to "…" alone
};

struct FittedLabel {
    std::string_view text;  // the input itself or a view of the buffer; empty when nothing fits
    float width = 0.0f;     // its drawn width
};

// `text` cut by `cut` to at most `max_chars` characters, then, while wider than `room`, to the
// most characters that fit. The view lives as long as `text` and `buffer` (which `text` must not
// view). A label that fits costs one measurement and no copy.
FittedLabel fit_label(std::string_view text, std::size_t max_chars, float room, LabelCut cut,
                      const TextWidth& width, std::string& buffer);

// Any text cut to `room` by `cut` (EndAnyLength or StartAnyLength): the whole text when it
// fits, else its longest start (or end) with "…" that fits, else nothing.
FittedLabel fit_to_width(std::string_view text, float room, const TextWidth& width,
                         std::string& buffer, LabelCut cut = LabelCut::EndAnyLength);

}  // namespace moss
