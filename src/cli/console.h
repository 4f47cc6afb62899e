// Writing whole texts to the terminal the program was started from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moss {

// Write the text unchanged and flush, so that the order of the two streams is the order of calls.
// print_out gives the system's error number when standard output did not take the whole text.
[[nodiscard]] std::optional<int> print_out(std::string_view text);
void print_err(std::string_view text);

// The first failure of two writes in a row.
inline std::optional<int> first_failure(std::optional<int> earlier, std::optional<int> later) {
    return earlier ? earlier : later;
}

// Replaces each control character (U+0000-U+001F, U+007F-U+009F) of a name or path by U+FFFD, so
// that a hostile name cannot steer the terminal or split a line.
std::string without_controls(std::string_view text);

}  // namespace moss
