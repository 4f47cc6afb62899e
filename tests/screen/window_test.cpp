// The real executable on the virtual display: title, geometry, size hints, icon and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "screen/screen_support.h"

namespace moss::screen {
namespace {

using std::chrono::seconds;

using WindowOnScreen = OnScreen;

// The size of the display's root window.
std::optional<WindowInfo> screen_size() {
    // Reads the root window's size from xwininfo's text; if either number is missing, the result
    // is none.
    const std::string root = run("xwininfo -root");
    const auto width = number_after(root, "Width:");
    const auto height = number_after(root, "Height:");
    if (!width || !height) {
        return std::nullopt;
    }
    // Only the width and height matter here; x and y are the root's origin.
    return WindowInfo{0, 0, static_cast<int>(*width), static_cast<int>(*height)};
}

// The home holds no settings file, so everything checked below is the program's default.
TEST_F(WindowOnScreen, OpensWithDefaultsAndSavesGeometryOnClose) {
    Program program(home_, display_);
    const auto window = find_window(program.pid());
    // On failure, the program's stderr is shown to explain why no window was found.
    ASSERT_TRUE(window.has_value()) << program.read_stderr();

    const auto info = window_info(*window);
    ASSERT_TRUE(info.has_value());
    // 100, 100 and 1200 × 800 are the defaults expected with no settings; the same numbers are
    // looked for in the saved file at the end.
    EXPECT_EQ(info->x, 100);
    EXPECT_EQ(info->y, 100);
    EXPECT_EQ(info->width, 1200);
    EXPECT_EQ(info->height, 800);

    const std::string id = std::to_string(*window);
    EXPECT_NE(run("xprop -id " + id + " WM_NAME").find("\"Mossgrange\""), std::string::npos);
    EXPECT_NE(run("xprop -id " + id + " WM_NORMAL_HINTS").find("minimum size: 400 by 300"),
              std::string::npos);
    // 64 × 64 pixels after the two size cardinals.
    const std::string icon = run("xprop -id " + id + " -notype 32c _NET_WM_ICON");
    // "= " finds the first cardinal, the width, and ", " the next one, the height.
    EXPECT_EQ(number_after(icon, "= "), 64) << icon;
    EXPECT_EQ(number_after(icon, ", "), 64) << icon;
    // Two size values plus 64 × 64 pixels make 4098 values, separated by one fewer comma: 4097.
    EXPECT_EQ(std::count(icon.begin(), icon.end(), ','), 2 + 64 * 64 - 1);

    // No settings: the System theme, drawn with the dark background (below the welcome page).
    unsigned seen = 0;
    // Drawing can come after the window appears, so the pixel is polled; seen keeps the last value
    // for the failure message, printed in hex.
    EXPECT_TRUE(eventually([&] {
        seen = window_pixel(*window, 60, 700).value_or(0);
        return seen == 0x0F172Au;
    })) << std::hex
        << seen;

    ASSERT_TRUE(request_close(*window));
    // Waits up to 20 s after the close request; exit code 0 is expected.
    const auto code = program.wait_exit(seconds(20));
    ASSERT_TRUE(code.has_value()) << "the program did not end after the close request";
    EXPECT_EQ(*code, 0) << program.read_stderr();

    const std::string saved = testing::read_text(config_file(home_));
    // The saved numbers are matched as text with a trailing ".0".
    EXPECT_NE(saved.find("\"x\": 100.0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"width\": 1200.0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"height\": 800.0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"theme\": \"System\""), std::string::npos) << saved;
}

TEST_F(WindowOnScreen, OpensAtStoredGeometryInTheStoredTheme) {
    struct Case {
        const char* theme;
        int x, y, width, height;  // stored
        int open_width, open_height;
        unsigned background;
    };
    // Placed apart so that windows of tests running at the same time do not cover them.
    const Case cases[] = {
        {"Light", 1350, 200, 500, 400, 500, 400, 0xF8FAFCu},
        {"Dark", 1400, 700, 50, 20, 400, 300, 0x0F172Au},  // below the minimum size
    };
    // Each case writes its settings, opens the program, and checks the position, size and
    // background of that run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        write_config(home_, stored_settings(c.theme, c.x, c.y, c.width, c.height, false, false));
        Program program(home_, display_);
        const auto window = find_window(program.pid());
        ASSERT_TRUE(window.has_value()) << program.read_stderr();
        const auto info = window_info(*window);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->x, c.x);
        EXPECT_EQ(info->y, c.y);
        // The Dark case stores 50 × 20 but opens at 400 × 300, the minimum size the hints
        // announce, while its position is kept.
        EXPECT_EQ(info->width, c.open_width);
        EXPECT_EQ(info->height, c.open_height);
        unsigned seen = 0;
        EXPECT_TRUE(eventually([&] {
            // Samples the window's centre; for the Light case that is (250, 200).
            seen = window_pixel(*window, c.open_width / 2, c.open_height / 2).value_or(0);
            return seen == c.background;
        })) << std::hex
            << seen;
    }
}

