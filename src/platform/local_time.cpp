/*
 * Formats a Unix time in the local zone: a range check keeps the cast to time_t lossless, then
 * localtime_r splits the moment and strftime writes into a 128-byte buffer.
 */
#include "platform/local_time.h"

#include <time.h>

#include <array>
#include <limits>

namespace moss {

std::optional<std::string> format_local_time(std::int64_t unix_seconds, const char* format) {
    if (unix_seconds < std::numeric_limits<time_t>::min() ||
        unix_seconds > std::numeric_limits<time_t>::max()) {
        return std::nullopt;
    }
    // localtime_r need not notice a changed TZ on its own.
    ::tzset();
    const time_t seconds = static_cast<time_t>(unix_seconds);
    tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        return std::nullopt;
    }
    std::array<char, 128> text{};
    const std::size_t length = ::strftime(text.data(), text.size(), format, &local);
    // strftime returns 0 both when the text does not fit and when it is empty, so both give none.
    if (length == 0) {
        return std::nullopt;
    }
    return std::string(text.data(), length);
}

}  // namespace moss
