/*
 * Collects windows with a rank during the frame, then raises them in rank order and empties the
 * list, so the highest ranks end on top.
 */
#include "gui/layers.h"

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

#include "gui/frame.h"

namespace moss {

void place_in_layer(Frame& frame, Layer layer, InLayer place) {
    // Two ranks a layer, the windows beneath first.
    const int rank = static_cast<int>(layer) * 2 + static_cast<int>(place);
    frame.layered_windows.push_back(
        {static_cast<std::uint8_t>(rank), ImGui::GetCurrentWindow()->ID});
}

void apply_layers(Frame& frame) {
    auto& windows = frame.layered_windows;
    // Stable, so windows of equal rank are raised in the order they were placed.
    std::stable_sort(
        windows.begin(), windows.end(),
        [](const LayeredWindow& a, const LayeredWindow& b) { return a.rank < b.rank; });
    for (const LayeredWindow& entry : windows) {
        if (ImGuiWindow* window = ImGui::FindWindowByID(entry.window_id)) {
            ImGui::BringWindowToDisplayFront(window);
        }
    }
    windows.clear();
}

}  // namespace moss
