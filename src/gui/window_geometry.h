// Stored window geometry made safe to hand to the window system.
#pragma once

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

}  // namespace moss
