/*
 * Maps a frame's key presses to shortcut effects through a fixed table. Each row is matched
 * against all presses, and its effect is folded into a single ShortcutEffects value. That value
 * starts from the context's active tab, so the tab-cycling rows and later tab-bar rows build on
 * what earlier rows set.
 */
#include "gui/shortcuts.h"

#include <algorithm>

namespace moss {
namespace {

enum class Effect {
    GoBack,
    NewTab,
    CloseTab,
    ToggleHistory,
    Rescan,
    SelectTab,
    NextTab,
    PreviousTab
};

struct ShortcutRow {
    Key key;
    bool ctrl;   // needs the command flag
    bool shift;  // needs the Shift flag
    Effect effect;
};

// In the order they are evaluated. A modifier a row does not name may be held or not.
constexpr ShortcutRow kRows[] = {
    {Key::Escape, false, false, Effect::GoBack},
    {Key::Backspace, false, false, Effect::GoBack},
    {Key::T, true, false, Effect::NewTab},
    {Key::W, true, false, Effect::CloseTab},
    {Key::H, true, false, Effect::ToggleHistory},
    {Key::R, true, false, Effect::Rescan},
    {Key::Digit1, true, false, Effect::SelectTab},
    {Key::Digit2, true, false, Effect::SelectTab},
    {Key::Digit3, true, false, Effect::SelectTab},
    {Key::Digit4, true, false, Effect::SelectTab},
    {Key::Digit5, true, false, Effect::SelectTab},
    {Key::Digit6, true, false, Effect::SelectTab},
    {Key::Digit7, true, false, Effect::SelectTab},
    {Key::Digit8, true, false, Effect::SelectTab},
    {Key::Digit9, true, false, Effect::SelectTab},
    {Key::RightBracket, true, true, Effect::NextTab},
    {Key::LeftBracket, true, true, Effect::PreviousTab},
};

// A row matches when any press has its key and holds at least the modifiers the row requires;
// extra modifiers are allowed, so Ctrl+Shift+T still opens a tab.
bool row_pressed(const std::vector<KeyPress>& keys, const ShortcutRow& row) {
    return std::any_of(keys.begin(), keys.end(), [&row](const KeyPress& press) {
        return press.key == row.key && (!row.ctrl || press.ctrl) && (!row.shift || press.shift);
    });
}

}  // namespace

ShortcutEffects read_shortcuts(const std::vector<KeyPress>& keys, const ShortcutContext& context) {
    ShortcutEffects effects;
    effects.active_tab = context.active_tab;
    // Clamped to 1 so that the modulo and count - 1 below stay defined with zero tabs.
    const std::size_t count = std::max<std::size_t>(context.tab_count, 1);
    for (const ShortcutRow& row : kRows) {
        if (!row_pressed(keys, row)) {
            continue;
        }
        switch (row.effect) {
            case Effect::GoBack:
                effects.go_back = !context.back_keys_taken;
                break;
            case Effect::NewTab:
                effects.tab_bar = TabBarAction{TabBarAction::NewTab{}};
                break;
            case Effect::CloseTab:
                // The tab is still the context's one here, because the cycling rows come later in
                // the table.
                effects.tab_bar = TabBarAction{TabBarAction::CloseTab{effects.active_tab}};
                break;
            case Effect::ToggleHistory:
                effects.toggle_history = !effects.toggle_history;
                break;
            case Effect::Rescan:
                effects.rescan = context.has_root_path;
                break;
            case Effect::SelectTab: {
                // Relies on the digit keys being consecutive in Key, so Digit1 to Digit9 give k =
                // 1 to 9; Digit3 selects index 2 only when at least three tabs exist.
                const auto k =
                    static_cast<std::size_t>(row.key) - static_cast<std::size_t>(Key::Digit1) + 1;
                if (context.tab_count >= k) {
                    effects.tab_bar = TabBarAction{TabBarAction::SelectTab{k - 1}};
                }
                break;
            }
            case Effect::NextTab:
                // Wraps around: with 3 tabs, tab 2 moves to tab 0.
                effects.active_tab = (effects.active_tab + 1) % count;
                break;
            case Effect::PreviousTab:
                // From tab 0 it goes to the last tab: with 3 tabs, 0 becomes 2.
                effects.active_tab = effects.active_tab == 0 ? count - 1 : effects.active_tab - 1;
                break;
        }
    }
    return effects;
}

}  // namespace moss
