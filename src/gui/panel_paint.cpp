/*
 * Thin helpers over the toolkit's draw list and the icon cache: text is drawn in the frame's font
 * nearest the given size, and an icon counts as available when the cache yields a texture at the
 * frame's pixel scale.
 */
#include "gui/panel_paint.h"

#include "gui/widgets/painting.h"

namespace moss {

void paint_text(ImDrawList* painter, const Frame& frame, float size, ImVec2 pos, Color32 color,
                std::string_view text) {
    // Passing begin and end pointers lets a view that is not null-terminated be drawn.
    painter->AddText(font_at(frame_fonts(frame), size), size, pos, to_imgui(color), text.data(),
                     text.data() + text.size());
}

bool icon_available(const Frame& frame, IconCache& icons, Icon icon, std::uint32_t size,
                    Color32 tint) {
    return icon_texture(icons, frame.pixels_per_point, icon, size, tint) != nullptr;
}

}  // namespace moss
