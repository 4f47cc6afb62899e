#include "gui/window_changes.h"

#include <algorithm>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

namespace moss {
namespace {

bool under_pointer(const ImGuiContext& g, const ImGuiWindow& window) {
    const ImVec2 pointer = g.IO.MousePos;
    if (!ImGui::IsMousePosValid(&pointer) || (window.Flags & ImGuiWindowFlags_NoMouseInputs) != 0) {
        return false;
    }
    ImRect area = window.OuterRectClipped;
    area.Expand(g.WindowsHoverPadding);
    return area.Contains(pointer);
}

}  // namespace

bool toolkit_windows_unsettled(WindowSettling& settling) {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr) {
        return false;
    }
    const ImGuiContext& g = *context;
    bool unsettled = false;
    std::vector<unsigned> measuring;
    for (const ImGuiWindow* window : g.Windows) {
        // The toolkit's implicit window begins every frame and is dropped again when unused.
        if (window->IsFallbackWindow) {
            continue;
        }
        if (window->Active != window->WasActive) {
            unsettled = true;
        }
        if (!window->Active) {
            continue;
        }
        // Only a window measuring its size is held back this way; one clipped out of sight is
        // hidden by the other counter for as long as it stays so.
        if (window->HiddenFramesCannotSkipItems > 0) {
            measuring.push_back(window->ID);
            unsettled = true;
        } else if (!window->Hidden &&
                   std::find(settling.measured.begin(), settling.measured.end(), window->ID) !=
                       settling.measured.end() &&
                   under_pointer(g, *window)) {
            unsettled = true;
        }
    }
    const unsigned hovered = g.HoveredWindow != nullptr ? g.HoveredWindow->ID : 0;
    if (hovered != settling.hovered_window) {
        unsettled = true;
    }
    settling.hovered_window = hovered;
    settling.measured = std::move(measuring);
    return unsettled;
}

}  // namespace moss
