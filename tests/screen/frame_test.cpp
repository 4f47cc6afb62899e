// The real executable's frame: tab shortcuts change the strip, and a start folder is scanned,
// announced and saved to the history.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "screen/screen_support.h"

namespace moss::screen {
namespace {

using std::chrono::seconds;

class FrameOnScreen : public OnScreen {
  protected:
    // Placed apart from the other screen tests' windows.
    void place_window(int x, int y) {
        write_config(home_, stored_settings("Dark", x, y, 800, 500, false, false));
    }

    std::filesystem::path history_folder() const {
        return home_.path() / ".local/share/mossgrange/history";
    }

    // The history index once it holds a saved scan (what it holds after 20 s otherwise).
    std::string saved_index() const {
        std::string index;
        EXPECT_TRUE(eventually([&] {
            index = testing::read_text(history_folder() / "index.json");
            return index.find("\"total_size\"") != std::string::npos;
        })) << index;
        return index;
    }
};

TEST_F(FrameOnScreen, CtrlTAndCtrlWChangeTheTabStrip) {
    place_window(50, 560);
    Program program(home_, display_);
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();
    // Below the titles, where a second tab button lies whatever the font's width: the strip's
    // own colour, then the active tab's, then the strip's again.
    const auto second_tab = [&] { return window_pixel(*window, 250, 40).value_or(0); };
    unsigned seen = 0;
    EXPECT_TRUE(eventually([&] { return (seen = second_tab()) == 0x020617u; })) << std::hex << seen;
    ASSERT_TRUE(send_keys(*window, "ctrl+t"));
    EXPECT_TRUE(eventually([&] { return (seen = second_tab()) == 0x1E293Bu; })) << std::hex << seen;
    ASSERT_TRUE(send_keys(*window, "ctrl+w"));
    EXPECT_TRUE(eventually([&] { return (seen = second_tab()) == 0x020617u; })) << std::hex << seen;
}

TEST_F(FrameOnScreen, StartFolderIsScannedAnnouncedAndSaved) {
    place_window(900, 560);
    testing::TempDir data;
    data.file("one.bin", 1500);
    data.file("inner/two.bin", 2500);
    // Relative and slash-ended: the history still names the absolute folder.
    const std::string relative =
        std::filesystem::relative(data.path(), std::filesystem::current_path()).string() + "/";
    Program program(home_, display_, {relative});
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();

    const auto history = history_folder();
    const std::string index = saved_index();
    EXPECT_NE(index.find("\"root_path\": \"" + data.text() + "\""), std::string::npos) << index;
    EXPECT_NE(index.find("\"total_size\": 4000"), std::string::npos) << index;
    EXPECT_NE(index.find("\"file_count\": 2"), std::string::npos) << index;
    EXPECT_NE(index.find("\"dir_count\": 2"), std::string::npos) << index;
    // The console mode counts the same folder alike.
    const std::string console =
        run(std::string(MOSS_EXECUTABLE) + " --cli -f json '" + data.text() + "'");
    for (const char* key : {"\"total_size\": ", "\"file_count\": ", "\"dir_count\": "}) {
        ASSERT_TRUE(number_after(console, key).has_value()) << key << console;
        EXPECT_EQ(number_after(console, key), number_after(index, key)) << key << console;
    }
    std::size_t saved_scans = 0;
    for (const auto& entry : std::filesystem::directory_iterator(history)) {
        saved_scans += entry.path().extension() == ".bin" ? 1 : 0;
    }
    EXPECT_EQ(saved_scans, 1u);

    // The Success toast's band runs down the left of its card, which stands 16 px from the
    // window's right edge. Toasts live five seconds, so a rescan (Ctrl+R) brings a fresh one in
    // case the first has already gone by the time the window is found.
    const int band = 800 - 16 - 300 + 5;
    if (!window_column_has(*window, band, 200, 500 - 16, 0x10B981u)) {
        ASSERT_TRUE(send_keys(*window, "ctrl+r"));
        EXPECT_TRUE(
            eventually([&] { return window_column_has(*window, band, 200, 500 - 16, 0x10B981u); }));
    }

    ASSERT_TRUE(request_close(*window));
    const auto code = program.wait_exit(seconds(20));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(program.read_stderr(), "");
}

// After a symbolic link, ".." leads to the parent of the link's target: the window must scan and
// name the folder that the system, and so the console mode, reads there.
TEST_F(FrameOnScreen, ParentStepAfterALinkNamesTheFolderTheConsoleScans) {
    place_window(900, 60);
    testing::TempDir data;
    data.file("real/one.bin", 1000);
    data.file("real/sub/two.bin", 2000);
    data.file("home/other.bin", 500);
    std::filesystem::create_symlink(data.path() / "real" / "sub", data.path() / "home" / "link");
    const std::string given = data.text() + "/home/link/..";
    Program program(home_, display_, {given});
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();

    const std::string index = saved_index();
    const std::string real = (std::filesystem::canonical(data.path()) / "real").string();
    EXPECT_NE(index.find("\"root_path\": \"" + real + "\""), std::string::npos) << index;
    const std::string console =
        run(std::string(MOSS_EXECUTABLE) + " --cli -f json '" + given + "'");
    EXPECT_EQ(number_after(console, "\"total_size\": "), 3000) << console;
    for (const char* key : {"\"total_size\": ", "\"file_count\": ", "\"dir_count\": "}) {
        EXPECT_EQ(number_after(console, key), number_after(index, key)) << key << console;
    }

    ASSERT_TRUE(request_close(*window));
    const auto code = program.wait_exit(seconds(20));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
}

}  // namespace
}  // namespace moss::screen
