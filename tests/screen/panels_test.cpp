// The header's filters and the status bar's size options in the real window, driven with
// xdotool and read back from screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "screen/screen_support.h"
#include "screen/window_image_support.h"

namespace moss::screen {
namespace {

using std::chrono::seconds;

constexpr int kWidth = 1300;
constexpr int kHeight = 300;
constexpr int kHeaderMiddle = 67;
constexpr int kStatusMiddle = kHeight - 16;
// The "+" button's centre: from the right, 8 px margin, History 32, 4, Rescan 32, 8, the view
// switch 224, 8, then half of the 24-px button.
constexpr int kPlusX = kWidth - 8 - 32 - 4 - 32 - 8 - 224 - 8 - 12;

constexpr unsigned kAccent = 0x06B6D4;
constexpr unsigned kSurface = 0x1E293B;
constexpr unsigned kSlate = 0x64748B;

class PanelsOnScreen : public OnScreen {
  protected:
    void SetUp() override {
        OnScreen::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Along the top of the screen, apart from the other screen tests' windows.
        write_config(home_, stored_settings("Dark", 20, 0, kWidth, kHeight, false, false));
        data_.file("notes.txt", 5000);
        data_.file("inner/big.bin", 150000);
    }

    unsigned pixel(unsigned long window, int x, int y) {
        return window_pixel(window, x, y).value_or(0);
    }

