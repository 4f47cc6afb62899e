// The hover tooltips of the window, every one opened here: each gets the toolkit's ordinary inner
// margin (the panels set theirs to zero, and a tooltip would take that over), and none opens
// while a dialog or the history overlay lies over the panels (the toolkit draws tooltips above
// every window, so one from beneath would cover them).
#pragma once

#include <optional>
#include <string_view>

#include <imgui.h>

#include "gui/frame.h"

namespace moss {

// Opens the toolkit's tooltip window, at `at` when given, else where the toolkit puts it. True
// when it opened; end_tooltip must then follow.
bool begin_tooltip(const Frame& frame, std::optional<ImVec2> at = std::nullopt);
// The same for what the pointer is over by a view's own hit test (a treemap cell): beside the
// pointer also while the view holds the keyboard focus, where the toolkit would put it by the
// focused control, the whole view, over the status bar.
bool begin_pointer_tooltip(const Frame& frame);
void end_tooltip();

// A tooltip of one line of text.
void text_tooltip(const Frame& frame, std::string_view text);

}  // namespace moss
