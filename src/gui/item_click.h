// Clicks as the window defines them: a press and a release on the same item without a drag.
#pragma once

#include <imgui.h>

namespace moss {

// True in the frame in which `button` is released over the last item, having been pressed inside
// it, with the pointer never moved beyond the drag threshold in between. `IsItemClicked` fires on
// the press instead, and a button also fires after a drag. A primary click may also come from
// the keyboard while the item has the focus.
bool item_clicked(ImGuiMouseButton button = ImGuiMouseButton_Left);

// The last item was clicked from the keyboard (Space, or Enter) in this frame.
bool item_activated_from_keyboard();

// The same test for a rectangle that is not an item.
bool rect_clicked(ImVec2 min, ImVec2 max, ImGuiMouseButton button = ImGuiMouseButton_Left);

// A completed click of `button` anywhere in this frame (press and release without a drag).
bool click_completed(ImGuiMouseButton button = ImGuiMouseButton_Left);

}  // namespace moss
