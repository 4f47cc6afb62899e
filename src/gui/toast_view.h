// Draws the toast queue as cards in the bottom-right corner of the window.
#pragma once

#include "gui/frame.h"
#include "gui/icons.h"
#include "gui/toast_style.h"
#include "gui/toasts.h"

namespace moss {

// Drops expired toasts and draws the rest inside the rectangle from `min` to `max`. Each card is
// painted into one window of the popup layer that takes no input. Returns true when toasts remain
// (the caller then repaints at once). Without fonts in the frame nothing is drawn.
bool draw_toasts(Toasts& toasts, Frame& frame, ImVec2 min, ImVec2 max, IconCache& icons);

}  // namespace moss
