// Writing whole texts to the terminal the program was started from.
#pragma once

#include <string_view>

namespace moss {

// Write the text unchanged and flush, so that the order of the two streams is the order of calls.
void print_out(std::string_view text);
void print_err(std::string_view text);

}  // namespace moss
