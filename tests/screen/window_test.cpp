// The real executable on the virtual display: title, geometry, size hints, icon and colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "screen/screen_support.h"

namespace moss::screen {
namespace {

using std::chrono::seconds;

class WindowOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            GTEST_SKIP() << "no display: run under xvfb-run";
        }
        display_ = display;
        ASSERT_FALSE(home_.path().empty());
    }

    std::string display_;
    TempHome home_;
};

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(WindowOnScreen, OpensWithDefaultsAndSavesGeometryOnClose) {
    Program program(home_, display_);
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();

    const auto info = window_info(*window);
    ASSERT_TRUE(info.has_value());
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
    std::smatch size;
    ASSERT_TRUE(std::regex_search(icon, size, std::regex("= (\\d+), (\\d+),"))) << icon;
    EXPECT_EQ(size[1], "64");
    EXPECT_EQ(size[2], "64");
    EXPECT_EQ(std::count(icon.begin(), icon.end(), ','), 2 + 64 * 64 - 1);

    // No settings: the System theme, drawn with the dark background.
    unsigned seen = 0;
    EXPECT_TRUE(eventually([&] {
        seen = window_pixel(*window, 600, 400).value_or(0);
        return seen == 0x0F172Au;
    })) << std::hex
        << seen;

    ASSERT_TRUE(request_close(*window));
    const auto code = program.wait_exit(seconds(20));
    ASSERT_TRUE(code.has_value()) << "the program did not end after the close request";
    EXPECT_EQ(*code, 0) << program.read_stderr();

    const std::string saved = read_file(home_.config_file());
    EXPECT_NE(saved.find("\"x\": 100.0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"width\": 1200.0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"height\": 800.0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"theme\": \"System\""), std::string::npos) << saved;
}

TEST_F(WindowOnScreen, OpensAtStoredGeometryInTheStoredTheme) {
    home_.write_config(R"({"theme": "Light", "language": null,
        "legend_size": {"width": 200, "height": 400},
        "window_state": {"x": 1350, "y": 200, "width": 500, "height": 400,
                         "fullscreen": false, "maximized": false}})");
    Program program(home_, display_);
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();
    const auto info = window_info(*window);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->x, 1350);
    EXPECT_EQ(info->y, 200);
    EXPECT_EQ(info->width, 500);
    EXPECT_EQ(info->height, 400);
    unsigned seen = 0;
    EXPECT_TRUE(eventually([&] {
        seen = window_pixel(*window, 250, 200).value_or(0);
        return seen == 0xF8FAFCu;
    })) << std::hex
        << seen;
}

TEST_F(WindowOnScreen, StoredSizeBelowTheMinimumOpensAtTheMinimum) {
    home_.write_config(R"({"theme": "Dark", "language": null,
        "legend_size": {"width": 200, "height": 400},
        "window_state": {"x": 1400, "y": 700, "width": 50, "height": 20,
                         "fullscreen": false, "maximized": false}})");
    Program program(home_, display_);
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();
    const auto info = window_info(*window);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->x, 1400);
    EXPECT_EQ(info->y, 700);
    EXPECT_EQ(info->width, 400);
    EXPECT_EQ(info->height, 300);
}

TEST_F(WindowOnScreen, StoredFullScreenCoversTheScreen) {
    home_.write_config(R"({"theme": "Dark", "language": null,
        "legend_size": {"width": 200, "height": 400},
        "window_state": {"x": 300, "y": 300, "width": 500, "height": 400,
                         "fullscreen": true, "maximized": true}})");
    Program program(home_, display_);
    const auto window = find_window(program.pid());
    ASSERT_TRUE(window.has_value()) << program.read_stderr();
    const std::string root = run("xwininfo -root");
    std::smatch width;
    std::smatch height;
    ASSERT_TRUE(std::regex_search(root, width, std::regex("Width: (\\d+)")));
    ASSERT_TRUE(std::regex_search(root, height, std::regex("Height: (\\d+)")));
    EXPECT_TRUE(eventually([&] {
        const auto info = window_info(*window);
        return info && info->x == 0 && info->y == 0 && info->width == std::stoi(width[1]) &&
               info->height == std::stoi(height[1]);
    }));
}

TEST(WindowWithoutDisplay, ReportsTheErrorAndExitsWithOne) {
    TempHome home;
    Program program(home, std::nullopt);
    const auto code = program.wait_exit(seconds(20));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 1);
    EXPECT_NE(program.read_stderr().find("Error running GUI: "), std::string::npos)
        << program.read_stderr();
}

}  // namespace
}  // namespace moss::screen
