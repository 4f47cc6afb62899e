#include "gui/status_bar/skipped_popup_state.h"

#include <gtest/gtest.h>

namespace moss {
namespace {

// Runs frames (time, count hovered, pointer inside the popup after drawing) and returns the
// states of the popup as the frames see it: 'c' closed, 'o' open, 'g' open in its grace period.
std::string run(const std::vector<std::tuple<double, bool, bool>>& frames) {
    SkippedPopupState state;
    std::string seen;
    for (const auto& [time, hovered, inside] : frames) {
        const SkippedPopupStep step = step_skipped_popup(state, hovered, time);
        state = step.state;
        if (step.draw) {
            state.pointer_over_popup = inside;
        }
        seen += !state.open ? 'c' : state.grace_deadline ? 'g' : 'o';
        EXPECT_EQ(step.repaint, state.open && state.grace_deadline.has_value()) << "at " << time;
    }
    return seen;
}

TEST(SkippedPopup, StatesThroughTime) {
    // Hover opens it (drawn from the next frame on). On the move from the count onto the popup
    // the first frame still sees the popup's flag of the frame before and starts a deadline; the
    // next frame removes it, long before it runs out.
    EXPECT_EQ(run({{0.0, false, false},
                   {0.1, true, false},
                   {0.2, true, false},
                   {0.21, false, true},
                   {0.22, false, true},
                   {1.0, false, true}}),
              "coogoo");
    // Leaving both starts 0.3 s of grace; coming back within it removes the deadline.
    EXPECT_EQ(run({{0.0, true, false},
                   {0.1, false, false},
                   {0.2, false, false},
                   {0.35, true, false},
                   {0.7, false, false}}),
              "oggog");
    // Left alone, it closes when the deadline is reached (the grace period repaints).
    EXPECT_EQ(run({{0.0, true, false},
                   {0.1, false, false},
                   {0.2, false, false},
                   {0.399, false, false},
                   {0.4, false, false},
                   {0.5, false, false}}),
              "ogggcc");
}

TEST(SkippedPopup, ClosingFrameStillDraws) {
    SkippedPopupState state{true, 1.0, false};
    const SkippedPopupStep step = step_skipped_popup(state, false, 1.0);
    EXPECT_TRUE(step.draw);
    EXPECT_FALSE(step.state.open);
    EXPECT_FALSE(step.state.grace_deadline);
    EXPECT_FALSE(step.state.pointer_over_popup);
}

}  // namespace
}  // namespace moss