TEST_F(WindowOnScreen, StoredFullScreenCoversTheScreen) {
    // The stored size is 500 × 400, but with both trailing flags set the window is expected to
    // cover the whole screen.
    write_config(home_, stored_settings("Dark", 300, 300, 500, 400, true, true));
    Program program(home_, display_);
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();
    const auto screen = screen_size();
    ASSERT_TRUE(screen.has_value());
    // Polled, because the full-screen geometry may be applied after the window first appears.
    EXPECT_TRUE(eventually([&] {
        const auto info = window_info(*window);
        return info && info->x == 0 && info->y == 0 && info->width == screen->width &&
               info->height == screen->height;
    }));
}

// Stored geometry that would leave the window barely reachable, or far larger than the screen,
// is placed on the screen when the window opens, and the placed geometry is what is saved back.
TEST_F(WindowOnScreen, AStoredGeometryBarelyOnTheScreenOrHugeOpensOnItWhole) {
    // The cases' stored and expected geometry depend on the screen's size, so it is read first.
    const auto screen = screen_size();
    ASSERT_TRUE(screen.has_value());
    struct Case {
        const char* what;
        std::string window_state;
        WindowInfo placed;
    };
    // The first case is moved so its bottom-right corner meets the screen's; on a 1920 × 1080
    // screen, that means (1120, 480). The second fills the screen from its origin.
    const Case cases[] = {
        {"1 px on the bottom-right corner",
         "\"x\": " + std::to_string(screen->width - 1) +
             ", \"y\": " + std::to_string(screen->height - 1) + ", \"width\": 800, \"height\": 600",
         {screen->width - 800, screen->height - 600, 800, 600}},
        // Once opened 16384 pixels square at (-32768, 32767), where nothing could reach it.
        {"all 1e30",
         R"("x": -1e30, "y": 1e30, "width": 1e30, "height": 1e30)",
         {0, 0, screen->width, screen->height}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are written by hand so that values such as 1e30, which the case table
        // needs, can be stored.
        write_config(home_, R"({"window_state": {)" + c.window_state +
                                R"(, "fullscreen": false, "maximized": false}})");
        Program program(home_, display_);
        const auto window = find_window(program.pid());
        ASSERT_TRUE(window.has_value()) << program.read_stderr();
        const auto info = window_info(*window);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->x, c.placed.x);
        EXPECT_EQ(info->y, c.placed.y);
        EXPECT_EQ(info->width, c.placed.width);
        EXPECT_EQ(info->height, c.placed.height);
        // Drawn (the welcome page's background), so that the geometry it closes with is its own.
        EXPECT_TRUE(eventually(
            [&] { return window_pixel(*window, 60, c.placed.height - 100) == 0x0F172Au; }));

        ASSERT_TRUE(request_close(*window));
        const auto code = program.wait_exit(seconds(20));
        ASSERT_TRUE(code.has_value());
        const std::string saved = testing::read_text(config_file(home_));
        // Each placed value must appear in the saved file as, for example, "width": 800.0.
        for (const auto& [key, value] :
             {std::pair{"x", c.placed.x}, std::pair{"y", c.placed.y},
              std::pair{"width", c.placed.width}, std::pair{"height", c.placed.height}}) {
            std::string field = "\"";
            field += key;
            field += "\": ";
            field += std::to_string(value);
            field += ".0";
            EXPECT_NE(saved.find(field), std::string::npos) << saved;
        }
    }
}

TEST(WindowWithoutDisplay, ReportsTheErrorAndExitsWithOne) {
    testing::TempDir home;
    // No display is given, so the program has nothing to connect to; it must print the error and
    // exit with 1.
    Program program(home, std::nullopt);
    const auto code = program.wait_exit(seconds(20));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 1);
    EXPECT_NE(program.read_stderr().find("Error running GUI: "), std::string::npos)
        << program.read_stderr();
}

}  // namespace
}  // namespace moss::screen
