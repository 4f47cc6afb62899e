/*
 * Reads the main viewport's work area in this frame and returns its top-left and bottom-right
 * corners, position plus size, as a Rect.
 */
#include "gui/window_area.h"

#include <imgui.h>

namespace moss {

Rect window_area() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    return Rect{viewport->WorkPos.x, viewport->WorkPos.y,
                viewport->WorkPos.x + viewport->WorkSize.x,
                viewport->WorkPos.y + viewport->WorkSize.y};
}

}  // namespace moss
