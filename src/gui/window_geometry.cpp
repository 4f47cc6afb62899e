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

// The area both rectangles cover; 0 when they only touch or do not meet.
double overlap(const WindowState& window, const ScreenArea& area) {
    const double width = std::min(double{window.x} + window.width, double{area.x} + area.width) -
                         std::max(double{window.x}, double{area.x});
    const double height = std::min(double{window.y} + window.height, double{area.y} + area.height) -
                          std::max(double{window.y}, double{area.y});
    return width > 0 && height > 0 ? width * height : 0.0;
}

// The work area the window overlaps most; none when it overlaps none.
const ScreenArea* best_area(const WindowState& window, std::span<const ScreenArea> work_areas) {
    const ScreenArea* best = nullptr;
    double most = 0.0;
    for (const ScreenArea& area : work_areas) {
        if (const double covered = overlap(window, area); covered > most) {
            most = covered;
            best = &area;
        }
    }
    return best;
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

WindowState place_on_monitors(const WindowState& state, std::span<const ScreenArea> work_areas) {
    if (work_areas.empty() || best_area(state, work_areas) != nullptr) {
        return state;
    }
    const WindowState defaults;
    WindowState placed = state;
    placed.x = defaults.x;
    placed.y = defaults.y;
    placed.width = defaults.width;
    placed.height = defaults.height;
    const ScreenArea* area = best_area(placed, work_areas);
    if (area == nullptr) {
        area = &work_areas.front();
        placed.x = area->x;
        placed.y = area->y;
    }
    placed.width = std::max(kMinWindowWidth, std::min(placed.width, area->width));
    placed.height = std::max(kMinWindowHeight, std::min(placed.height, area->height));
    // A window cut to its monitor fits on it whole.
    placed.x = std::max(area->x, std::min(placed.x, area->x + area->width - placed.width));
    placed.y = std::max(area->y, std::min(placed.y, area->y + area->height - placed.height));
    return placed;
}

}  // namespace moss
