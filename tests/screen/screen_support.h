// Starting the real executable on the test display and asking the X server about its window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "screen/virtual_display_support.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

namespace moss::screen {

// A test of the real program on a virtual display of its own (`display_`, also this process's
// DISPLAY while the test runs), with a temporary home for its settings and history.
class OnScreen : public ::testing::Test {
  protected:
    void SetUp() override;

    std::unique_ptr<VirtualDisplay> screen_;
    std::string display_;
    testing::TempDir home_;
};

// The settings file of the program run with `home` as its HOME.
std::filesystem::path config_file(const testing::TempDir& home);
void write_config(const testing::TempDir& home, const std::string& json);
// The history index of the program run with `home` as its HOME.
std::filesystem::path history_index_file(const testing::TempDir& home);
// Settings with the given theme and window state, the rest at their defaults.
std::string stored_settings(const char* theme, int x, int y, int width, int height, bool fullscreen,
                            bool maximized);

// The program started with HOME set to the temporary home, the XDG folders unset and the
// given display (none: DISPLAY unset); `environment` entries ("NAME=value") replace or add to
// that environment. Killed at the end if still running.
class Program {
  public:
    Program(const testing::TempDir& home, std::optional<std::string> display,
            std::vector<std::string> args = {}, std::vector<std::string> environment = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    // Exit code once the program has ended within the timeout; nothing if it is still running.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout);
    std::string read_stderr() const;

  private:
    pid_t pid_ = -1;
    std::optional<int> exit_code_;
    std::filesystem::path stderr_file_;
};

// Runs a command line through the shell and returns its standard output.
std::string run(const std::string& command);

// The integer that follows the first occurrence of the label in the text.
std::optional<long> number_after(const std::string& text, std::string_view label);

// The id of the program's top-level window titled exactly "Mossgrange", polled for up to 20 s.
std::optional<unsigned long> find_window(pid_t pid);

struct WindowInfo {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
std::optional<WindowInfo> window_info(unsigned long window);

// Asks the window to close as a window manager would (WM_DELETE_WINDOW).
bool request_close(unsigned long window);

// Sends key presses such as "ctrl+t" straight to the window (xdotool), whatever has the focus.
bool send_keys(unsigned long window, const std::string& keys);

// Moves there and clicks at once, as a touchpad tap does: the move, the press and the release
// reach the program together. `button` 1 is the primary button, 3 the secondary one.
void click_at(unsigned long window, int x, int y, int button = 1);

// The same with two clicks straight after each other.
void double_click_at(unsigned long window, int x, int y);

// Moves the pointer there, relative to the window.
void move_pointer(unsigned long window, int x, int y);

// The clipboard's text as another program on the display sees it.
std::string clipboard_text();
// The same once it is `expected`; else what it holds when the wait ends.
std::string clipboard_text_once(const std::string& expected);

// Sets the display's keyboard layout while it lives, then "us" again. It keeps a connection of its
// own open meanwhile: an X server that loses its last client resets, and its layout with it.
class KeyboardLayout {
  public:
    explicit KeyboardLayout(const std::string& layout);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // The layout asked for is in force.
    bool active() const;

  private:
    std::string layout_;
    void* keep_;  // the Xlib display connection
};

// Whether the dark theme's context menu opened at (x, y) is on screen: its Delete row, in the
// danger colour, about 120 px below the corner.
bool context_menu_shown_at(unsigned long window, int x, int y);

// The colour 0xRRGGBB of one pixel of the window, read from a screenshot of it.
std::optional<unsigned> window_pixel(unsigned long window, int x, int y);

// One row of the window's pixels as 0xRRGGBB, from x = 0 to `width` − 1.
std::vector<unsigned> window_row(unsigned long window, int y, int width);

// A rectangle of the window's pixels as 0xRRGGBB, row by row, read straight from the X server
// (quick enough to poll often); empty when it cannot be read.
std::vector<unsigned> window_pixels(unsigned long window, int x, int y, int width, int height);

// The first x in [from, to) whose pixel is exactly (or, not exact, nearly) the colour; -1 when
// none.
int find_in_row(const std::vector<unsigned>& row, unsigned color, int from, int to,
                bool exact = true);

// Each channel of the two colours 0xRRGGBB differs by at most `tolerance`.
bool colors_near(unsigned a, unsigned b, int tolerance = 24);

// Whether the colour 0xRRGGBB appears in the window's pixel column x from y_top to y_bottom.
bool window_column_has(unsigned long window, int x, int y_top, int y_bottom, unsigned color);

using testing::eventually;

}  // namespace moss::screen
