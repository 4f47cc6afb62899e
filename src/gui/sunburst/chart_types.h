// Small shared vocabulary of the sunburst's pure code: the circle, points and the clock.
#pragma once

#include "gui/clock.h"
#include "gui/tab_records.h"

namespace moss {

inline constexpr float kPi = 3.1415927f;
// The whole circle as the layout and the hit test use it (2π in 32-bit floats).
inline constexpr float kFullCircle = 6.2831855f;

}  // namespace moss
