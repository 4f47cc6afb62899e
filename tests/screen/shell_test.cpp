// The window shell's wake-up, used by the folder picker's thread, outlives the shell safely.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/gui/glfw_shell.h"
#include "screen/virtual_display_support.h"

namespace moss {
namespace {

int g_errors = 0;  // the window system's error callback cannot carry a context

TEST(ShellWaker, WakesTheLoopAndDoesNothingOnceTheShellIsGone) {
    const auto display = screen::VirtualDisplay::start();
    ASSERT_TRUE(display.has_value()) << display.error();
    WindowDescription description;
    description.title = "Mossgrange waker test";
    description.x = 1500;
    description.y = 50;
    description.width = 300;
    description.height = 200;
    auto shell = GlfwShell::open(description);
    ASSERT_TRUE(shell.has_value()) << shell.error();
    const std::function<void()> wake = (*shell)->waker();

    // A wake from another thread ends a wait for input.
    std::thread waker([&wake] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wake();
    });
    (*shell)->wait(RepaintRequest{});
    waker.join();

    glfwSetErrorCallback([](int, const char*) { ++g_errors; });
    shell->reset();
    wake();
    EXPECT_EQ(g_errors, 0);
    glfwSetErrorCallback(nullptr);
}

}  // namespace
}  // namespace moss
