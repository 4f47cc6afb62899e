// The monitors the window system knows, for placing the window before it opens.
#pragma once

#include <vector>

#include "gui/window_geometry.h"

namespace moss {

// The work area of every connected monitor, the primary first; empty when the window system
// cannot be reached or reports none. Starts the window system if it is not running yet.
std::vector<ScreenArea> monitor_work_areas();

}  // namespace moss
