// Painting steps of the welcome page and the history panel beside the shared widget helpers.
#pragma once

#include <cstdint>
#include <string_view>

#include <imgui.h>

#include "gui/color.h"
#include "gui/frame.h"
#include "gui/icons.h"

namespace moss {

// One line of text with its top-left corner at `pos`, in the frame's face nearest to `size` px.
void paint_text(ImDrawList* painter, const Frame& frame, float size, ImVec2 pos, Color32 color,
                std::string_view text);

// True when the icon can be drawn, so that a layout can leave out its space otherwise.
bool icon_available(const Frame& frame, IconCache& icons, Icon icon, std::uint32_t size,
                    Color32 tint);

}  // namespace moss
