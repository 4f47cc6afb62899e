// The welcome page in the real window on the virtual display: the drop zone's place and border,
// files dragged over it, a dropped folder, and the recent scans after a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "screen/screen_support.h"
#include "screen/window_image_support.h"
#include "screen/xdnd_support.h"

namespace moss::screen {
namespace {

using std::chrono::seconds;

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
constexpr unsigned kBackground = 0x0F172A;  // bg of the dark set
constexpr unsigned kSurface = 0x1E293B;
constexpr unsigned kIdleBorder = 0x475569;
constexpr unsigned kDragBorder = 0x22D3EE;

// The drop zone's rectangle as found in a screenshot: the run of non-background pixels down
// the column x = 330, which crosses nothing but the zone below the tab strip.
struct ZoneRows {
    int top = 0;
    int bottom = 0;
};

std::optional<ZoneRows> find_zone(const WindowImage& image) {
    std::optional<ZoneRows> zone;
    for (int y = 60; y < image.height; ++y) {
        if (image.at(330, y) == kBackground) {
            if (zone) {
                break;
            }
            continue;
        }
        zone = zone ? ZoneRows{zone->top, y} : ZoneRows{y, y};
    }
    return zone;
}

// The rows of the recent-scan cards: 672 px wide and centred, from x 264 to 935, below the zone.
std::vector<int> card_rows(const WindowImage& image) {
    std::vector<int> rows;
    const auto zone = find_zone(image);
    for (int y = zone ? zone->bottom + 1 : kHeight; y < kHeight; ++y) {
        if (row_extent(image, y, kBackground) == std::make_pair(264, 935) &&
            image.at(300, y) == kSurface) {
            rows.push_back(y);
        }
    }
    return rows;
}

// The page has been drawn: the zone is there with its full height.
bool zone_drawn(const WindowImage& image) {
    const auto zone = find_zone(image);
    return zone && zone->bottom - zone->top + 1 == 292;
}

// The x positions of the top edge's pixels in the colour, between the cut corners.
std::set<int> top_edge_pixels(const WindowImage& image, int top, unsigned color) {
    std::set<int> xs;
    for (int x = 322; x < 878; ++x) {
        if (image.at(x, top) == color) {
            xs.insert(x);
        }
    }
    return xs;
}

class WelcomeOnScreen : public OnScreen {
  protected:
    // Starts the program and waits until its page shows the drop zone with the pointer away.
    std::unique_ptr<Program> start(std::vector<std::string> args = {}) {
        auto program = std::make_unique<Program>(home_, display_, std::move(args));
        window_ = find_window(program->pid()).value_or(0);
        EXPECT_NE(window_, 0u) << program->read_stderr();
        run("xdotool mousemove --window " + std::to_string(window_) + " 5 790");
        return program;
    }

    std::optional<WindowImage> grab() { return grab_window(window_, kWidth, kHeight); }

    // Polls screenshots until `check` holds for one; that one is kept in `last_`.
    template <class F>
    bool until_image(F check) {
        return eventually([&] {
            last_ = grab();
            return last_ && check(*last_);
        });
    }

    std::filesystem::path history_index() const { return history_index_file(home_); }

    void close(Program& program) {
        ASSERT_TRUE(request_close(window_));
        ASSERT_TRUE(program.wait_exit(seconds(20)).has_value());
    }

