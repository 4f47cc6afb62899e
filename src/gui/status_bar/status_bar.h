// The status bar of the active tab: scan state, mode, counts, the two size options, the folders
// not entered, date and duration. `show_status_bar` (views.h) is its entry point.
#pragma once

#include <imgui.h>

#include "gui/frame.h"
#include "gui/icons.h"
#include "gui/state.h"
#include "gui/status_bar/skipped_popup.h"
#include "i18n/translations.h"

namespace moss {

// What the row's painters share for one frame.
struct StatusBarContext {
    TabState& tab;
    StatusColors colors;
    const Translations& texts;
    IconCache& icons;
    Frame& frame;
};

// Lays out the row: as wide as the whole panel, at least 20 px high.
void status_bar_row(StatusBarContext& context, float row_width);

// The row's elements left to right, the size options' clicks and the skipped-folders popup.
void status_bar_contents(StatusBarContext& context, ImVec2 row_min, float row_height);

}  // namespace moss
