// Stand-in, replaced by the welcome branch: Select Folder and one button per history entry.
#include <imgui.h>

#include "gui/mod.h"
#include "gui/views.h"

namespace moss {

void welcome_page(App& app, Frame& frame, std::optional<WelcomeAction>& slot,
                  const std::vector<HistoryEntry>& entries) {
    (void)app;
    (void)frame;
    if (ImGui::Button("Select Folder")) {
        slot = WelcomeAction{WelcomeAction::OpenFolder{}};
    }
    for (const HistoryEntry& entry : entries) {
        ImGui::PushID(entry.id.c_str());
        if (ImGui::Button(entry.root_path.string().c_str())) {
            slot = WelcomeAction{WelcomeAction::LoadHistory{entry.id}};
        }
        ImGui::PopID();
    }
}

}  // namespace moss
