// The monotonic clock of the window: animations, durations and toasts measure time with it.
#pragma once

#include <chrono>

namespace moss {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;

}  // namespace moss
