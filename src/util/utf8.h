// UTF-8 helpers shared by every module that turns file names into text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace moss {

// Bytes as UTF-8 text, each invalid sequence replaced by U+FFFD. Valid input is returned unchanged.
std::string lossy_utf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Number of Unicode scalar values in valid UTF-8: counts the bytes that do not continue a
// character.
std::size_t utf8_char_count(std::string_view text);

// Byte offset at which character number `chars` starts, or text.size() when the text is shorter.
std::size_t utf8_offset_of_char(std::string_view text, std::size_t chars);

// A name or path as it is shown on one line, in the window or on a terminal: each control
// character (U+0000-U+001F, U+007F-U+009F) becomes U+FFFD, so that a hostile name can neither
// break the line nor steer a terminal, and keeps its place as one character. Actions keep using
// the real name. Returns `text` itself when it holds none (nothing copied: labels are drawn every
// frame), else `buffer`, overwritten; `text` must not view `buffer`.
std::string_view without_controls(std::string_view text, std::string& buffer);
std::string without_controls(std::string_view text);

}  // namespace moss
