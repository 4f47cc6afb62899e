// Full Unicode case mapping of UTF-8 text (one character may map to several).
#pragma once

#include <string>
#include <string_view>

namespace moss {

// Invalid UTF-8 is first made valid (each bad sequence becomes U+FFFD), then mapped.
std::string lower_case(std::string_view text);
std::string upper_case(std::string_view text);

}  // namespace moss
