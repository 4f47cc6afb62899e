#include "gui/focus_mark.h"

#include <algorithm>

namespace moss {

std::optional<Rect> focus_mark_rect(Rect control, Rect clip) {
    // Also false for NaN edges.
    const bool seen = control.min_x < clip.max_x && clip.min_x < control.max_x &&
                      control.min_y < clip.max_y && clip.min_y < control.max_y;
    if (!seen) {
        return std::nullopt;
    }
    const float out = kFocusMarkGap + kFocusMarkThickness;
    const Rect mark{
        std::max(control.min_x - out, clip.min_x), std::max(control.min_y - out, clip.min_y),
        std::min(control.max_x + out, clip.max_x), std::min(control.max_y + out, clip.max_y)};
    // Two ring widths and a pixel of the control between them at the least.
    const float least = 2 * out + 1.0f;
    if (!(mark.width() >= least) || !(mark.height() >= least)) {
        return std::nullopt;
    }
    return mark;
}

}  // namespace moss
