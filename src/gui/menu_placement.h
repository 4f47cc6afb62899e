// Where a menu opened at a click goes so that all of it can be reached, and how wide its rows are.
#pragma once

#include <span>

#include "gui/tab_records.h"

namespace moss {

// The menu's top-left corner: the click when the menu fits inside the window from there;
// otherwise moved left or up just as far as it takes to end at the window's edge. A menu larger
// than the window keeps its top-left corner inside it.
Vec2 menu_corner(Vec2 click, Vec2 menu_size, Rect window);

// A row's label starts this far from the row's left edge, after its icon, and keeps as much room
// after its end as the icon keeps before itself.
inline constexpr float kMenuLabelLeft = 32.0f;
inline constexpr float kMenuLabelEndRoom = 8.0f;

// The width every row of a menu takes: room for its widest label, and `least` where all labels
// fit in that.
float menu_row_width(float least, std::span<const float> label_widths);

}  // namespace moss
