// The real program's text fields driven with instant input, inside a folder with a way back: each
// rename starts with the whole name selected whatever the last one left, and the keys typed or
// pressed in a field (Escape closing the rename dialog, Backspace in the history search) never
// leave the folder on screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "screen/screen_support.h"
#include "screen/window_image_support.h"

namespace moss::screen {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1200, kHeight = 800;     // the default window
constexpr int kPyramidX = 1079, kHeaderY = 67;  // the header's view switch
// The list's first and second cards, and the context menu's rows opened from a card.
constexpr int kRowX = 400, kFirstRowY = 160, kSecondRowY = kFirstRowY + 90;
constexpr int kMenuTextX = kRowX + 60, kCopyRow = 18, kRenameRow = 90;
constexpr unsigned kFirstFolderColour = 0xEC4899, kSecondFolderColour = 0x06B6D4;
constexpr int kBarX = 100, kFirstBarY = 186;
// The rename field's row across the middle of the window, and its selection colour.
constexpr int kFieldTop = 370, kFieldBottom = 395;
constexpr unsigned kSelection = 0x06B6D4;
// The history search field.
constexpr int kSearchX = kWidth - 400 + 16 + 32 + 40, kSearchY = 12 + 32 + 12 + 18;

using FieldsOnScreen = OnScreen;

// How many pixels of the rename field's row show the selection colour: a name selected whole
// shows a wide band (over 600 for these names), a closed dialog none.
int selected_pixels(unsigned long window) {
    const auto image = grab_window(window, kWidth, kHeight);
    int count = 0;
    for (int y = kFieldTop; image && y <= kFieldBottom; ++y) {
        for (int x = 300; x < 900; ++x) {
            count += image->at(x, y) == kSelection;
        }
    }
    return count;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST_F(FieldsOnScreen, ARenameStartsAfreshAndKeysInFieldsStayInTheFolder) {
    const fs::path scan = home_.path() / "scan";
    const fs::path deep = scan / "deep";
    testing::write_text(deep / "alphafolder/a.bin", std::string(300000, 'a'));
    testing::write_text(deep / "betafolderlonger/b.bin", std::string(100000, 'b'));
    testing::write_text(scan / "top.bin", "x");

    Program program(home_, display_, {scan.string()});
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();
    ASSERT_TRUE(eventually([&] {
        click_at(*window, kPyramidX, kHeaderY);
        return window_pixel(*window, kBarX, kFirstBarY) == kFirstFolderColour;
    })) << program.read_stderr();
    // A click on "deep", the root's only folder, opens it: the way back is one step.
    click_at(*window, kRowX, kFirstRowY);
    ASSERT_TRUE(eventually([&] {
        return window_pixel(*window, kBarX, kFirstBarY + kSecondRowY - kFirstRowY) ==
               kSecondFolderColour;
    }));

    // The first rename: the whole name selected; then only its last two letters, and Escape.
    auto open_rename = [&](int row_y) {
        click_at(*window, kRowX, row_y, 3);
        EXPECT_TRUE(eventually([&] { return context_menu_shown_at(*window, kRowX, row_y); }));
        click_at(*window, kMenuTextX, row_y + kRenameRow);
        int wide = 0;
        EXPECT_TRUE(eventually([&] {
            wide = selected_pixels(*window);
            return wide > 600;
        })) << wide;
    };
    open_rename(kFirstRowY);
    ASSERT_TRUE(send_keys(*window, "End shift+Left shift+Left Escape"));
    ASSERT_TRUE(eventually([&] { return selected_pixels(*window) == 0; }));

    // The second, on the longer name of the second row, which exists only in "deep".
    open_rename(kSecondRowY);
    run("xdotool type --window " + std::to_string(*window) + " renamed2");
    ASSERT_TRUE(send_keys(*window, "Return"));
    EXPECT_TRUE(eventually([&] { return fs::exists(deep / "renamed2/b.bin"); }));
    EXPECT_EQ(names_in(deep), (std::set<std::string>{"alphafolder", "renamed2"}));

    // Backspace in the history search edits it; closed again, the list still shows "deep".
    ASSERT_TRUE(send_keys(*window, "ctrl+h"));
    // The strip's fill where the list shows the page's background.
    ASSERT_TRUE(eventually([&] { return window_pixel(*window, kWidth - 200, 600) == 0x1E293B; }));
    click_at(*window, kSearchX, kSearchY);
    run("xdotool type --window " + std::to_string(*window) + " qz");
    ASSERT_TRUE(send_keys(*window, "BackSpace ctrl+h"));
    click_at(*window, kRowX, kFirstRowY, 3);
    ASSERT_TRUE(eventually([&] { return context_menu_shown_at(*window, kRowX, kFirstRowY); }));
    click_at(*window, kMenuTextX, kFirstRowY + kCopyRow);
    const std::string alpha = (deep / "alphafolder").string();
    EXPECT_EQ(clipboard_text_once(alpha), alpha);
}

}  // namespace
}  // namespace moss::screen
