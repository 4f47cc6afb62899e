// Stored window geometry made safe to hand to the window system.
#pragma once

#include <span>

#include "config/config.h"

namespace moss {

inline constexpr float kMinWindowWidth = 400.0f;
inline constexpr float kMinWindowHeight = 300.0f;
// The largest side the OpenGL drivers we meet can render into.
inline constexpr float kMaxWindowSide = 16384.0f;

// A size that is not a number falls back to its default; sizes are kept between the minimum
// window and the largest drawable surface; positions are kept in the window system's range.
// A hand-edited settings file can then never stop the window from opening.
WindowState usable_window_state(const WindowState& stored);

// A part of the screen in the window system's coordinates, such as a monitor's work area (the
// monitor less its panels and docks).
struct ScreenArea {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Keeps a stored rectangle that overlaps some monitor's work area (and any rectangle while no
// monitor is known). One that overlaps none, left by a monitor that is gone or by a hand-edited
// file, would open the window where nobody can reach it: it becomes the default position and
// size, cut to the work area it then lies on and moved just enough to lie on it whole (the first
// area, the primary, when the default rectangle lies on none, at that area's corner).
WindowState place_on_monitors(const WindowState& state, std::span<const ScreenArea> work_areas);

}  // namespace moss
