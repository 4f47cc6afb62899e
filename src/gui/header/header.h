// The header row above a tab's view: breadcrumbs on the left; filters, the view switch, Rescan
// and History on the right. `show_header` (views.h) is its entry point; every request leaves as
// the frame's one HeaderAction.
#pragma once

#include <optional>

#include <imgui.h>

#include "gui/actions.h"
#include "gui/header/header_context.h"

namespace moss {

inline constexpr float kHeaderHeight = 44.0f;
// Space kept between the breadcrumbs and the controls right of them.
inline constexpr float kCrumbControlsGap = 8.0f;

// The row's content from `min`, `width` wide.
std::optional<HeaderAction> header_contents(HeaderContext& context, ImVec2 min, float width);

// The width of the right-hand controls: filters, view switch, Rescan and History; none without
// a named root.
float header_buttons_width(const HeaderContext& context);

// Those controls in reading order from `left`; nothing without a named root.
std::optional<HeaderAction> header_buttons(HeaderContext& context, float left, float middle);

}  // namespace moss
