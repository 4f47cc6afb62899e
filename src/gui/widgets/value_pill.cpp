/*
 * Builds the status bar's size pill from the radio option and hangs a two-line explanation off it
 * as a hover tooltip. The item tooltip tests the hover of the last item, so it must follow the
 * radio option with no item between them. two_line_tooltip draws only the body and is also used
 * alone inside other tooltips.
 */
#include "gui/widgets/value_pill.h"

#include "gui/status_bar/status_texts.h"
#include "gui/widgets/painting.h"
#include "gui/widgets/radio_option.h"
#include "gui/widgets/tooltip.h"

namespace moss {

bool status_bar_value_pill(Frame& frame, IconCache& icons, std::string_view label,
                           std::string_view value, bool selected, ImGuiID id,
                           std::string_view tooltip_title, std::string_view tooltip_body,
                           Color32 text_secondary) {
    const bool clicked = radio_option(frame, icons, kValuePillLook, labelled_value(label, value),
                                      selected, id, text_secondary);
    two_line_item_tooltip(frame, tooltip_title, tooltip_body);
    return clicked;
}

void two_line_tooltip(const FontSet& fonts, std::string_view first, std::string_view second) {
    // Only the vertical spacing changes, to 2 px, which sets the gap between the two lines.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2.0f));
    ImGui::PushFont(font_at(fonts, 12.0f));
    ImGui::TextUnformatted(first.data(), first.data() + first.size());
    ImGui::PopFont();
    // colored_label pushes and pops its own font and colour.
    colored_label(fonts, 12.0f, Color32::hex(0x94A3B8), second);
    // Popped after both lines, so the 2-px spacing holds between them.
    ImGui::PopStyleVar();
}

void two_line_item_tooltip(Frame& frame, std::string_view first, std::string_view second) {
    if (ImGui::IsItemHovered() && begin_tooltip(frame)) {
        two_line_tooltip(frame_fonts(frame), first, second);
        repaint_if_appearing(frame);
        end_tooltip();
    }
}

}  // namespace moss
