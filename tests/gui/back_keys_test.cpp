// Escape and Backspace in whole frames of the application, inside a folder with a way back: a key
// that a text field, a dialog, the filter editor or a menu takes does not also go back; once
// nothing of the kind is open, the same key goes back.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "app_frames_support.h"
#include "gui/headless_context_support.h"

namespace moss {
namespace {

// The history search field in the strip's search row, the language button and the "+" filter
// button of a 1200-px window.
const ImVec2 kSearchField(1200 - 400 + 16 + 32 + 40, 12 + 32 + 12 + 18);
const ImVec2 kLanguageButton(1200 - 8 - 32 - 4 - 16, 22);
const ImVec2 kAddFilterButton(1200 - 8 - 32 - 4 - 32 - 8 - 224 - 8 - 12, 67);

enum class Taker {
    HistorySearch,
    RenameDialog,
    RenameFieldFirstFrame,  // the key comes in the frame the field is given the focus
    FilterEditor,
    LanguageMenu,
    FilterKindMenu,
    ContextMenu,
};

struct BackKeyCase {
    const char* name;
    Taker taker;
    Key key;
    // After the key nothing is left open that takes it, so it goes back when pressed again.
    bool then_goes_back;
};

class BackKeys : public testing::ScannedAppFrames,
                 public ::testing::WithParamInterface<BackKeyCase> {
  protected:
    void SetUp() override {
        ScannedAppFrames::SetUp();
        const Tree& tree = app_->active().tree;
        for (const NodeIndex child : tree.node(tree.root).children()) {
            if (tree.node(child).name() == "sub") {
                sub_ = child;
            }
        }
        ASSERT_NE(sub_, 0u);
        app_->active().navigate_to(sub_, now_);
        frame();
        ASSERT_EQ(current(), sub_);
    }

    // A press as the shell hands it over: in the frame's key list and held for the toolkit in
    // that one frame, released in the next.
    void key(Key key) {
        const int slot = testing::kFirstKeySlot + toolkit_key(key);
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[slot] = true;
        single_frame({KeyPress{key}});
        io.KeysDown[slot] = false;
        frame();
    }

    // Exactly one frame, without the frames it asks for.
    void single_frame(std::vector<KeyPress> keys = {}) {
        now_ += std::chrono::milliseconds(16);
        Frame next = frame_at(now_);
        next.key_presses = std::move(keys);
        run_frame(*app_, next);
    }

    static ImGuiKey toolkit_key(Key key) {
        return key == Key::Escape ? ImGuiKey_Escape : ImGuiKey_Backspace;
    }

    void click(ImVec2 at) {
        pointer(at, true);
        pointer(at, false);
    }

    int open_popups() const { return ImGui::GetCurrentContext()->OpenPopupStack.Size; }

    void open(Taker taker) {
        TabState& tab = app_->active();
        switch (taker) {
            case Taker::HistorySearch:
                frame({KeyPress{Key::H, true, false}});
                click(kSearchField);
                frame({}, "ab");
                ASSERT_EQ(app_->history_query, "ab");
                break;
            case Taker::RenameDialog:
                tab.rename = RenameState{sub_, "sub"};
                frame();
                break;
            case Taker::RenameFieldFirstFrame:
                tab.rename = RenameState{sub_, "sub"};
                single_frame();
                break;
            case Taker::FilterEditor:
                tab.filter_input = "";
                frame();
                frame({}, "ab");
                ASSERT_EQ(tab.filter_input, "ab");
                break;
            case Taker::LanguageMenu:
                click(kLanguageButton);
                frame();
                ASSERT_EQ(open_popups(), 1);
                break;
            case Taker::FilterKindMenu:
                click(kAddFilterButton);
                frame();
                ASSERT_EQ(open_popups(), 1);
                break;
            case Taker::ContextMenu:
                tab.menu_target = MenuTarget{sub_, Vec2{300, 300}};
                frame();
                break;
        }
    }

    // What the key did to the thing that took it.
    void expect_taken(Taker taker, Key key) {
        const TabState& tab = app_->active();
        switch (taker) {
            case Taker::HistorySearch:
                EXPECT_EQ(app_->history_query, key == Key::Backspace ? "a" : "");
                EXPECT_TRUE(app_->history_open);
                break;
            case Taker::RenameDialog:
            case Taker::RenameFieldFirstFrame:
                if (key == Key::Escape) {
                    EXPECT_FALSE(tab.rename);
                } else {
                    ASSERT_TRUE(tab.rename);
                }
                break;
            case Taker::FilterEditor:
                if (key == Key::Escape) {
                    EXPECT_FALSE(tab.filter_input);
                } else {
                    EXPECT_EQ(tab.filter_input, "a");
                }
                break;
            case Taker::LanguageMenu:
            case Taker::FilterKindMenu:
                EXPECT_EQ(open_popups(), 0);
                break;
            case Taker::ContextMenu:
                // Only a click closes it; the key does nothing else.
                EXPECT_TRUE(tab.menu_target);
                break;
        }
    }

    NodeIndex current() const { return app_->active().current_node; }

    NodeIndex sub_ = 0;
};

TEST_P(BackKeys, AKeyThatIsTakenDoesNotGoBack) {
    const BackKeyCase& c = GetParam();
    open(c.taker);
    key(c.key);
    expect_taken(c.taker, c.key);
    EXPECT_EQ(current(), sub_);
    if (c.then_goes_back) {
        key(c.key);
        EXPECT_EQ(current(), app_->active().tree.root);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Takers, BackKeys,
    ::testing::Values(
        BackKeyCase{"BackspaceInTheHistorySearch", Taker::HistorySearch, Key::Backspace, false},
        // Escape leaves the field; the strip stays, and takes no key.
        BackKeyCase{"EscapeInTheHistorySearch", Taker::HistorySearch, Key::Escape, true},
        BackKeyCase{"EscapeClosingTheRenameDialog", Taker::RenameDialog, Key::Escape, true},
        BackKeyCase{"BackspaceInTheRenameField", Taker::RenameDialog, Key::Backspace, false},
        BackKeyCase{"BackspaceAsTheRenameFieldGetsTheFocus", Taker::RenameFieldFirstFrame,
                    Key::Backspace, false},
        BackKeyCase{"EscapeClosingTheFilterEditor", Taker::FilterEditor, Key::Escape, true},
        BackKeyCase{"BackspaceInTheFilterEditor", Taker::FilterEditor, Key::Backspace, false},
        BackKeyCase{"EscapeClosingTheLanguageMenu", Taker::LanguageMenu, Key::Escape, true},
        BackKeyCase{"EscapeClosingTheFilterKindMenu", Taker::FilterKindMenu, Key::Escape, true},
        BackKeyCase{"EscapeWithTheContextMenuOpen", Taker::ContextMenu, Key::Escape, false},
        BackKeyCase{"BackspaceWithTheContextMenuOpen", Taker::ContextMenu, Key::Backspace, false}),
    [](const ::testing::TestParamInfo<BackKeyCase>& info) { return info.param.name; });

class FreeBackKeys : public BackKeys {};

// With nothing open, both keys go back, once each.
TEST_F(FreeBackKeys, EscapeAndBackspaceGoBack) {
    for (const Key k : {Key::Escape, Key::Backspace}) {
        ASSERT_EQ(current(), sub_);
        key(k);
        EXPECT_EQ(current(), app_->active().tree.root);
        app_->active().navigate_to(sub_, now_);
        frame();
    }
}

// A tooltip is no menu: with one shown over the view, the keys still go back.
TEST_F(FreeBackKeys, ATooltipTakesNoKey) {
    pointer(ImVec2(600, 400), false);
    frame();
    const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
    ASSERT_TRUE(tooltip != nullptr && tooltip->Active);
    key(Key::Backspace);
    EXPECT_EQ(current(), app_->active().tree.root);
}

}  // namespace
}  // namespace moss
