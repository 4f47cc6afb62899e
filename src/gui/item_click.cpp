/*
 * Finds completed clicks from ImGui's IO state: a release in this frame with the largest drag
 * below the drag threshold. rect_clicked also requires that both the press position and the
 * current pointer lie in the rectangle. item_clicked applies this to the last item's rectangle and
 * lets keyboard activation count as a left click.
 */
#include "gui/item_click.h"

#include <imgui_internal.h>

namespace moss {
namespace {

bool contains(ImVec2 min, ImVec2 max, ImVec2 point) {
    // Edges are inclusive on all four sides.
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
}

}  // namespace

bool click_completed(ImGuiMouseButton button) {
    const ImGuiIO& io = ImGui::GetIO();
    if (!ImGui::IsMouseReleased(button)) {
        return false;
    }
    const float threshold = io.MouseDragThreshold;
    // Compared squared: a threshold of 6 accepts drags whose squared distance stays below 36.
    return io.MouseDragMaxDistanceSqr[button] < threshold * threshold;
}

bool rect_clicked(ImVec2 min, ImVec2 max, ImGuiMouseButton button) {
    const ImGuiIO& io = ImGui::GetIO();
    return click_completed(button) && contains(min, max, io.MouseClickedPos[button]) &&
           contains(min, max, io.MousePos);
}

bool item_activated_from_keyboard() {
    const ImGuiContext& g = *GImGui;
    return g.NavActivateId != 0 && g.NavActivateId == g.LastItemData.ID;
}

bool item_clicked(ImGuiMouseButton button) {
    if (button == ImGuiMouseButton_Left && item_activated_from_keyboard()) {
        return true;
    }
    return ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem) &&
           rect_clicked(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), button);
}

}  // namespace moss
