#include "gui/window_changes.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace moss {

bool toolkit_windows_changed() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr) {
        return false;
    }
    for (const ImGuiWindow* window : context->Windows) {
        // The toolkit's implicit window begins every frame and is dropped again when unused.
        if (window->IsFallbackWindow) {
            continue;
        }
        if (window->Active != window->WasActive) {
            return true;
        }
    }
    return false;
}

}  // namespace moss
