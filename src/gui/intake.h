// Folders that arrive from outside a tab: the folder picker's answer and a drop onto the window.
#pragma once

#include <filesystem>

#include "gui/mod.h"

namespace moss {

// Takes the picker's answer when it is there. A folder goes to the tab the tab rule chooses, in
// the drive mode the welcome page set (SSD unless chosen by hand), with a toast; no folder only
// closes the picker.
void take_picked_folder(App& app, const Frame& frame);
void receive_picked_folder(App& app, std::filesystem::path folder, const Frame& frame);

// The first dropped path, when it names an existing folder, is scanned in the active tab in the
// current drive mode: no new tab, no toast. Dropping the folder the active tab is scanning does
// nothing.
void take_dropped_folder(App& app, const Frame& frame);

}  // namespace moss
