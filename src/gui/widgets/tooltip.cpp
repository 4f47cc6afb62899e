#include "gui/widgets/tooltip.h"

#include <imgui_internal.h>

namespace moss {

bool begin_tooltip(const Frame& frame, std::optional<ImVec2> at) {
    if (frame.panels_covered) {
        return false;
    }
    if (at) {
        ImGui::SetNextWindowPos(*at);
    }
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImGuiStyle().WindowPadding);
    ImGui::BeginTooltip();
    ImGui::PopStyleVar();
    return true;
}

bool begin_pointer_tooltip(const Frame& frame) {
    // The toolkit places a tooltip by the focused control while the keyboard has taken the
    // pointer's hover away, and by the pointer otherwise; it decides as the tooltip begins.
    ImGuiContext& g = *GImGui;
    const bool keyboard_holds_hover = g.NavDisableMouseHover;
    g.NavDisableMouseHover = false;
    const bool open = begin_tooltip(frame);
    g.NavDisableMouseHover = keyboard_holds_hover;
    return open;
}

void end_tooltip() {
    ImGui::EndTooltip();
}

void text_tooltip(const Frame& frame, std::string_view text) {
    if (begin_tooltip(frame)) {
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        end_tooltip();
    }
}

}  // namespace moss
