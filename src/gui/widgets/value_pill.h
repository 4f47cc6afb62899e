// The status bar's size option with its explanation, and the two-line tooltip body that the
// drive-mode cards share.
#pragma once

#include <string_view>

#include <imgui.h>

#include "gui/color.h"
#include "gui/fonts.h"
#include "gui/frame.h"
#include "gui/icons.h"

namespace moss {

// "{} {}" of label and value as a radio option at 12 px, with a hover tooltip of the title and
// body. True only in the frame it is clicked while not selected.
bool status_bar_value_pill(Frame& frame, IconCache& icons, std::string_view label,
                           std::string_view value, bool selected, ImGuiID id,
                           std::string_view tooltip_title, std::string_view tooltip_body,
                           Color32 text_secondary);

// The body of a tooltip: the first line in the tooltip's text colour, the second in slate grey,
// both 12 px, 2 px apart.
void two_line_tooltip(const FontSet& fonts, std::string_view first, std::string_view second);

// The toolkit's hover tooltip of the last item, holding `two_line_tooltip`.
void two_line_item_tooltip(Frame& frame, std::string_view first, std::string_view second);

}  // namespace moss
