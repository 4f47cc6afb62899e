// The keyboard shortcuts, read from a frame's key presses before any panel is drawn. Pure: the
// frame update carries the effects out.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "gui/actions.h"
#include "gui/frame.h"

namespace moss {

// What the shortcuts look at besides the keys.
struct ShortcutContext {
    std::size_t tab_count = 1;
    std::size_t active_tab = 0;
    bool has_root_path = false;  // of the active tab
    // A text field, a dialog, the filter editor or a menu takes Escape and Backspace: they do
    // not also go back.
    bool back_keys_taken = false;
};

struct ShortcutEffects {
    bool go_back = false;  // in the tab that was active when the frame began
    bool toggle_history = false;
    bool rescan = false;                  // of the tab that was active when the frame began
    std::size_t active_tab = 0;           // after Ctrl+Shift+] and Ctrl+Shift+[
    std::optional<TabBarAction> tab_bar;  // carried out after the tab strip

    bool operator==(const ShortcutEffects&) const = default;
};

// Evaluates the shortcut rows top to bottom; a later row that sets the tab bar action replaces
// an earlier one. Going back is left to the caller's check of the back stack.
ShortcutEffects read_shortcuts(const std::vector<KeyPress>& keys, const ShortcutContext& context);

}  // namespace moss
