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

// The width of the title area that lies on the work area with its whole height; 0 when none.
double title_width_on(const WindowState& window, const ScreenArea& area) {
    const double top = window.y;
    const double bottom = top + std::min(double{window.height}, double{kTitleAreaHeight});
    if (top < area.y || bottom > double{area.y} + area.height) {
        return 0.0;
    }
    return std::max(0.0, std::min(double{window.x} + window.width, double{area.x} + area.width) -
                             std::max(double{window.x}, double{area.x}));
}

// The area both rectangles cover; 0 when they only touch or do not meet.
double overlap(const WindowState& window, const ScreenArea& area) {
    const double width = std::min(double{window.x} + window.width, double{area.x} + area.width) -
                         std::max(double{window.x}, double{area.x});
    const double height = std::min(double{window.y} + window.height, double{area.y} + area.height) -
                          std::max(double{window.y}, double{area.y});
    return width > 0 && height > 0 ? width * height : 0.0;
}

// Squared distance between the two rectangles; 0 when they meet.
double gap(const WindowState& window, const ScreenArea& area) {
    const double dx = std::max({0.0, double{area.x} - (double{window.x} + window.width),
                                double{window.x} - (double{area.x} + area.width)});
    const double dy = std::max({0.0, double{area.y} - (double{window.y} + window.height),
                                double{window.y} - (double{area.y} + area.height)});
    return dx * dx + dy * dy;
}

// The area that holds the widest part of the window's title area, else the nearest one.
const ScreenArea& home_area(const WindowState& window, std::span<const ScreenArea> work_areas) {
    const ScreenArea* best = nullptr;
    double widest = 0.0;
    for (const ScreenArea& area : work_areas) {
        if (const double width = title_width_on(window, area); width > widest) {
            widest = width;
            best = &area;
        }
    }
    if (best != nullptr) {
        return *best;
    }
    // The nearest; of the areas the window meets, the one it covers most.
    const auto nearer = [&window](const ScreenArea& a, const ScreenArea& b) {
        const double gap_a = gap(window, a);
        const double gap_b = gap(window, b);
        return gap_a != gap_b ? gap_a < gap_b : overlap(window, a) > overlap(window, b);
    };
    best = &work_areas.front();
    for (const ScreenArea& area : work_areas) {
        if (nearer(area, *best)) {
            best = &area;
        }
    }
    return *best;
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
    if (work_areas.empty()) {
        return state;
    }
    const ScreenArea& area = home_area(state, work_areas);
    const bool fits = state.width <= area.width && state.height <= area.height;
    if (fits && title_width_on(state, area) >= kTitleAreaMinWidth) {
        return state;
    }
    WindowState placed = state;
    placed.width = std::max(kMinWindowWidth, std::min(placed.width, area.width));
    placed.height = std::max(kMinWindowHeight, std::min(placed.height, area.height));
    // A work area below the minimum size gets the window at its corner.
    placed.x = std::max(area.x, std::min(placed.x, area.x + area.width - placed.width));
    placed.y = std::max(area.y, std::min(placed.y, area.y + area.height - placed.height));
    return placed;
}

}  // namespace moss
