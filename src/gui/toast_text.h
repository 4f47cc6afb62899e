// What a toast's card shows of its message. Pure: the caller lays the text out.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace moss {

// A toast shows at most this many lines of its message.
inline constexpr int kToastMaxLines = 4;

// The height of a text wrapped at the toast's width.
using WrappedHeight = std::function<float(std::string_view)>;

struct ToastText {
    std::string_view text;  // the message, or a view of one of the buffers
    float height = 0.0f;    // its wrapped height
};

// The message on the card: control characters shown as U+FFFD (a name never breaks the card's
// lines), and a text higher than `max_height` shortened with "…" to what fits. The message's
// opening words and the file it names (a path from a '/' after a blank up to the next ": ") are
// kept; the detail after the file is cut from its end after a word. Where the opening and the
// path alone do not fit, the path loses folders from its middle, keeping its start and the file's
// name, and the detail is kept whole if it then fits, else cut the same way. A message that fits
// costs one measurement and no copy.
ToastText toast_text(std::string_view message, float max_height, const WrappedHeight& height,
                     std::string& line_buffer, std::string& cut_buffer);

}  // namespace moss
