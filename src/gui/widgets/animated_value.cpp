/*
 * Moves a 0-to-1 value toward its 0 or 1 target in proportion to the elapsed time over the sweep.
 * The caller stores the returned state and passes it back the next frame.
 */
#include "gui/widgets/animated_value.h"

#include <algorithm>

namespace moss {

AnimatedValue step_animated_value(std::optional<AnimatedValue> previous, bool target, double now,
                                  double sweep_seconds) {
    const float goal = target ? 1.0f : 0.0f;
    if (!previous) {
        return AnimatedValue{goal, now};
    }
    const double elapsed = std::max(0.0, now - previous->updated_at);
    // A sweep of zero or less jumps straight to the target. For example, 0.1 s elapsed over a 0.2
    // s sweep moves the value by 0.5.
    const double step = sweep_seconds > 0.0 ? elapsed / sweep_seconds : 1.0;
    float value = previous->value;
    if (value < goal) {
        value = static_cast<float>(std::min<double>(goal, value + step));
    } else if (value > goal) {
        value = static_cast<float>(std::max<double>(goal, value - step));
    }
    // `updated_at` never moves backwards.
    return AnimatedValue{value, std::max(now, previous->updated_at)};
}

bool animation_running(float value) {
    return value > 0.0f && value < 1.0f;
}

}  // namespace moss
