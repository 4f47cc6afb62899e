// The real program on the virtual display: the folder given as argument in the list view, a
// row's context menu moving a folder to the user's trash, and Copy Path read back from the
// clipboard by a window of the test's own.
#include <gtest/gtest.h>

#include "screen/screen_support.h"

namespace moss::screen {
namespace {

namespace fs = std::filesystem;

// Where the default 1200 × 800 window puts things.
constexpr int kPyramidX = 1079, kPyramidY = 67;  // the header's view switch
constexpr int kRowX = 400, kRowY = 160;          // inside the first card
constexpr int kMenuTextX = kRowX + 60;
constexpr int kCopyRowY = kRowY + 18;
constexpr int kDeleteRowY = kRowY + 120;
constexpr unsigned kFirstFolderColour = 0xEC4899;

using ListActionsOnScreen = OnScreen;

TEST_F(ListActionsOnScreen, DeleteMovesARowToTheTrashAndCopyPathReachesTheClipboard) {
    const fs::path scan = home_.path() / "scan";
    testing::write_text(scan / "alpha/a.bin", std::string(300000, 'a'));
    testing::write_text(scan / "beta/b.bin", std::string(100000, 'b'));

    Program program(home_, display_, {scan.string()});
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();

    // The list view, largest folder first in the first folder colour.
    ASSERT_TRUE(eventually([&] {
        click_at(*window, kPyramidX, kPyramidY);
        return window_pixel(*window, 100, 186) == kFirstFolderColour;
    })) << program.read_stderr();

    // Each choice is made once the menu shows, as a person would.
    click_at(*window, kRowX, kRowY, 3);
    ASSERT_TRUE(eventually([&] { return context_menu_shown_at(*window, kRowX, kRowY); }));
    click_at(*window, kMenuTextX, kDeleteRowY);
    const fs::path trashed = home_.path() / ".local/share/Trash/files/alpha";
    EXPECT_TRUE(eventually([&] { return fs::exists(trashed / "a.bin"); }));
    EXPECT_FALSE(fs::exists(scan / "alpha"));

    // Beta is now the first row.
    click_at(*window, kRowX, kRowY, 3);
    ASSERT_TRUE(eventually([&] { return context_menu_shown_at(*window, kRowX, kRowY); }));
    click_at(*window, kMenuTextX, kCopyRowY);
    const std::string beta = (scan / "beta").string();
    EXPECT_EQ(clipboard_text_once(beta), beta);
}

}  // namespace
}  // namespace moss::screen
