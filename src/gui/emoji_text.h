// Texts that start with a folder or file emoji: the toolkit cannot draw characters above U+FFFF,
// so the matching icon is drawn in the emoji's place.
#pragma once

#include <optional>
#include <string_view>

#include <imgui.h>

#include "gui/color.h"
#include "gui/icons.h"

namespace moss {

struct LeadingIcon {
    std::optional<Icon> icon;  // Folder for 📁, File for 📄, none otherwise
    std::string_view rest;     // the text after the emoji (and its variation selector)
};

LeadingIcon split_leading_emoji(std::string_view text);

// Width and height of the text as `draw_text_with_icon` draws it on one line.
ImVec2 text_with_icon_size(ImFont* font, float size, std::string_view text);

// Draws the text at `pos` (top left); a leading emoji becomes its icon, a square of the text
// size tinted with the text colour.
void draw_text_with_icon(ImDrawList* painter, ImVec2 pos, ImFont* font, float size, Color32 color,
                         std::string_view text, IconCache& icons, float pixels_per_point);

}  // namespace moss
