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

// Number of Unicode scalar values in valid UTF-8: counts the bytes that do not continue a character.
std::size_t utf8_char_count(std::string_view text);

// Byte offset at which character number `chars` starts, or text.size() when the text is shorter.
std::size_t utf8_offset_of_char(std::string_view text, std::size_t chars);

}  // namespace moss
