// A number in [0, 1] that follows a target of 0 or 1 linearly over a sweep time. The toolkit has
// no animated values of its own, so the state lives in its per-id storage (see value_storage.h)
// and the time is passed in.
#pragma once

#include <optional>

namespace moss {

struct AnimatedValue {
    float value = 0.0f;
    double updated_at = 0.0;  // seconds of the time passed in
};

// The value at `now`: the first time (no previous state) it starts at the target; afterwards it
// moves toward the target by (now − updated_at) / sweep_seconds, never past it. Time running
// backwards moves nothing.
AnimatedValue step_animated_value(std::optional<AnimatedValue> previous, bool target, double now,
                                  double sweep_seconds);

// True while the value lies strictly between 0 and 1, so the caller keeps repainting.
bool animation_running(float value);

}  // namespace moss
