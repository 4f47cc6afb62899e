// Wall-clock moments shown in the local time zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace moss {

// The moment `unix_seconds` after 1970 in the local time zone (TZ, daylight saving included),
// formatted by strftime. None when the zone rules cannot represent the moment or the text does
// not come out (empty, or longer than 127 bytes).
std::optional<std::string> format_local_time(std::int64_t unix_seconds, const char* format);

}  // namespace moss
