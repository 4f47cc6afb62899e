// Folders that arrive from outside a tab: the folder picker's answer and a drop onto the window.
#pragma once

#include <filesystem>

#include "gui/mod.h"

namespace moss {

// Takes the picker's answer when it is there. A folder goes to the tab the tab rule chooses, in
// the drive mode the welcome page set (SSD unless chosen by hand), with a toast; a cancel only
// closes the picker; no picker that could be started gives an Error toast that says so and how
// else to bring a folder in.
void take_picked_folder(App& app, const Frame& frame);
void receive_picked_folder(App& app, std::filesystem::path folder, const Frame& frame);

// The first dropped path, when it names an existing folder, is scanned in the active tab in the
// current drive mode: no new tab, no toast. Dropping the folder the active tab is scanning does
// nothing; so does a path that names nothing or no folder. A folder that cannot be reached gives
// an Error toast.
void take_dropped_folder(App& app, const Frame& frame);

// The folder given on the command line, scanned as SSD in the first tab; when it is no folder the
// tab stays empty and an Error toast says why. The toast waits for the frame after the first,
// which is asked for: the first frame makes the textures and may take long, and the toast's
// five seconds should not run out before the window shows anything.
void receive_start_folder(App& app, std::filesystem::path folder, Instant now, WallTime wall_now);
void announce_start_folder_error(App& app, bool first_frame, Frame& frame);

}  // namespace moss