    testing::TempDir data_;
};

TEST_F(PanelsOnScreen, SizeOptionsAndFilters) {
    Program program(home_, display_, {data_.path().string()});
    const auto found = find_window(program.pid());
    ASSERT_TRUE(found.has_value()) << program.read_stderr();
    const unsigned long window = *found;

    // After the scan the size-on-disk option is selected: its radio has a cyan centre, and the
    // file-size option to its left shows a slate ring.
    int disk_centre = -1;
    ASSERT_TRUE(eventually(
        [&] {
            disk_centre =
                find_in_row(window_row(window, kStatusMiddle, kWidth), kAccent, 300, kWidth);
            return disk_centre > 0;
        },
        seconds(10)));
    const std::vector<unsigned> before = window_row(window, kStatusMiddle, kWidth);
    // The other option's ring: slate on both sides of an empty 16-px circle, left of the selected
    // option (its text follows the ring, the separator stands 20 px before it).
    int file_ring = -1;
    for (int x = disk_centre - 170; x < disk_centre - 40 && file_ring < 0; ++x) {
        bool hollow = colors_near(before[x], kSlate) && colors_near(before[x + 15], kSlate);
        for (int i = 4; i <= 11; ++i) {
            hollow = hollow && before[x + i] == kSurface;
        }
        if (hollow) {
            file_ring = x;
        }
    }
    ASSERT_GT(file_ring, 0);
    EXPECT_EQ(find_in_row(before, kAccent, file_ring, file_ring + 16), -1);

    // Clicking the file-size option moves the selection there.
    click_at(window, file_ring + 7, kStatusMiddle);
    EXPECT_TRUE(eventually(
        [&] {
            const std::vector<unsigned> row = window_row(window, kStatusMiddle, kWidth);
            return find_in_row(row, kAccent, file_ring, file_ring + 16) > 0 &&
                   find_in_row(row, kAccent, disk_centre - 3, disk_centre + 3) == -1;
        },
        seconds(5)));
    // Clicking it again changes nothing.
    click_at(window, file_ring + 7, kStatusMiddle);
    EXPECT_FALSE(eventually(
        [&] {
            return find_in_row(window_row(window, kStatusMiddle, kWidth), kAccent, disk_centre - 3,
                               disk_centre + 3) > 0;
        },
        std::chrono::milliseconds(800)));

    // "+", then "+ Include": the editor opens in the accent colour where the "+" was.
    EXPECT_TRUE(colors_near(pixel(window, kPlusX + 8, kHeaderMiddle - 10), kSurface));
    click_at(window, kPlusX, kHeaderMiddle);
    click_at(window, kPlusX + 20, kHeaderMiddle + 22);
    EXPECT_TRUE(eventually([&] { return pixel(window, kPlusX + 8, kHeaderMiddle - 10) == kAccent; },
                           seconds(5)));
    // Typing needs no click; Enter turns the text into a chip left of the "+", which returns.
    run("xdotool type --delay 40 '*.txt'");
    run("xdotool key Return");
    EXPECT_TRUE(eventually(
        [&] {
            return pixel(window, kPlusX - 12 - 4 - 3, kHeaderMiddle - 10) == kAccent &&
                   colors_near(pixel(window, kPlusX + 8, kHeaderMiddle - 10), kSurface);
        },
        seconds(5)));
    // The view switch: "Sunburst", the middle segment, takes the accent fill from "Treemap".
    const int sunburst_x = kPlusX + 12 + 8 + 72 + 4 + 36;
    const int treemap_x = sunburst_x - 76;
    EXPECT_EQ(pixel(window, treemap_x - 30, kHeaderMiddle - 10), kAccent);
    click_at(window, sunburst_x, kHeaderMiddle);
    EXPECT_TRUE(eventually(
        [&] {
            return pixel(window, sunburst_x - 30, kHeaderMiddle - 10) == kAccent &&
                   colors_near(pixel(window, treemap_x - 30, kHeaderMiddle - 10), kSurface);
        },
        seconds(5)));
    // The chip's "×" removes it.
    click_at(window, kPlusX - 12 - 4 - 14, kHeaderMiddle);
    EXPECT_TRUE(eventually(
        [&] {
            return colors_near(pixel(window, kPlusX - 12 - 4 - 3, kHeaderMiddle - 10), kSurface);
        },
        seconds(5)));
}

// In the smallest window the header's controls take nearly all of its width: the path keeps to
// the room left of them, and a click on it leaves the filter menu beside it closed.
TEST_F(PanelsOnScreen, NarrowHeaderPathLeavesTheControlsAlone) {
    constexpr int kNarrow = 400;
    // The "+" button's left edge: the header ends 8 px in, then the controls (308 px) and the
    // 24-px button; the path may reach 8 px short of it.
    constexpr int kNarrowPlus = kNarrow - 8 - 308 - 24;
    write_config(home_, stored_settings("Dark", 20, 0, kNarrow, kHeight, false, false));
    Program program(home_, display_, {data_.path().string()});
    const auto found = find_window(program.pid());
    ASSERT_TRUE(found.has_value()) << program.read_stderr();
    const unsigned long window = *found;
    // The result is shown once "Treemap", the selected segment right of the "+", has its fill.
    ASSERT_TRUE(eventually(
        [&] { return pixel(window, kNarrowPlus + 24 + 8 + 6, kHeaderMiddle - 10) == kAccent; },
        seconds(10)));
    // The current folder's name, in the text colour, is drawn, and only left of the controls.
    const std::optional<WindowImage> shown = grab_window(window, kNarrow, kHeight);
    ASSERT_TRUE(shown.has_value());
    int path_right = -1;
    for (int y = kHeaderMiddle - 8; y <= kHeaderMiddle + 8; ++y) {
        for (int x = 0; x < kNarrow; ++x) {
            if (shown->at(x, y) == 0xF8FAFC) {
                path_right = std::max(path_right, x);
            }
        }
    }
    EXPECT_GT(path_right, 8);
    EXPECT_LT(path_right, kNarrowPlus - 8);
    // Below the "+" the treemap shows until the menu opens there.
    auto menu_area_changed = [&] {
        const std::optional<WindowImage> now = grab_window(window, kNarrow, kHeight);
        for (int y = 80; y < 150 && now; y += 2) {
            for (int x = kNarrowPlus - 20; x < kNarrowPlus + 160; x += 2) {
                if (now->at(x, y) != shown->at(x, y)) {
                    return true;
                }
            }
        }
        return false;
    };
    click_at(window, 20, kHeaderMiddle);
    EXPECT_FALSE(eventually(menu_area_changed, std::chrono::milliseconds(800)));
    click_at(window, kNarrowPlus + 12, kHeaderMiddle);
    EXPECT_TRUE(eventually(menu_area_changed, seconds(5)));
}

// The stretches of a pixel row in (nearly) one colour, left to right, as [first, last].
std::vector<std::pair<int, int>> runs_of(const std::vector<unsigned>& row, unsigned color) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
        if (!colors_near(row[x], color, 8)) {
            continue;
        }
        if (!runs.empty() && runs.back().second == x - 1) {
            runs.back().second = x;
        } else {
            runs.emplace_back(x, x);
        }
    }
    return runs;
}

