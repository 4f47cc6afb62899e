// Stand-in, replaced by the list view branch: a bare strip on the right edge with a close button.
#include <imgui.h>

#include "gui/layers.h"
#include "gui/mod.h"
#include "gui/views.h"

namespace moss {

void show_history_overlay(App& app, Frame& frame) {
    if (!app.history_open) {
        return;
    }
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(
        viewport->WorkPos.x + viewport->WorkSize.x - app.history_panel_width, viewport->WorkPos.y));
    ImGui::SetNextWindowSize(ImVec2(app.history_panel_width, viewport->WorkSize.y));
    ImGui::Begin(
        "##history_overlay", nullptr,
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    place_in_layer(frame, Layer::HistoryOverlay);
    if (ImGui::Button("Close")) {
        app.history_open = false;
    }
    ImGui::End();
}

}  // namespace moss
