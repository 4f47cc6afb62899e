#include "gui/layers.h"

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

#include "gui/frame.h"

namespace moss {

void place_in_layer(Frame& frame, Layer layer) {
    frame.layered_windows.push_back(
        {static_cast<std::uint8_t>(layer), ImGui::GetCurrentWindow()->ID});
}

void apply_layers(Frame& frame) {
    auto& windows = frame.layered_windows;
    std::stable_sort(
        windows.begin(), windows.end(),
        [](const LayeredWindow& a, const LayeredWindow& b) { return a.layer < b.layer; });
    for (const LayeredWindow& entry : windows) {
        if (ImGuiWindow* window = ImGui::FindWindowByID(entry.window_id)) {
            ImGui::BringWindowToDisplayFront(window);
        }
    }
    windows.clear();
}

}  // namespace moss
