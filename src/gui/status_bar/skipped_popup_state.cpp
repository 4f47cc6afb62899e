#include "gui/status_bar/skipped_popup_state.h"

namespace moss {

SkippedPopupStep step_skipped_popup(const SkippedPopupState& state, bool count_hovered,
                                    double now) {
    SkippedPopupStep step;
    step.state = state;
    step.draw = state.open;
    if (!state.open) {
        if (count_hovered) {
            step.state.open = true;
            step.state.grace_deadline.reset();
        }
        return step;
    }
    if (state.pointer_over_popup || count_hovered) {
        step.state.grace_deadline.reset();
    } else if (state.grace_deadline) {
        if (now >= *state.grace_deadline) {
            step.state = SkippedPopupState{};
        } else {
            step.repaint = true;
        }
    } else {
        step.state.grace_deadline = now + kStatusPopupGraceSeconds;
        // Without a frame after this one the deadline would wait for the next input.
        step.repaint = true;
    }
    return step;
}

}  // namespace moss
