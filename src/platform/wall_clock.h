// The precise wall clock.
#pragma once

#include <chrono>

namespace moss {

// The current time, cut to 100 ns (the resolution the stored formats keep).
std::chrono::system_clock::time_point wall_clock_now();

}  // namespace moss
