// Carrying out the tab strip's or the shortcuts' request, after the strip is drawn.
#pragma once

#include "gui/mod.h"
#include "i18n/slot.h"

namespace moss {

// Select, close or add a tab, or switch the theme or the language (each saving the settings,
// failures ignored, and saying so in a toast). Out-of-range indexes and an eleventh tab do nothing.
// The text slot of a theme's name.
Slot theme_name_slot(Theme theme);

void apply_tab_bar_action(App& app, const TabBarAction& action, Instant now);

}  // namespace moss