    unsigned long window_ = 0;
    std::optional<WindowImage> last_;
};

TEST_F(WelcomeOnScreen, FirstStartShowsTheZoneAloneWithAnIdleBorder) {
    auto program = start();
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(until_image([](const WindowImage& image) {
        return zone_drawn(image) && image.at(323, find_zone(image)->top) == kIdleBorder;
    }));
    const WindowImage& image = *last_;
    const ZoneRows zone = *find_zone(image);
    EXPECT_EQ(zone.bottom - zone.top + 1, 292);
    const int middle = (zone.top + zone.bottom) / 2;
    // Nothing else lies on the zone's middle row to the left and right of its content.
    EXPECT_EQ(image.at(311, middle), kBackground);
    EXPECT_NE(image.at(312, middle), kBackground);
    EXPECT_EQ(image.at(330, middle), kSurface);
    EXPECT_NE(image.at(887, middle), kBackground);
    EXPECT_EQ(image.at(888, middle), kBackground);
    // Idle dashes: 1 px, 6 on and 4 off from 8 px past the corner.
    EXPECT_EQ(image.at(323, zone.top + 1), kSurface);
    EXPECT_NE(image.at(328, zone.top), kIdleBorder);
    EXPECT_EQ(image.at(333, zone.top), kIdleBorder);
    // No history yet: nothing below the zone (its last row of corner smoothing aside).
    for (int y = zone.bottom + 2; y < kHeight; ++y) {
        ASSERT_FALSE(row_extent(image, y, kBackground).has_value()) << "row " << y;
    }
    close(*program);
}

TEST_F(WelcomeOnScreen, FilesDraggedOverTheWindowMoveTheDashesUntilTheyLeave) {
    auto program = start();
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(until_image(zone_drawn));
    const int top = find_zone(*last_)->top;

    XdndSource source;
    ASSERT_TRUE(source.connected());
    const auto info = window_info(window_);
    ASSERT_TRUE(info.has_value());
    // Far from the zone, near the window's bottom-left corner.
    source.enter(window_, info->x + 40, info->y + 760);

    // 2-px accent dashes of 8 px, and a pattern that moves between two screenshots.
    ASSERT_TRUE(until_image([&](const WindowImage& image) {
        const auto xs = top_edge_pixels(image, top, kDragBorder);
        return !xs.empty() && top_edge_pixels(image, top + 1, kDragBorder) == xs;
    })) << std::hex
        << last_->at(323, top) << " " << last_->at(323, top + 1) << " " << last_->at(323, top + 2)
        << " " << last_->at(330, top) << " " << last_->at(340, top) << " top " << std::dec << top;
    const std::set<int> first = top_edge_pixels(*last_, top, kDragBorder);
    EXPECT_TRUE(until_image([&](const WindowImage& image) {
        const auto xs = top_edge_pixels(image, top, kDragBorder);
        return !xs.empty() && xs != first;
    }));

    source.leave();
    EXPECT_TRUE(until_image([&](const WindowImage& image) {
        return top_edge_pixels(image, top, kDragBorder).empty() &&
               image.at(323, top) == kIdleBorder;
    }));
    close(*program);
}

TEST_F(WelcomeOnScreen, ADroppedFolderIsScanned) {
    testing::TempDir folder;
    folder.file("inner/a.bin", 4096);
    auto program = start();
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(until_image(zone_drawn));

    XdndSource source;
    ASSERT_TRUE(source.connected());
    const auto info = window_info(window_);
    ASSERT_TRUE(info.has_value());
    source.enter(window_, info->x + 600, info->y + 400);
    // A file manager names a folder with a trailing slash, and the toolkit passes it on.
    ASSERT_TRUE(source.drop(folder.text() + "/", seconds(20)));
    // The finished scan of the active tab is saved to the history under the folder's own path.
    const std::string saved_path = "\"root_path\": \"" + folder.text() + "\"";
    EXPECT_TRUE(eventually([&] {
        return testing::read_text(history_index()).find(saved_path) != std::string::npos;
    })) << testing::read_text(history_index());
    close(*program);
}

TEST_F(WelcomeOnScreen, AScanThenARestartShowsOneCardAndShowAllOpensThePanel) {
    testing::TempDir folder;
    folder.file("data.bin", 10000);
    {
        auto program = start({folder.text()});
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(eventually([&] {
            return testing::read_text(history_index()).find("root_path") != std::string::npos;
        }));
        close(*program);
    }
    auto program = start();
    ASSERT_NE(window_, 0u);
    // One 672-px card, centred: from x 264 to 935, below the zone and the section's header.
    ASSERT_TRUE(until_image([&](const WindowImage& image) { return !card_rows(image).empty(); }));
    const std::vector<int> rows = card_rows(*last_);
    // Rounded corners take a few rows off the 56 at the card's edges.
    EXPECT_GE(rows.size(), 44u);
    EXPECT_LE(rows.size(), 56u);
    EXPECT_EQ(rows.back() - rows.front() + 1, static_cast<int>(rows.size())) << "one card only";

    // "Show All" sits at the right end of the header row, 12 px above the card plus the row.
    const WindowImage before = *last_;
    const int link_y = rows.front() - 12 - 12 - 4;
    click_at(window_, 886, link_y);
    EXPECT_TRUE(until_image([&](const WindowImage& image) {
        int changed = 0;
        for (int y = 60; y < 700; y += 4) {
            for (int x = kWidth - 390; x < kWidth; x += 4) {
                changed += image.at(x, y) != before.at(x, y);
            }
        }
        return changed > 100;
    })) << "the history strip did not appear";
    close(*program);
}

}  // namespace
}  // namespace moss::screen

