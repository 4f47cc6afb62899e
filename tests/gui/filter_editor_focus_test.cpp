// The header's filter editor in whole frames of the application: each tab's editor holds only
// what was typed in that tab, and the editor takes the keys back after a click elsewhere but
// leaves them to a text field the user clicked.
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <chrono>
#include <string>

#include "app_frames_support.h"
#include "gui/headless_context_support.h"

namespace moss {
namespace {

class FilterEditorFocus : public testing::ScannedAppFrames {
  protected:
    void open_include_editor(TabState& tab) {
        tab.filter_input_kind = kIncludeFilterInput;
        tab.filter_input = "";
    }
};

TEST_F(FilterEditorFocus, EachTabKeepsItsOwnText) {
    app_->tabs.emplace_back(now_);
    app_->tabs[1].start_scan(data_.path(), now_, std::chrono::system_clock::now());
    ASSERT_TRUE(run_until_scans_end(*app_));
    open_include_editor(app_->tabs[0]);
    open_include_editor(app_->tabs[1]);
    app_->active_tab = 0;
    frame();
    frame({}, "aaa");
    ASSERT_EQ(app_->tabs[0].filter_input, "aaa");

    // Typed at once after the switch: never added to the first tab's text.
    frame({KeyPress{Key::Digit2, true, false}});
    ASSERT_EQ(app_->active_tab, 1u);
    frame({}, "x");
    frame({}, "b");
    EXPECT_EQ(app_->tabs[0].filter_input, "aaa");
    EXPECT_TRUE(app_->tabs[1].filter_input == "xb" || app_->tabs[1].filter_input == "b")
        << *app_->tabs[1].filter_input;
    const std::string second = *app_->tabs[1].filter_input;
    frame({KeyPress{Key::Enter}});
    EXPECT_EQ(app_->tabs[1].include_pattern, second);
    EXPECT_FALSE(app_->tabs[1].filter_input);

    frame({KeyPress{Key::Digit1, true, false}});
    frame();
    EXPECT_EQ(app_->tabs[0].filter_input, "aaa");
    frame({KeyPress{Key::Enter}});
    EXPECT_EQ(app_->tabs[0].include_pattern, "aaa");
    EXPECT_EQ(app_->tabs[1].include_pattern, second);
}

TEST_F(FilterEditorFocus, TypingWorksAgainAfterAClickOnTheView) {
    open_include_editor(app_->active());
    frame();
    frame({}, "*.t");
    // Twice a press and a release on the treemap, the next key right after each.
    for (const char* typed : {"x", "t"}) {
        pointer(ImVec2(600, 400), true);
        pointer(ImVec2(600, 400), false);
        frame({}, typed);
    }
    EXPECT_EQ(app_->active().filter_input, "*.txt");
    frame({KeyPress{Key::Enter}});
    EXPECT_EQ(app_->active().include_pattern, "*.txt");
    EXPECT_FALSE(app_->active().filter_input);
}

TEST_F(FilterEditorFocus, AClickedSearchFieldKeepsTheKeys) {
    open_include_editor(app_->active());
    frame();
    frame({}, "ab");
    frame({KeyPress{Key::H, true, false}});
    ASSERT_TRUE(app_->history_open);
    // The search field: 16 px in and 32 px past the search box's left edge, in the strip's
    // search row (12 + 32 + 12 px below the top, 36 px high).
    const ImVec2 search(1200 - 400 + 16 + 32 + 40, 12 + 32 + 12 + 18);
    pointer(search, true);
    pointer(search, false);
    frame({}, "q");
    frame({}, "r");
    EXPECT_EQ(app_->history_query, "qr");
    EXPECT_EQ(app_->active().filter_input, "ab");
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

class FilterEditorSwitch : public testing::ScannedAppFrames {
  protected:
    // The toolkit's key, held in one frame and released in the next.
    void tap(ImGuiKey key) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[testing::kFirstKeySlot + key] = true;
        frame();
        io.KeysDown[testing::kFirstKeySlot + key] = false;
        frame();
    }
};

// Away to another tab (whose own editor may be open too) and back: the first tab's editor still
// holds its text, and the caret where it was, with nothing selected.
TEST_F(FilterEditorSwitch, TextAndCaretSurviveATabSwitch) {
    for (const bool second_editor : {true, false}) {
        SCOPED_TRACE(second_editor);
        app_->tabs.erase(app_->tabs.begin() + 1, app_->tabs.end());
        app_->tabs.emplace_back(now_);
        app_->tabs[1].start_scan(data_.path(), now_, std::chrono::system_clock::now());
        ASSERT_TRUE(run_until_scans_end(*app_));
        app_->tabs[0].filter_input_kind = kIncludeFilterInput;
        app_->tabs[0].filter_input = "";
        if (second_editor) {
            app_->tabs[1].filter_input_kind = kExcludeFilterInput;
            app_->tabs[1].filter_input = "";
        }
        app_->active_tab = 0;
        frame();
        frame({}, "*.bin");
        ASSERT_EQ(app_->tabs[0].filter_input, "*.bin");
        // The caret two letters back.
        tap(ImGuiKey_LeftArrow);
        tap(ImGuiKey_LeftArrow);

        frame({KeyPress{Key::Digit2, true, false}});
        ASSERT_EQ(app_->active_tab, 1u);
        frame({}, second_editor ? "q" : nullptr);
        frame({KeyPress{Key::Digit1, true, false}});
        ASSERT_EQ(app_->active_tab, 0u);
        frame();
        frame({}, "x");
        EXPECT_EQ(app_->tabs[0].filter_input, "*.bxin");
        if (second_editor) {
            EXPECT_EQ(app_->tabs[1].filter_input, "q");
        }
        app_->tabs[0].filter_input.reset();
    }
}

}  // namespace
}  // namespace moss
