// The window shell's wake-up, used by the folder picker's thread, outlives the shell safely; an
// immediate wait says whether it read events, so that input read between frames gets its own.
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include "platform/gui/glfw_shell.h"
#include "screen/screen_support.h"
#include "screen/virtual_display_support.h"

// Last: the X11 headers define names such as None that other headers use.
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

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

TEST(ShellWait, AnImmediateWaitSaysWhetherItReadEvents) {
    const auto display = screen::VirtualDisplay::start();
    ASSERT_TRUE(display.has_value()) << display.error();
    WindowDescription description;
    description.title = "Mossgrange";
    description.width = 300;
    description.height = 200;
    auto shell = GlfwShell::open(description);
    ASSERT_TRUE(shell.has_value()) << shell.error();
    const auto window = screen::find_window(::getpid());
    ASSERT_TRUE(window.has_value());
    const RepaintRequest now{true, std::nullopt};

    // Once the server has answered, the window's own start-up events are all queued.
    XSync(glfwGetX11Display(), False);
    int reads = 0;
    while ((*shell)->wait(now)) {
        ASSERT_LT(++reads, 100) << "events keep coming to an idle window";
    }

    // A message from another client, queued here once the server has answered us.
    ASSERT_TRUE(screen::request_close(*window));
    XSync(glfwGetX11Display(), False);
    EXPECT_TRUE((*shell)->wait(now));
    EXPECT_TRUE((*shell)->close_requested());
    EXPECT_FALSE((*shell)->wait(now));
}

}  // namespace
}  // namespace moss
