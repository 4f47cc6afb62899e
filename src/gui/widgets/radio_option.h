// A radio-style option: a 16-px radio icon and a label, no frame. Hover and selection fade with
// short linear animations kept in the toolkit's per-id storage. The status bar's size pills and
// the welcome page's drive-mode cards are this option at two sizes.
#pragma once

#include <string_view>

#include <imgui.h>

#include "gui/color.h"
#include "gui/frame.h"
#include "gui/icons.h"

namespace moss {

struct RadioOptionLook {
    float font_size = 12.0f;
    // From the option's left edge to the label's left end; the option is label width + this.
    float label_offset = 20.0f;
    // The label's hover value is stepped only while the option is not selected (it then keeps
    // its value through a selection).
    bool label_hover_only_unselected = false;
};

inline constexpr RadioOptionLook kValuePillLook{12.0f, 20.0f, false};
inline constexpr RadioOptionLook kDriveCardLook{14.0f, 22.0f, true};

// Draws the option at the layout's cursor (label width + offset) × 16 px, sensing clicks and
// keyboard activation, and returns true when it was clicked while not selected. A selected label
// fades from `selected_from` (the palette's text_secondary) to cyan. Asks for repaints while a
// fade runs. The caller may attach a tooltip to it as the last item.
bool radio_option(Frame& frame, IconCache& icons, const RadioOptionLook& look,
                  std::string_view label, bool selected, ImGuiID id, Color32 selected_from);

}  // namespace moss
