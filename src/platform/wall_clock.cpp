/*
 * Reads CLOCK_REALTIME and drops the nanoseconds below a multiple of 100 before converting to
 * system_clock's duration.
 */
#include "platform/wall_clock.h"

#include <time.h>

namespace moss {

std::chrono::system_clock::time_point wall_clock_now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A tv_nsec of 123456789 becomes 123456700.
    auto since_epoch =
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec / 100 * 100);
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(since_epoch));
}

}  // namespace moss
