#include "gui/window_geometry.h"

#include <algorithm>
#include <cmath>

namespace moss {

namespace {

float usable(float value, float fallback, float low, float high) {
    if (!std::isfinite(value)) {
        return fallback;
    }
    return std::clamp(value, low, high);
}

}  // namespace

WindowState usable_window_state(const WindowState& stored) {
    const WindowState defaults;
    WindowState state = stored;
    // X11 keeps positions in 16 bits.
    state.x = usable(stored.x, defaults.x, -32768.0f, 32767.0f);
    state.y = usable(stored.y, defaults.y, -32768.0f, 32767.0f);
    state.width = usable(stored.width, defaults.width, kMinWindowWidth, kMaxWindowSide);
    state.height = usable(stored.height, defaults.height, kMinWindowHeight, kMaxWindowSide);
    return state;
}

}  // namespace moss
