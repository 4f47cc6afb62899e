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

// The top strip of a window, taken for its title bar, and the least of it that must lie on one
// work area for the window to be reachable.
inline constexpr float kTitleAreaHeight = 40.0f;
inline constexpr float kTitleAreaMinWidth = 100.0f;

// Keeps a stored rectangle that lies well on a monitor: its title area (the top 40 px, over at
// least 100 px of width) on a work area, and no larger than that area. Otherwise the window,
// left by a monitor that is gone, a resolution that shrank or a hand-edited file, would open
// barely reachable or far larger than the screen: it is cut to the work area it belongs to (the
// one holding the widest part of its title area, else the nearest one) and moved just enough to
// lie on it whole. While no monitor is known the rectangle is kept.
WindowState place_on_monitors(const WindowState& state, std::span<const ScreenArea> work_areas);

}  // namespace moss
