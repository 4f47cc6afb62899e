#include "gui/widgets/tooltip.h"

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
