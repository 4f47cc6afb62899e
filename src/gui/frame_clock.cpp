/*
 * Hands out frame times that never go back, and the seconds between the last two.
 */
#include "gui/frame_clock.h"

#include <algorithm>

namespace moss {

Instant FrameClock::next(Instant now, bool catching_up) {
    Instant time = now;
    if (latest_) {
        // Latest 100 ms, now 150: a catching-up frame gets 101, any other frame 150.
        time = catching_up ? *latest_ + kCatchUpStep : std::max(now, *latest_ + kCatchUpStep);
    }
    previous_ = latest_;
    latest_ = time;
    return time;
}

float FrameClock::delta_seconds() const {
    if (!previous_ || !latest_) {
        return 1.0f / 60.0f;
    }
    const float seconds = std::chrono::duration<float>(*latest_ - *previous_).count();
    return std::max(seconds, 1e-4f);
}

}  // namespace moss
