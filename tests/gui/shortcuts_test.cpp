/*
 * Checks read_shortcuts against a table of cases. Each case feeds a sequence of key presses with a
 * context and compares the whole ShortcutEffects the presses add up to. The effects hold one
 * optional tab-bar action, so a later press replaces an earlier one, while the active tab moves as
 * each press is read.
 */
#include "gui/shortcuts.h"

#include <gtest/gtest.h>

namespace moss {
namespace {

// The two flags are Ctrl and Shift, in that order, as the case names below read them.
KeyPress plain(Key key) {
    return KeyPress{key, false, false};
}
KeyPress ctrl(Key key) {
    return KeyPress{key, true, false};
}
KeyPress ctrl_shift(Key key) {
    return KeyPress{key, true, true};
}

struct ShortcutCase {
    const char* name;
    std::vector<KeyPress> keys;
    ShortcutContext context;
    ShortcutEffects expected;
};

// Expected effects with everything but the active tab at its quiet default, so a case names only
// what it changes.
ShortcutEffects effects(std::size_t active, std::optional<TabBarAction> tab_bar = std::nullopt,
                        bool go_back = false, bool toggle_history = false, bool rescan = false) {
    ShortcutEffects e;
    e.active_tab = active;
    e.tab_bar = std::move(tab_bar);
    e.go_back = go_back;
    e.toggle_history = toggle_history;
    e.rescan = rescan;
    return e;
}

TEST(Shortcuts, RowsAsTheTableSays) {
    // Context fields, as the cases use them: tab count, active tab, whether a root path is set
    // (Ctrl+R needs it), and whether a field or dialog has the keyboard.
    const ShortcutContext one{1, 0, true, false};
    const ShortcutContext three_at_2{3, 2, true, false};
    const ShortcutContext three_at_0{3, 0, false, false};
    const ShortcutContext typing{3, 1, true, true};
    // For example, Ctrl+Shift+] at tab 2 of 3 wraps to (2 + 1) % 3 = 0 by moving the active tab
    // itself, while Ctrl+digit only asks the tab bar, leaving the active tab as it was. Ctrl+H
    // twice still reports one toggle, and while typing Escape and Backspace are held back even
    // with Ctrl.
    const std::vector<ShortcutCase> cases = {
        {"nothing", {}, one, effects(0)},
        {"Escape and Backspace go back once",
         {plain(Key::Escape), plain(Key::Backspace)},
         one,
         effects(0, std::nullopt, true)},
        {"Backspace with modifiers still goes back",
         {ctrl_shift(Key::Backspace)},
         one,
         effects(0, std::nullopt, true)},
        {"T without Ctrl is typing", {plain(Key::T)}, one, effects(0)},
        {"Ctrl+T then Ctrl+W: the later row wins",
         {ctrl(Key::T), ctrl(Key::W)},
         three_at_2,
         effects(2, TabBarAction{TabBarAction::CloseTab{2}})},
        {"Ctrl+1 and Ctrl+3 with three tabs select the third",
         {ctrl(Key::Digit1), ctrl(Key::Digit3)},
         three_at_0,
         effects(0, TabBarAction{TabBarAction::SelectTab{2}})},
        {"Ctrl+5 with three tabs does nothing", {ctrl(Key::Digit5)}, three_at_0, effects(0)},
        {"Ctrl+Shift+] wraps to the first tab",
         {ctrl_shift(Key::RightBracket)},
         three_at_2,
         effects(0)},
        {"Ctrl+Shift+[ wraps to the last tab",
         {ctrl_shift(Key::LeftBracket)},
         three_at_0,
         effects(2)},
        {"Ctrl+] without Shift does nothing", {ctrl(Key::RightBracket)}, three_at_2, effects(2)},
        {"Ctrl+Shift+] with one tab stays", {ctrl_shift(Key::RightBracket)}, one, effects(0)},
        {"Ctrl+W names the tab active before the brackets move it",
         {ctrl(Key::W), ctrl_shift(Key::RightBracket)},
         three_at_0,
         effects(1, TabBarAction{TabBarAction::CloseTab{0}})},
        {"Ctrl+R without a root path does nothing", {ctrl(Key::R)}, three_at_0, effects(0)},
        {"Ctrl+R rescans", {ctrl(Key::R)}, one, effects(0, std::nullopt, false, false, true)},
        {"Ctrl+H toggles the history",
         {ctrl(Key::H), ctrl(Key::H)},
         one,
         effects(0, std::nullopt, false, true)},
        {"Backspace taken by a field or a dialog stays",
         {plain(Key::Backspace)},
         typing,
         effects(1)},
        {"Escape taken by a field or a dialog stays",
         {plain(Key::Escape), ctrl(Key::Backspace)},
         typing,
         effects(1)},
        {"other shortcuts keep working while typing",
         {ctrl(Key::T)},
         typing,
         effects(1, TabBarAction{TabBarAction::NewTab{}})},
    };
    // Every case runs even after one fails, and its name labels the failure.
    for (const ShortcutCase& c : cases) {
        EXPECT_EQ(read_shortcuts(c.keys, c.context), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace moss
