#include "gui/history_panel/history_panel.h"

#include <gtest/gtest.h>

#include "gui/headless_support.h"
#include "gui/history_panel/history_card.h"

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
        wall_now_ = WallTime(std::chrono::seconds(1710072000));  // 10.03.2024 12:00 UTC
        const std::int64_t ages[] = {0, 1, 4, 14};
        for (std::int64_t days : ages) {
            HistoryEntry entry;
            entry.id = "id-" + std::to_string(days);
            entry.root_path = "/data/" + std::to_string(days);
            entry.scan_time = wall_now_ - std::chrono::hours(24 * days);
            entries_.push_back(std::move(entry));
        }
    }

    std::vector<HistoryEntry> entries_;
};

TEST_F(HistoryPanelFrames, CardsLoadOrAskToDelete) {
    const std::vector<const HistoryEntry*> shown = matching_history_entries(entries_, "");
    // Well inside the first card, below its group header.
    std::optional<HistoryPanelAction> slot;
    auto draw = [&](Frame& f) {
        ImGui::SetCursorScreenPos(ImVec2(0, 0));
        slot.reset();
        history_panel_list(*app_, f, shown, slot);
    };
    pointer_at(100.0f, 60.0f);
    frame(draw);
    click(draw);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(*slot, HistoryPanelAction{HistoryPanelAction::Load{"id-0"}});

    // The card's top is where the hand appears; its delete square spans x 344 to 372 (a 368-px
    // card indented by 16) around the middle line.
    float card_top = -1.0f;
    for (float y = 0.0f; y < 200.0f; y += 1.0f) {
        pointer_at(100.0f, y);
        frame(draw);
        if (ImGui::GetMouseCursor() == ImGuiMouseCursor_Hand) {
            card_top = y;
            break;
        }
    }
    ASSERT_GE(card_top, 0.0f);
    pointer_at(358.0f, card_top + 44.0f);
    frame(draw);
    click(draw);
    ASSERT_TRUE(slot.has_value());
    EXPECT_EQ(*slot, HistoryPanelAction{HistoryPanelAction::RequestDelete{"id-0"}});
}

}  // namespace
}  // namespace moss
