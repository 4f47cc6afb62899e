// The frame clock: frames that catch up with held-back input keep the input's pace.
#include <gtest/gtest.h>

#include "gui/frame_clock.h"

namespace moss {
namespace {

using std::chrono::milliseconds;

TEST(FrameClock, CatchingUpFramesFollowTheirPredecessorClosely) {
    const Instant start = Instant() + std::chrono::hours(1);
    FrameClock clock;
    EXPECT_EQ(clock.next(start, false), start);
    EXPECT_FLOAT_EQ(clock.delta_seconds(), 1.0f / 60.0f);

    // Slow frames that hand out a tap's release and a second tap: to the views they come a
    // millisecond apart, as the taps did, not 200 ms apart as the frames were drawn.
    EXPECT_EQ(clock.next(start + milliseconds(200), true), start + milliseconds(1));
    EXPECT_NEAR(clock.delta_seconds(), 0.001f, 1e-6f);
    EXPECT_EQ(clock.next(start + milliseconds(400), true), start + milliseconds(2));

    // The next frame of fresh input or of the repaint rule reads the clock again.
    EXPECT_EQ(clock.next(start + milliseconds(600), false), start + milliseconds(600));
    EXPECT_NEAR(clock.delta_seconds(), 0.598f, 1e-4f);

    // Time never runs backwards, nor stands still for the toolkit.
    EXPECT_EQ(clock.next(start + milliseconds(100), false), start + milliseconds(601));
    EXPECT_GT(clock.delta_seconds(), 0.0f);
}

}  // namespace
}  // namespace moss
