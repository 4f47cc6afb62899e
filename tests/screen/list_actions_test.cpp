// The real program on the virtual display: the folder given as argument in the list view, a
// row's context menu moving a folder to the user's trash, and Copy Path read back from the
// clipboard by a window of the test's own.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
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

// Press and release a frame apart: the toolkit samples the buttons once per frame, so a press
// and release that fall between two frames would be lost.
void click(unsigned long window, int x, int y, int button) {
    const std::string b = std::to_string(button);
    run("xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
        std::to_string(y) + " sleep 0.1 mousedown " + b + " sleep 0.1 mouseup " + b + " sleep 0.1");
}

// The clipboard's text as another program on the display sees it.
std::string clipboard_text() {
    if (!glfwInit()) {
        return {};
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(64, 64, "clipboard reader", nullptr, nullptr);
    std::string text;
    if (window != nullptr) {
        const char* value = glfwGetClipboardString(window);
        text = value != nullptr ? value : "";
        glfwDestroyWindow(window);
    }
    glfwTerminate();
    return text;
}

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
        click(*window, kPyramidX, kPyramidY, 1);
        return window_pixel(*window, 100, 186) == kFirstFolderColour;
    })) << program.read_stderr();

    click(*window, kRowX, kRowY, 3);
    click(*window, kMenuTextX, kDeleteRowY, 1);
    const fs::path trashed = home_.path() / ".local/share/Trash/files/alpha";
    EXPECT_TRUE(eventually([&] { return fs::exists(trashed / "a.bin"); }));
    EXPECT_FALSE(fs::exists(scan / "alpha"));

    // Beta is now the first row.
    click(*window, kRowX, kRowY, 3);
    click(*window, kMenuTextX, kCopyRowY, 1);
    std::string copied;
    EXPECT_TRUE(eventually([&] {
        copied = clipboard_text();
        return copied == (scan / "beta").string();
    })) << copied;
}

}  // namespace
}  // namespace moss::screen
