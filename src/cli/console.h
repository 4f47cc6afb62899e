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

}  // namespace moss
