#include "gui/history_panel/history_panel.h"

#include <gtest/gtest.h>

#include "gui/headless_support.h"
#include "gui/history_panel/history_card.h"
#include "gui/mod.h"

namespace moss {
namespace {

TEST(HistoryCardClick, DeleteSquareEdgesCountAndKeyboardDoesNothing) {
    const PanelBox square = history_delete_square(400.0f, 100.0f);
    EXPECT_EQ(square.min_x, 360.0f);
    EXPECT_EQ(square.max_x, 388.0f);
    EXPECT_EQ(square.min_y, 86.0f);
    EXPECT_EQ(square.max_y, 114.0f);
    struct Case {
        std::optional<PointerPosition> at;
        bool over_while_painting;
        HistoryCardClick click;
    };
    const Case cases[] = {
        {PointerPosition{360.0f, 86.0f}, false, HistoryCardClick::Delete},
        {PointerPosition{388.0f, 114.0f}, false, HistoryCardClick::Delete},
        {PointerPosition{359.9f, 100.0f}, false, HistoryCardClick::Load},
        {PointerPosition{374.0f, 114.1f}, false, HistoryCardClick::Load},
        {PointerPosition{20.0f, 100.0f}, true, HistoryCardClick::Delete},
        {std::nullopt, false, HistoryCardClick::None},
        {std::nullopt, true, HistoryCardClick::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(history_card_click(c.at, c.over_while_painting, square), c.click);
    }
}

class HistoryPanelFrames : public testing::HeadlessFrames {
  protected:
    void SetUp() override {
        HeadlessFrames::SetUp();
        app_ = std::make_unique<App>(loader());
        const std::int64_t ages[] = {0, 1, 4, 14};
        for (std::int64_t days : ages) {
            HistoryEntry entry;
            entry.id = "id-" + std::to_string(days);
            entry.root_path = "/data/" + std::to_string(days);
            entry.scan_time = kNow - std::chrono::hours(24 * days);
            entries_.push_back(std::move(entry));
        }
    }
    void TearDown() override {
        app_.reset();
        HeadlessFrames::TearDown();
    }

    // One frame of the list at the window's top-left corner with the pointer at `mouse`.
    std::optional<HistoryPanelAction> list_frame(ImVec2 mouse, bool down) {
        std::optional<HistoryPanelAction> slot;
        const std::vector<const HistoryEntry*> shown = matching_history_entries(entries_, "");
        time_ += 0.05;
        run_frame(time_, mouse, down, [&](Frame& frame) {
            frame.wall_now = kNow;
            ImGui::SetCursorScreenPos(ImVec2(0, 0));
            history_panel_list(*app_, frame, shown, std::nullopt, slot);
        });
        return slot;
    }

    std::optional<HistoryPanelAction> click_at(ImVec2 mouse) {
        list_frame(mouse, false);
        list_frame(mouse, true);
        return list_frame(mouse, false);
    }

    static constexpr WallTime kNow = WallTime(std::chrono::seconds(1710072000));
    std::unique_ptr<App> app_;
    std::vector<HistoryEntry> entries_;
    double time_ = 1.0;
};

TEST_F(HistoryPanelFrames, CardsLoadOrAskToDelete) {
    // The first card's top is where the pointer first turns into a hand.
    float card_top = -1.0f;
    for (float y = 0.0f; y < 200.0f && card_top < 0.0f; y += 1.0f) {
        list_frame(ImVec2(100.0f, y), false);
        if (ImGui::GetMouseCursor() == ImGuiMouseCursor_Hand) {
            card_top = y;
        }
    }
    ASSERT_GE(card_top, 0.0f);
    EXPECT_EQ(click_at(ImVec2(100.0f, card_top + 44.0f)),
              HistoryPanelAction{HistoryPanelAction::Load{"id-0"}});
    // The delete square of a 368-px card indented by 16 from the list's left edge (inside the
    // window's padding) runs from 40 to 12 px before the card's right edge.
    const float square_left = ImGui::GetStyle().WindowPadding.x + 16.0f + 368.0f - 40.0f;
    EXPECT_EQ(click_at(ImVec2(square_left + 14.0f, card_top + 44.0f)),
              HistoryPanelAction{HistoryPanelAction::RequestDelete{"id-0"}});
    EXPECT_EQ(click_at(ImVec2(square_left, card_top + 44.0f)),
              HistoryPanelAction{HistoryPanelAction::RequestDelete{"id-0"}});
    EXPECT_EQ(click_at(ImVec2(square_left - 1.0f, card_top + 44.0f)),
              HistoryPanelAction{HistoryPanelAction::Load{"id-0"}});
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

class SearchBoxFrames : public testing::HeadlessFrames {
  protected:
    void SetUp() override {
        HeadlessFrames::SetUp();
        app_ = std::make_unique<App>(loader());
        // The toolkit of this version reads keys through a map into KeysDown.
        ImGui::GetIO().KeyMap[ImGuiKey_Backspace] = kBackspace;
    }
    void TearDown() override {
        app_.reset();
        HeadlessFrames::TearDown();
    }

    void box_frame(ImVec2 mouse, bool down) {
        time_ += 0.05;
        run_frame(time_, mouse, down, [&](Frame& frame) {
            ImGui::SetCursorScreenPos(ImVec2(0, 0));
            const Palette palette = Palette::for_theme(true);
            history_search_box(frame, app_->icon_textures, translations_for(Language::English),
                               ImVec2(368.0f, 36.0f),
                               SearchBoxColors{palette.bg, palette.text, palette.text_muted,
                                               palette.border, palette.accent},
                               query_);
        });
    }

    void click(ImVec2 at) {
        box_frame(at, false);
        box_frame(at, true);
        box_frame(at, false);
    }

    static constexpr int kBackspace = 8;
    std::unique_ptr<App> app_;
    std::string query_;
    double time_ = 1.0;
};

TEST_F(SearchBoxFrames, TypingAndBackspaceEditTheFieldAndTheClearIconEmptiesIt) {
    // Drawn from the window's corner: the box starts 16 px in; its field 32 px further.
    const float left = 16.0f;
    const float middle = 18.0f;
    click(ImVec2(left + 80.0f, middle));
    ImGui::GetIO().AddInputCharactersUTF8("users");
    box_frame(ImVec2(left + 80.0f, middle), false);
    EXPECT_EQ(query_, "users");

    // Backspace goes to the field, which holds the keyboard: the shortcuts see text input.
    ImGui::GetIO().KeysDown[kBackspace] = true;
    box_frame(ImVec2(left + 80.0f, middle), false);
    ImGui::GetIO().KeysDown[kBackspace] = false;
    box_frame(ImVec2(left + 80.0f, middle), false);
    EXPECT_EQ(query_, "user");
    EXPECT_TRUE(ImGui::GetIO().WantTextInput);

    // The clear icon, 20 px before the box's right end, on its middle line.
    click(ImVec2(left + 368.0f - 20.0f, middle));
    EXPECT_EQ(query_, "");
}

}  // namespace
}  // namespace moss
