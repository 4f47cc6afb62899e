/*
 * Picks the trailing dots for the scanning label from the toolkit's input time.
 */
#include "gui/scanning_dots.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace moss {

std::string_view scanning_dots(double time_seconds) {
    static constexpr std::string_view kDots[] = {"", ".", "..", "..."};
    // Counts whole 400 ms steps; for example, 1.3 s gives floor(3.25) = 3, which selects "...".
    const double steps = std::floor(time_seconds * 1000.0 / 400.0);
    std::uint64_t k = 0;
    // Clamps before the cast, so values beyond the uint64 range become the maximum; NaN and
    // negative values fail both tests and stay 0.
    if (steps >= 18446744073709551615.0) {
        k = std::numeric_limits<std::uint64_t>::max();
    } else if (steps > 0) {
        k = static_cast<std::uint64_t>(steps);
    }
    return kDots[k % 4];
}

}  // namespace moss
