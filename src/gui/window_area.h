// The part of the program's window that menus and popups are kept inside.
#pragma once

#include "gui/tab_records.h"

namespace moss {

// The main viewport's work area in this frame.
Rect window_area();

}  // namespace moss
