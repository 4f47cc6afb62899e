// Where a menu opened at a click goes so that all of it can be reached.
#pragma once

#include "gui/tab_records.h"

namespace moss {

// The menu's top-left corner: the click when the menu fits inside the window from there;
// otherwise moved left or up just as far as it takes to end at the window's edge. A menu larger
// than the window keeps its top-left corner inside it.
Vec2 menu_corner(Vec2 click, Vec2 menu_size, Rect window);

}  // namespace moss
