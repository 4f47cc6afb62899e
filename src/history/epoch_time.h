// Wall-clock times as the history stores them: whole seconds since 1970 and the nanoseconds left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scanner/scan_types.h"
#include "util/result.h"

namespace moss {

struct EpochTime {
    std::uint64_t secs = 0;
    std::uint32_t nanos = 0;  // 0 to 999,999,999
};

// None for a time before 1970.
std::optional<EpochTime> to_epoch_time(WallTime time);

// Nanoseconds of a second or more are carried into the seconds. Fails with
// "overflow deserializing SystemTime epoch offset" when that carry overflows the seconds, and with
// "overflow deserializing SystemTime" when the clock cannot hold the time.
Result<WallTime, std::string> from_epoch_time(std::uint64_t secs, std::uint32_t nanos);

inline constexpr const char* kBeforeEpochText = "SystemTime must be later than UNIX_EPOCH";

}  // namespace moss
