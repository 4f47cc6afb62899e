/*
 * Draws the history panel's title row. It starts with a 16-px indent and the bold title, aligned
 * so it shares a line with framed items. The close button is then pinned to the row's right end.
 * That button paints its hover fill and X icon itself and writes Close into the action slot when
 * clicked.
 */
#include "gui/history_panel/history_panel.h"
#include "gui/mod.h"
#include "gui/panel_paint.h"
#include "gui/widgets/painting.h"

namespace moss {

void history_panel_title(App& app, Frame& frame, std::optional<HistoryPanelAction>& slot) {
    const Palette palette = current_palette(app.installed_palette);
    const Translations& texts = current_translations(app.language);
    ImGui::Dummy(ImVec2(16.0f, 0.0f));
    ImGui::SameLine(0.0f, 0.0f);
    // Aligning to frame padding lowers the text to the framed row's baseline, so it lines up with
    // the 32-px button beside it.
    ImGui::AlignTextToFramePadding();
    colored_label(frame_fonts(frame), 16.0f, palette.text, texts.text(Slot::scan_history), true);
    // SameLine keeps the row's top as the cursor Y that the close button reads before it moves the
    // cursor.
    ImGui::SameLine();
    history_close_button(app, frame, slot);
}

void history_close_button(App& app, Frame& frame, std::optional<HistoryPanelAction>& slot) {
    const Palette palette = current_palette(app.installed_palette);
    constexpr float kSide = 32.0f;
    // This is the content region's right edge in window coordinates, the space SetCursorPosX uses.
    const float right = ImGui::GetWindowContentRegionMax().x;
    const float row_top = ImGui::GetCursorPosY();
    // Example: right 400 places the button at x 356, so its right edge sits 12 px in.
    ImGui::SetCursorPosX(right - 12.0f - kSide);
    // The row centres its items: the button straddles the title's middle line.
    ImGui::SetCursorPosY(row_top + (ImGui::GetFrameHeight() - kSide) / 2.0f);
    const bool clicked = ImGui::InvisibleButton("##history_close", ImVec2(kSide, kSide));
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImDrawList* painter = ImGui::GetWindowDrawList();
    if (hovered) {
        painter->AddRectFilled(min, max, to_imgui(palette.surface_raised), 6.0f);
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    // The icon is painted whether or not the button is hovered, only brighter on hover, centred on
    // the button's rect.
    paint_icon(painter, app.icon_textures, frame.pixels_per_point, Icon::X, 18,
               hovered ? palette.text : palette.text_secondary,
               ImVec2((min.x + max.x) / 2.0f, (min.y + max.y) / 2.0f));
    if (clicked) {
        slot = HistoryPanelAction{HistoryPanelAction::Close{}};
    }
}

}  // namespace moss
