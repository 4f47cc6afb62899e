#include "gui/panel_paint.h"

namespace moss {

ImFont* frame_font(const Frame& frame, float size, bool bold) {
    return frame.fonts != nullptr ? font_at(*frame.fonts, size, bold) : ImGui::GetFont();
}

void paint_text(ImDrawList* painter, const Frame& frame, float size, ImVec2 pos, Color32 color,
                std::string_view text) {
    painter->AddText(frame_font(frame, size), size, pos, to_imgui(color), text.data(),
                     text.data() + text.size());
}

ImVec2 text_size(const Frame& frame, float size, std::string_view text) {
    return frame_font(frame, size)
        ->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
}

void text_label(const Frame& frame, float size, Color32 color, std::string_view text, bool bold) {
    ImGui::PushFont(frame_font(frame, size, bold));
    ImGui::PushStyleColor(ImGuiCol_Text, to_imgui_vec4(color));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

bool paint_icon(ImDrawList* painter, const Frame& frame, IconCache& icons, Icon icon,
                std::uint32_t size, Color32 tint, ImVec2 min, std::uint8_t alpha) {
    if (alpha == 0) {
        return false;
    }
    const TextureHandle texture = icon_texture(icons, frame.pixels_per_point, icon, size, tint);
    if (!texture) {
        return false;
    }
    const float side = static_cast<float>(size);
    painter->AddImage(texture->id(), min, ImVec2(min.x + side, min.y + side), ImVec2(0, 0),
                      ImVec2(1, 1), IM_COL32(255, 255, 255, alpha));
    return true;
}

bool icon_available(const Frame& frame, IconCache& icons, Icon icon, std::uint32_t size,
                    Color32 tint) {
    return icon_texture(icons, frame.pixels_per_point, icon, size, tint) != nullptr;
}

void hand_cursor_if_hovered() {
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
}

}  // namespace moss
