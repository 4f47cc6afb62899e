// Stand-in, replaced by the header branch: the root path, Rescan and History.
#include <imgui.h>

#include "gui/mod.h"
#include "gui/views.h"

namespace moss {

void show_header(App& app, Frame& frame, std::optional<HeaderAction>& slot) {
    (void)frame;
    slot.reset();
    const TabState& tab = app.active();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tab.root_path ? tab.root_path->string().c_str() : "");
    ImGui::SameLine();
    if (ImGui::Button("Rescan")) {
        slot = HeaderAction{HeaderAction::Rescan{}};
    }
    ImGui::SameLine();
    if (ImGui::Button("History")) {
        slot = HeaderAction{HeaderAction::ToggleHistory{}};
    }
}

}  // namespace moss
