// Where the keyboard focus is shown: one mark for every control that takes the focus, a ring
// around the control with a thin line of the panel's background between the two, so that it
// stands out on any fill (a chip's accent, a white field, the dark panels).
#pragma once

#include <optional>

#include "gui/tab_records.h"

namespace moss {

inline constexpr float kFocusMarkGap = 1.0f;  // the background line, between control and ring
inline constexpr float kFocusMarkThickness = 2.0f;
inline constexpr float kFocusMarkRounding = 4.0f;

// The mark's outer edge around `control`, kept whole inside `clip`, the part of its area that is
// seen: where the area leaves no room around the control (a tab in its strip, a row cut by the
// list's edge), the ring runs along the area's edge, over the control. None when no part of the
// control is seen, or when the seen part is too small to hold a ring.
std::optional<Rect> focus_mark_rect(Rect control, Rect clip);

}  // namespace moss
