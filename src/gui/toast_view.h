// Draws the toast queue as cards in the bottom-right corner of the window.
#pragma once

#include "gui/fonts.h"
#include "gui/icons.h"
#include "gui/toast_style.h"
#include "gui/toasts.h"

namespace moss {

// Drops expired toasts and draws the rest inside the rectangle from `min` to `max`. Each card is
// a window of its own, raised above everything drawn before it this frame and taking no input.
// Returns true when toasts remain (the caller then repaints at once).
bool draw_toasts(Toasts& toasts, Instant now, ImVec2 min, ImVec2 max, const FontSet& fonts,
                 IconCache& icons, float pixels_per_point);

}  // namespace moss
