// Which dialog the window shows this frame, read from the App before anything is drawn.
#pragma once

#include "gui/mod.h"

namespace moss {

// The drive-type question waits for an answer and is on screen: the active tab shows the
// welcome page, where it is asked.
bool drive_question_shown(const App& app);

// A rename dialog, a history confirmation or the drive-type question is on screen.
bool dialog_shown(const App& app);

// A dialog or the history overlay lies over the panels.
bool panels_covered(const App& app);

}  // namespace moss