// The smallest window with both filters set, in both themes: the chips are shortened and every
// control, from the include chip to History, lies inside the header row (8 px in from each side).
TEST_F(PanelsOnScreen, SmallestWindowWithBothFiltersKeepsTheControlsInside) {
    constexpr int kNarrow = 400;
    constexpr int kNarrowPlus = kNarrow - 8 - 308 - 24;
    constexpr unsigned kDanger = 0xF43F5E;
    const int chip_y = kHeaderMiddle - 10;
    struct Theme {
        const char* name;
        unsigned surface;
    };
    for (const Theme theme : {Theme{"Dark", kSurface}, Theme{"Light", 0xFFFFFF}}) {
        SCOPED_TRACE(theme.name);
        write_config(home_, stored_settings(theme.name, 20, 0, kNarrow, kHeight, false, false));
        Program program(home_, display_, {data_.path().string()});
        const auto found = find_window(program.pid());
        ASSERT_TRUE(found.has_value()) << program.read_stderr();
        const unsigned long window = *found;
        auto row = [&] { return window_row(window, chip_y, kNarrow); };
        ASSERT_TRUE(eventually([&] { return pixel(window, kNarrowPlus + 38, chip_y) == kAccent; },
                               seconds(10)));
        // "+", "+ Include", a long pattern and Enter: the include chip.
        click_at(window, kNarrowPlus + 12, kHeaderMiddle);
        click_at(window, kNarrowPlus + 20, kHeaderMiddle + 22);
        ASSERT_TRUE(eventually([&] { return runs_of(row(), kAccent).size() == 2; }, seconds(5)));
        run("xdotool type --delay 20 '*.a_rather_long_include_pattern'");
        run("xdotool key Return");
        // The "+" returns, 4 px right of the chip, 24 px wide; its menu now offers "− Exclude".
        std::vector<std::pair<int, int>> accent;
        ASSERT_TRUE(eventually(
            [&] {
                accent = runs_of(row(), kAccent);
                return accent.size() == 2 && accent[1].first - accent[0].second > 30;
            },
            seconds(5)));
        click_at(window, accent[0].second + 1 + 4 + 12, kHeaderMiddle);
        click_at(window, accent[0].second + 1 + 4 + 20, kHeaderMiddle + 22);
        ASSERT_TRUE(eventually([&] { return !runs_of(row(), kDanger).empty(); }, seconds(5)));
        run("xdotool type --delay 20 '*.another_long_exclude_pattern'");
        run("xdotool key Return");
        // Both chips and the selected segment, the "+" gone: include, exclude, "Treemap".
        std::vector<std::pair<int, int>> danger;
        ASSERT_TRUE(eventually(
            [&] {
                const std::vector<unsigned> now = row();
                accent = runs_of(now, kAccent);
                danger = runs_of(now, kDanger);
                return accent.size() == 2 && danger.size() == 1 &&
                       danger[0].first - accent[0].second < 8;
            },
            seconds(5)));
        const std::optional<WindowImage> shown = grab_window(window, kNarrow, kHeight);
        ASSERT_TRUE(shown.has_value());
        EXPECT_GE(accent[0].first, 8);
        EXPECT_LT(accent[0].second, danger[0].first);
        EXPECT_LT(danger[0].second, accent[1].first);
        // Each chip keeps at least its sign, "…" and "×": white text inside its fill. Strokes a
        // pixel wide fall between pixels and blend with the fill, which is nowhere near white.
        for (const auto& chip : {accent[0], danger[0]}) {
            EXPECT_GE(chip.second - chip.first, 45);
            int white = 0;
            for (int y = kHeaderMiddle - 6; y <= kHeaderMiddle + 6; ++y) {
                for (int x = chip.first; x <= chip.second; ++x) {
                    white += colors_near(shown->at(x, y), 0xFFFFFF, 96) ? 1 : 0;
                }
            }
            EXPECT_GT(white, 10);
        }
        // History, the last control, is drawn whole before the row's end: its icon lies between
        // the Rescan icon and the 8-px margin, and the margin holds only the strip's fill.
        int history_right = -1;
        for (int y = kHeaderMiddle - 9; y <= kHeaderMiddle + 9; ++y) {
            for (int x = kNarrow - 40; x < kNarrow; ++x) {
                if (!colors_near(shown->at(x, y), theme.surface, 16)) {
                    history_right = std::max(history_right, x);
                }
            }
        }
        EXPECT_GT(history_right, kNarrow - 8 - 32);
        EXPECT_LT(history_right, kNarrow - 8);
    }
}

}  // namespace
}  // namespace moss::screen
