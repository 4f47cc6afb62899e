/*
 * Converts between the clock's time points and the history's stored pair of whole seconds and
 * leftover nanoseconds since 1970. Both directions check for overflow before the arithmetic that
 * could overflow.
 */
#include "history/epoch_time.h"

#include <chrono>
#include <limits>

namespace moss {

namespace {
constexpr std::uint64_t kNanosPerSec = 1'000'000'000;
}

std::optional<EpochTime> to_epoch_time(WallTime time) {
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
    // A time before 1970 cannot be held in unsigned seconds, so it yields no value.
    if (nanos.count() < 0) {
        return std::nullopt;
    }
    auto count = static_cast<std::uint64_t>(nanos.count());
    // For example, 1,500,000,000 ns splits into 1 second and 500,000,000 nanoseconds.
    return EpochTime{count / kNanosPerSec, static_cast<std::uint32_t>(count % kNanosPerSec)};
}

Result<WallTime, std::string> from_epoch_time(std::uint64_t secs, std::uint32_t nanos) {
    // The nanoseconds are a u32, so at most 4 whole seconds can be carried here.
    std::uint64_t carry = nanos / kNanosPerSec;
    if (secs > std::numeric_limits<std::uint64_t>::max() - carry) {
        return Unexpected(std::string("overflow deserializing SystemTime epoch offset"));
    }
    secs += carry;
    std::uint64_t rest = nanos % kNanosPerSec;
    using Duration = WallTime::duration;
    constexpr auto kMaxTicks =
        static_cast<std::uint64_t>(std::numeric_limits<Duration::rep>::max());
    // Each tick must be a whole number of nanoseconds. A microsecond clock, for example, has den
    // 1,000,000, giving 1,000 ns per tick.
    static_assert(Duration::period::num == 1 && kNanosPerSec % Duration::period::den == 0);
    constexpr std::uint64_t kNanosPerTick = kNanosPerSec / Duration::period::den;
    constexpr std::uint64_t kTicksPerSec = Duration::period::den;
    // This is the test secs * ticks-per-second + rest ticks <= the largest tick count, rearranged
    // so the test cannot overflow.
    if (secs > (kMaxTicks - rest / kNanosPerTick) / kTicksPerSec) {
        return Unexpected(std::string("overflow deserializing SystemTime"));
    }
    // Nanoseconds finer than a tick are dropped. With microsecond ticks, a rest of 1,999 ns
    // becomes 1 tick.
    auto ticks = static_cast<Duration::rep>(secs * kTicksPerSec + rest / kNanosPerTick);
    return WallTime(Duration(ticks));
}

}  // namespace moss