namespace moss::screen {
namespace {

// The history strip of a 1200-px window: its cards run from x 816 to 1183; the search box's
// middle line is at y 80.
constexpr int kStripCardX = 820;
constexpr unsigned kCardFill = 0x0F172A;  // cards of the dark set

// The top rows of the strip's cards, found down the column x = 820 (left of their icons and
// texts) below the search row.
std::vector<int> strip_card_tops(const WindowImage& image) {
    std::vector<int> tops;
    bool in_card = false;
    for (int y = 120; y < 740; ++y) {
        const bool card = image.at(kStripCardX, y) == kCardFill;
        if (card && !in_card) {
            tops.push_back(y);
        }
        in_card = card;
    }
    return tops;
}

TEST_F(WelcomeOnScreen, HistoryPanelSearchesClearsAndAsksBeforeDeleting) {
    testing::TempDir first;
    first.file("one.bin", 1000);
    testing::TempDir second;
    second.file("two.bin", 2000);
    for (const testing::TempDir* folder : {&first, &second}) {
        auto program = start({folder->text()});
        ASSERT_NE(window_, 0u);
        ASSERT_TRUE(eventually([&] {
            return testing::read_text(history_index()).find(folder->text()) != std::string::npos;
        }));
        close(*program);
    }
    auto program = start();
    ASSERT_NE(window_, 0u);
    ASSERT_TRUE(until_image([](const WindowImage& image) { return !card_rows(image).empty(); }));
    const std::string window = std::to_string(window_);
    // "Show All", at the right end of the row above the first card, opens the strip.
    click_at(window_, 886, card_rows(*last_).front() - 28);
    ASSERT_TRUE(
        until_image([](const WindowImage& image) { return strip_card_tops(image).size() == 2; }));
    // Both scans are from today: one group header above the first card, none between the two
    // (88-px cards 12 px apart, plus the toolkit's 4-px spacing after each of the two items).
    const std::vector<int> tops = strip_card_tops(*last_);
    EXPECT_EQ(tops[1] - tops[0], 108);

    click_at(window_, 900, 80);
    // The end of the second folder's own name, which the first one's path does not hold.
    const std::string name = second.path().filename().string();
    const std::string query = name.substr(name.size() - std::min<std::size_t>(6, name.size()));
    ASSERT_EQ(first.text().find(query), std::string::npos);
    run("xdotool type --delay 50 '" + query + "'");
    EXPECT_TRUE(until_image([](const WindowImage& image) {
        return strip_card_tops(image).size() == 1;
    })) << "the search did not narrow the list";
    // The clear icon at the box's right end restores every entry.
    click_at(window_, 1163, 80);
    EXPECT_TRUE(until_image([](const WindowImage& image) {
        return strip_card_tops(image).size() == 2;
    })) << "the clear icon did not restore the list";

    // A card's delete square, 26 px before its right end, asks for a confirmation over a
    // darkened window.
    const WindowImage before = *last_;
    const int middle = tops[0] + 44;
    run("xdotool mousemove --window " + window + " 1000 " + std::to_string(middle) + " sleep 0.3");
    click_at(window_, 1157, middle);
    EXPECT_TRUE(until_image([&](const WindowImage& image) {
        return image.at(100, 700) != before.at(100, 700) && strip_card_tops(image).size() != 2;
    })) << "no confirmation";
    EXPECT_EQ(testing::read_text(history_index()).find(second.text()) != std::string::npos, true);
    close(*program);
}

}  // namespace
}  // namespace moss::screen
