#include <gtest/gtest.h>

#include <algorithm>

#include "gui/headless_support.h"
#include "gui/mod.h"
#include "gui/palette.h"
#include "gui/views.h"

namespace moss {
namespace {

// The whole page in a 1200 × 800 window, driven by the pointer: where a control is found by
// the pointing hand it shows, and what a click on it leaves in the welcome slot.
class WelcomePageFrames : public testing::HeadlessFrames {
  protected:
    void SetUp() override {
        HeadlessFrames::SetUp();
        app_ = std::make_unique<App>(loader());
        HistoryEntry entry;
        entry.id = "saved-1";
        entry.root_path = "/home/me/projects";
        entry.total_size = 1536;
        entries_.push_back(entry);
    }
    void TearDown() override {
        app_.reset();
        HeadlessFrames::TearDown();
    }

    std::optional<WelcomeAction> page_frame(ImVec2 mouse, bool down) {
        std::optional<WelcomeAction> slot;
        time_ += 0.5;  // past every card animation
        run_frame(time_, mouse, down,
                  [&](Frame& frame) { welcome_page(*app_, frame, slot, entries_); });
        return slot;
    }

    std::optional<WelcomeAction> click(ImVec2 at) {
        page_frame(at, false);
        page_frame(at, true);
        return page_frame(at, false);
    }

    // The first point on the line from `from` in steps of `step` where the pointer turns into
    // the pointing hand.
    std::optional<ImVec2> first_hand(ImVec2 from, ImVec2 step, int steps) {
        for (int i = 0; i < steps; ++i) {
            const ImVec2 at(from.x + step.x * i, from.y + step.y * i);
            page_frame(at, false);
            if (ImGui::GetMouseCursor() == ImGuiMouseCursor_Hand) {
                return at;
            }
        }
        return std::nullopt;
    }

    std::unique_ptr<App> app_;
    std::vector<HistoryEntry> entries_;
    double time_ = 1.0;
};

TEST_F(WelcomePageFrames, ButtonCardsAndRecentScanReportTheirRequests) {
    // The button lies on the page's middle line, the first hand there below the tagline.
    const auto button = first_hand(ImVec2(600, 200), ImVec2(0, 2), 200);
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(click(*button), WelcomeAction{WelcomeAction::OpenFolder{}});

    // The HDD card is right of the middle, above the button; the selected SSD card shows no hand.
    const auto hdd = first_hand(ImVec2(640, 200), ImVec2(0, 1), static_cast<int>(button->y) - 200);
    ASSERT_TRUE(hdd.has_value());
    EXPECT_EQ(click(*hdd), WelcomeAction{WelcomeAction::ModeSelected{DriveType::HDD}});
    EXPECT_EQ(app_->drive_mode, DriveType::HDD);
    EXPECT_TRUE(app_->drive_mode_manual);
    // Clicking the selected card again does nothing.
    EXPECT_EQ(click(*hdd), std::nullopt);

    const auto ssd = first_hand(ImVec2(520, hdd->y), ImVec2(1, 0), 90);
    ASSERT_TRUE(ssd.has_value());
    EXPECT_EQ(click(*ssd), WelcomeAction{WelcomeAction::ModeSelected{DriveType::SSD}});
    EXPECT_EQ(app_->drive_mode, DriveType::SSD);

    // After a pick, a mode against the detected drive waits for confirmation.
    app_->detected_drive = DriveType::SSD;
    EXPECT_EQ(click(*hdd), std::nullopt);
    EXPECT_EQ(app_->pending_drive_mode, DriveType::HDD);
    EXPECT_EQ(app_->drive_mode, DriveType::SSD);

    // The recent card below the zone.
    const auto card = first_hand(ImVec2(600, button->y + 40), ImVec2(0, 2), 200);
    ASSERT_TRUE(card.has_value());
    EXPECT_EQ(click(*card), WelcomeAction{WelcomeAction::LoadHistory{"saved-1"}});
}

// A 70-byte path of wide letters is shown whole by the byte rule, yet is wider than the card: its
// title keeps to the room left of the size. A name with a line break stays on one line.
TEST_F(WelcomePageFrames, RecentCardTitlesStayOnOneLineLeftOfTheSize) {
    entries_.clear();
    HistoryEntry wide;
    wide.id = "wide";
    wide.root_path = "/" + std::string(69, 'W');
    wide.total_size = 1536;
    HistoryEntry broken = wide;
    broken.id = "broken";
    broken.root_path = "/home/me/two\nlines";
    entries_ = {wide, broken};
    page_frame(ImVec2(-1, -1), false);
    const Palette palette = current_palette(app_->installed_palette);
    struct Line {
        float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
        void add(ImVec2 p) {
            min_x = std::min(min_x, p.x);
            max_x = std::max(max_x, p.x);
            min_y = std::min(min_y, p.y);
            max_y = std::max(max_y, p.y);
        }
    };
    // Sizes (right half, text_secondary) and titles (text) per card, by their height on the page.
    std::vector<Line> sizes;
    std::vector<Line> titles;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            if (!testing::glyph_vertex(v)) {
                continue;
            }
            const bool size = v.col == to_imgui(palette.text_secondary) && v.pos.x > 600;
            const bool title = v.col == to_imgui(palette.text) && v.pos.y > 400;
            if (!size && !title) {
                continue;
            }
            std::vector<Line>& lines = size ? sizes : titles;
            auto near = std::find_if(lines.begin(), lines.end(), [&](const Line& line) {
                return v.pos.y > line.min_y - 30 && v.pos.y < line.max_y + 30;
            });
            if (near == lines.end()) {
                lines.push_back(Line{});
                near = lines.end() - 1;
            }
            near->add(v.pos);
        }
    }
    ASSERT_EQ(sizes.size(), 2u);
    ASSERT_EQ(titles.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_LT(titles[i].max_x, sizes[i].min_x) << "card " << i;
        EXPECT_LT(titles[i].max_y - titles[i].min_y, 20) << "card " << i << ": one line";
    }
    // The wide title is cut, not merely hidden: it ends close to its room's end.
    EXPECT_GT(titles[0].max_x, sizes[0].min_x - 12 - 30);
}

}  // namespace
}  // namespace moss
