// The window's top strip: one button per tab, the plus button, the language menu and the theme
// toggle. It changes nothing itself; a click becomes a request for the frame update.
#pragma once

#include <optional>

#include "gui/mod.h"

namespace moss {

inline constexpr float kTabStripHeight = 44.0f;

// Draws the strip in the current window, whose top-left corner is the strip's. The slot is
// written only when a control of the strip produced a request, replacing the shortcuts' one.
void show_tab_strip(App& app, Frame& frame, std::optional<TabBarAction>& slot);

}  // namespace moss
