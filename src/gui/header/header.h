// The header row above a tab's view: breadcrumbs on the left; filters, the view switch, Rescan
// and History on the right. `show_header` (views.h) is its entry point; every request leaves as
// the frame's one HeaderAction.
#pragma once

#include <optional>

#include <imgui.h>

#include "gui/actions.h"
#include "gui/header/controls_row.h"
#include "gui/header/header_context.h"

namespace moss {

inline constexpr float kHeaderHeight = 44.0f;
// Space kept between the breadcrumbs and the controls right of them.
inline constexpr float kCrumbControlsGap = 8.0f;

// The row's content from `min`, `width` wide.
std::optional<HeaderAction> header_contents(HeaderContext& context, ImVec2 min, float width);

// Where the right-hand controls go in a row `row_width` wide from `row_left`: filters, view
// switch, Rescan and History; none without a named root.
ControlsRow header_controls_row(const HeaderContext& context, float row_left, float row_width);

// Those controls in reading order as `controls` places them; nothing without a named root.
std::optional<HeaderAction> header_buttons(HeaderContext& context, const ControlsRow& controls,
                                           float middle);

}  // namespace moss
