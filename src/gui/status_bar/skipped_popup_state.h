// When the list of folders not entered opens and closes: on hover of their count, held while the
// pointer is over the count or the list, closed 0.3 s after it left both. No drawing here.
#pragma once

#include <optional>

namespace moss {

inline constexpr double kStatusPopupGraceSeconds = 0.3;

// The three stored entries; absent ones read as false and no deadline.
struct SkippedPopupState {
    bool open = false;
    std::optional<double> grace_deadline;  // seconds of input time
    bool pointer_over_popup = false;       // as stored by the last frame that drew the popup
};

struct SkippedPopupStep {
    SkippedPopupState state;
    bool draw = false;     // draw the popup this frame (open at the start of the step)
    bool repaint = false;  // a grace period runs: repaint without waiting for input
};

// One frame's step at input time `now` with the count's hover state. After drawing, the caller
// stores whether the pointer lies inside the popup.
SkippedPopupStep step_skipped_popup(const SkippedPopupState& state, bool count_hovered, double now);

}  // namespace moss
