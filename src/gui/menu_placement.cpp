/*
 * Keeps a menu's corner inside the window on each axis, and widens menu rows to fit their labels.
 */
#include "gui/menu_placement.h"

#include <algorithm>

namespace moss {
namespace {

// For example, at 700, size 200 and range 0 to 800 give min(700, 600) = 600. A size of 900 gives
// -100, which is clamped up to 0.
float fit_axis(float at, float size, float low, float high) {
    return std::max(low, std::min(at, high - size));
}

}  // namespace

Vec2 menu_corner(Vec2 click, Vec2 menu_size, Rect window) {
    return Vec2{fit_axis(click.x, menu_size.x, window.min_x, window.max_x),
                fit_axis(click.y, menu_size.y, window.min_y, window.max_y)};
}

float menu_row_width(float least, std::span<const float> label_widths) {
    float width = least;
    for (const float label : label_widths) {
        // For example, a 60-point label needs 32 + 60 + 8 = 100 points.
        width = std::max(width, kMenuLabelLeft + label + kMenuLabelEndRoom);
    }
    return width;
}

}  // namespace moss
