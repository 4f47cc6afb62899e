#include "gui/key_takers.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "gui/dialog_state.h"
#include "gui/mod.h"

namespace moss {

bool text_field_takes_keys() {
    const ImGuiContext& g = *GImGui;
    // The toolkit keeps one edit state, for the field last edited: an active id that owns it is
    // a text field. `WantTextInput` would still report one in the frame after Escape left it.
    const bool editing = g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
    return editing || g.NavActivateInputId != 0;
}

bool toolkit_menu_open() {
    const ImGuiContext& g = *GImGui;
    if (g.OpenPopupStack.Size > 0) {
        return true;
    }
    // The toolkit closes a menu on Escape while it starts the frame, before the shortcuts are
    // read: a menu drawn in the last frame was open when the key came.
    for (const ImGuiWindow* window : g.Windows) {
        if ((window->Flags & ImGuiWindowFlags_Popup) != 0 && window->WasActive) {
            return true;
        }
    }
    return false;
}

bool back_keys_taken(const App& app) {
    const TabState& tab = app.active();
    return text_field_takes_keys() || dialog_shown(app) || tab.filter_input.has_value() ||
           tab.menu_target.has_value() || toolkit_menu_open();
}

}  // namespace moss
