// Small painting steps the panels share: text at a size, icons by name, the pointing hand.
#pragma once

#include <cstdint>
#include <string_view>

#include <imgui.h>

#include "gui/color.h"
#include "gui/frame.h"
#include "gui/icons.h"

namespace moss {

// The frame's face nearest to `size` px; the toolkit's own font when the frame has none.
ImFont* frame_font(const Frame& frame, float size, bool bold = false);

// One line of text with its top-left corner at `pos`.
void paint_text(ImDrawList* painter, const Frame& frame, float size, ImVec2 pos, Color32 color,
                std::string_view text);

// One line's size at `size` px.
ImVec2 text_size(const Frame& frame, float size, std::string_view text);

// A label laid out as a widget, at `size` px in `color`; it cannot be selected.
void text_label(const Frame& frame, float size, Color32 color, std::string_view text,
                bool bold = false);

// The icon in the square from `min`, `size` px wide, tinted white with `alpha`. False (and
// nothing painted) when it has no texture or the alpha is 0.
bool paint_icon(ImDrawList* painter, const Frame& frame, IconCache& icons, Icon icon,
                std::uint32_t size, Color32 tint, ImVec2 min, std::uint8_t alpha = 255);

// True when the icon can be drawn, so that a layout can leave out its space otherwise.
bool icon_available(const Frame& frame, IconCache& icons, Icon icon, std::uint32_t size,
                    Color32 tint);

// The pointing hand while the last item is hovered.
void hand_cursor_if_hovered();

}  // namespace moss
