// The real program on the virtual display with files named in Greek, Romanian, Japanese and with a
// combining accent: in the list view and in the treemap each name is drawn with its own glyphs, so
// its pixels differ from those of the same name with U+FFFD in place of every character the
// interface's ranges lack (what the window drew before such names brought their glyphs).
#include <gtest/gtest.h>

#include <set>

#include "screen/screen_support.h"
#include "screen/window_image_support.h"

namespace moss::screen {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1200;
constexpr int kHeight = 800;
// The list's cards of the files, largest first, and where a name's two lines (name, path) lie.
constexpr int kFirstCardTop = 147, kCardPitch = 90, kCardHeight = 74;
constexpr int kFilesToggleX = 132, kFilesToggleY = 112;
constexpr int kViewTop = 95, kViewBottom = kHeight - 35;
// Toasts (up to three here) come and go in the lower right corner, below the labels of the cells
// there.
constexpr int kToastLeft = kWidth - 340, kToastTop = kHeight - 200;

struct NamedFile {
    const char* name;
    const char* as_replaced;  // U+FFFD for each character beyond the interface's ranges
    std::size_t size;
};

const NamedFile kFiles[] = {
    {"Ωμέγα", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 40000},
    {"știință", "\uFFFDtiin\uFFFD\u0103", 30000},
    {"日本語", "\uFFFD\uFFFD\uFFFD", 20000},
    {"e\u0301te", "e\uFFFDte", 10000},
    // Renamed in plain letters, which every build drew: shows that the scan again has been drawn.
    {"plain", "other", 8000},
};
constexpr int kFileCount = 5;

bool in_view(int x, int y) {
    return y >= kViewTop && y < kViewBottom && !(x >= kToastLeft && y >= kToastTop);
}

bool same_view(const WindowImage& a, const WindowImage& b) {
    for (int y = kViewTop; y < kViewBottom; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (in_view(x, y) && a.at(x, y) != b.at(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// The window once two grabs in a row show the same view (animations ended).
std::optional<WindowImage> settled(unsigned long window) {
    std::optional<WindowImage> last;
    std::optional<WindowImage> found;
    eventually([&] {
        std::optional<WindowImage> now = grab_window(window, kWidth, kHeight);
        if (now && last && same_view(*now, *last)) {
            found = std::move(now);
            return true;
        }
        last = std::move(now);
        return false;
    });
    return found;
}

bool differs_in(const WindowImage& a, const WindowImage& b, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (in_view(x, y) && a.at(x, y) != b.at(x, y)) {
                return true;
            }
        }
    }
    return false;
}

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where the two differ: 24-pixel blocks that differ, joined into groups when they touch.
std::vector<Box> difference_groups(const WindowImage& a, const WindowImage& b) {
    constexpr int kBlock = 24;
    std::set<std::pair<int, int>> blocks;
    for (int y = kViewTop; y < kViewBottom; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (in_view(x, y) && a.at(x, y) != b.at(x, y)) {
                blocks.emplace(x / kBlock, y / kBlock);
            }
        }
    }
    std::vector<Box> groups;
    while (!blocks.empty()) {
        const auto [x0, y0] = *blocks.begin();
        Box box{x0, y0, x0, y0};
        std::vector<std::pair<int, int>> open = {*blocks.begin()};
        blocks.erase(blocks.begin());
        while (!open.empty()) {
            const auto [bx, by] = open.back();
            open.pop_back();
            box = {std::min(box.left, bx), std::min(box.top, by), std::max(box.right, bx),
                   std::max(box.bottom, by)};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (blocks.erase({bx + dx, by + dy}) > 0) {
                        open.emplace_back(bx + dx, by + dy);
                    }
                }
            }
        }
        groups.push_back({box.left * kBlock, box.top * kBlock, (box.right + 1) * kBlock,
                          (box.bottom + 1) * kBlock});
    }
    return groups;
}

std::string describe(const std::vector<Box>& boxes) {
    std::string text;
    for (const Box& box : boxes) {
        text += " (" + std::to_string(box.left) + "," + std::to_string(box.top) + ")-(" +
                std::to_string(box.right) + "," + std::to_string(box.bottom) + ")";
    }
    return text;
}

using NamesOnScreen = OnScreen;

TEST_F(NamesOnScreen, NamesInOtherScriptsAreDrawnWithTheirOwnGlyphs) {
    write_config(home_, stored_settings("Dark", 0, 0, kWidth, kHeight, false, false));
    const fs::path scan = home_.path() / "scan";
    for (const NamedFile& file : kFiles) {
        testing::write_text(scan / file.name, std::string(file.size, 'x'));
    }
    Program program(home_, display_, {scan.string()});
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();
    const auto info = window_info(*window);
    ASSERT_TRUE(info && info->width == kWidth && info->height == kHeight);
    const int treemap_x = kWidth - 253;
    const int pyramid_x = kWidth - 101;
    constexpr int kSwitchY = 67;
    const auto park_pointer = [&] { move_pointer(*window, kWidth / 2, 22); };

    // The list of files, once it shows every card, then the treemap.
    click_at(*window, pyramid_x, kSwitchY);
    click_at(*window, kFilesToggleX, kFilesToggleY);
    park_pointer();
    const int last_card = kFirstCardTop + (kFileCount - 1) * kCardPitch;
    ASSERT_TRUE(eventually([&] {
        const auto now = grab_window(*window, kWidth, kHeight);
        return now && now->at(kWidth / 2, last_card + kCardHeight / 2) !=
                          now->at(kWidth / 2, last_card + kCardPitch + kCardHeight / 2);
    })) << program.read_stderr();
    const std::optional<WindowImage> named_list = settled(*window);
    click_at(*window, treemap_x, kSwitchY);
    park_pointer();
    const std::optional<WindowImage> named_treemap = settled(*window);
    ASSERT_TRUE(named_treemap && named_list);

    // The same files named as the window drew them before, scanned again in place; the last
    // card's plain name shows when the new scan is drawn.
    click_at(*window, pyramid_x, kSwitchY);
    for (const NamedFile& file : kFiles) {
        fs::rename(scan / file.name, scan / file.as_replaced);
    }
    send_keys(*window, "ctrl+r");
    park_pointer();
    ASSERT_TRUE(eventually([&] {
        const auto now = grab_window(*window, kWidth, kHeight);
        return now && differs_in(*now, *named_list, last_card, last_card + kCardHeight);
    }));
    const std::optional<WindowImage> replaced_list = settled(*window);
    click_at(*window, treemap_x, kSwitchY);
    park_pointer();
    const std::optional<WindowImage> replaced_treemap = settled(*window);
    ASSERT_TRUE(replaced_list && replaced_treemap);

    for (int card = 0; card < kFileCount; ++card) {
        const int top = kFirstCardTop + card * kCardPitch;
        EXPECT_TRUE(differs_in(*named_list, *replaced_list, top, top + kCardHeight))
            << kFiles[card].name << " in the list";
    }
    // One label a cell, each drawn differently.
    const std::vector<Box> groups = difference_groups(*named_treemap, *replaced_treemap);
    EXPECT_EQ(groups.size(), std::size_t{kFileCount}) << describe(groups);
}

}  // namespace
}  // namespace moss::screen
