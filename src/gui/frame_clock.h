// The time each frame of the window reads.
#pragma once

#include <chrono>
#include <optional>

#include "gui/clock.h"

namespace moss {

// A frame that catches up with input held back by the frames before it follows the previous
// frame by a millisecond, so that the clicks it hands out keep the pace at which they were made:
// a quick double click stays one however slowly frames are drawn. Every other frame reads the
// monotonic clock. Pure: the caller passes the clock's reading in.
class FrameClock {
  public:
    static constexpr std::chrono::milliseconds kCatchUpStep{1};

    // The time of the next frame; never earlier than the previous one.
    Instant next(Instant now, bool catching_up);

    // Seconds from the previous frame to the latest, as the toolkit wants them (above zero);
    // a sixtieth of a second for the first frame.
    float delta_seconds() const;

  private:
    std::optional<Instant> previous_;
    std::optional<Instant> latest_;
};

}  // namespace moss
