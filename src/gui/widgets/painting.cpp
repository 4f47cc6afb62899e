/*
 * Measures and paints one-line texts and icons for the panels through the toolkit's fonts and draw
 * lists. Fonts come from the frame through frame_fonts and are picked by size and weight with
 * font_at. Icons come from the icon cache as textures drawn whole, and are faded only through the
 * vertex tint. The tooltip helper and repaint_if_appearing ask the frame's repaint for another
 * frame at once when a window first appears.
 */
#include "gui/widgets/painting.h"

#include <algorithm>
#include <cfloat>

#include "gui/widgets/tooltip.h"

namespace moss {

const FontSet& frame_fonts(const Frame& frame) {
    // The pointer is dereferenced right after the assertion, so a frame without fonts must never
    // reach a panel.
    IM_ASSERT(frame.fonts != nullptr && "the shell sets Frame::fonts before drawing panels");
    return *frame.fonts;
}

float text_width(const FontSet& fonts, float size, std::string_view text, bool bold) {
    ImFont* font = font_at(fonts, size, bold);
    // A maximum width of FLT_MAX and a wrap width of 0 mean no wrapping; only the x extent of the
    // laid-out text is returned.
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

TextWidth measured_by(const ImFont* font, float size) {
    // The font pointer and size are captured by value, so the font must outlive the returned
    // TextWidth.
    return [font, size](std::string_view text) {
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    };
}

void add_clipped_text(ImDrawList* painter, const ImFont* font, float size, ImVec2 pos, ImU32 color,
                      std::string_view text, const ImVec4& clip) {
    if (text.empty()) {
        return;
    }
    painter->AddText(font, size, pos, color, text.data(), text.data() + text.size(), 0.0f, &clip);
}

void paint_text_left_middle(ImDrawList* painter, const FontSet& fonts, float size, ImVec2 left_mid,
                            Color32 color, std::string_view text, bool bold) {
    ImFont* font = font_at(fonts, size, bold);
    // The laid-out height is used, not the font size, so y moves up by half of it: a 14-px-high
    // line with its middle at y = 100 starts at 93.
    const float height =
        font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).y;
    painter->AddText(font, size, ImVec2(left_mid.x, left_mid.y - height / 2), to_imgui(color),
                     text.data(), text.data() + text.size());
}

void paint_icon(ImDrawList* painter, IconCache& icons, float pixels_per_point, Icon icon,
                std::uint32_t size, Color32 tint, ImVec2 centre, std::uint8_t alpha) {
    if (alpha == 0) {
        return;
    }
    TextureHandle texture = icon_texture(icons, pixels_per_point, icon, size, tint);
    if (!texture) {
        return;
    }
    // The square spans centre ± half: at size 16 the icon covers 8 px on each side of the centre.
    const float half = static_cast<float>(size) / 2;
    // A white tint keeps the texture's colours and scales only its alpha; UVs 0 to 1 draw the
    // whole texture.
    painter->AddImage(texture->id(), ImVec2(centre.x - half, centre.y - half),
                      ImVec2(centre.x + half, centre.y + half), ImVec2(0, 0), ImVec2(1, 1),
                      IM_COL32(255, 255, 255, alpha));
}

std::uint8_t alpha_of(float k) {
    // The cast truncates: k = 0.5 gives 127.5 and so 127, k = 1.2 gives 255, and a negative k
    // gives 0.
    return static_cast<std::uint8_t>(std::clamp(255.0f * k, 0.0f, 255.0f));
}

void repaint_if_appearing(Frame& frame) {
    if (ImGui::IsWindowAppearing()) {
        frame.repaint.request_now();
    }
}

void text_item_tooltip(Frame& frame, std::string_view text) {
    // IsItemHovered is tested first, so no tooltip window is begun for an item the pointer is not
    // over.
    if (ImGui::IsItemHovered() && begin_tooltip(frame)) {
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        // Called inside the tooltip window, so it is the tooltip's own first appearance that asks
        // for the next frame.
        repaint_if_appearing(frame);
        end_tooltip();
    }
}

void colored_label(const FontSet& fonts, float size, Color32 color, std::string_view text,
                   bool bold) {
    ImGui::PushFont(font_at(fonts, size, bold));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(color));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    // Pops run in the reverse order of the pushes.
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

}  // namespace moss
