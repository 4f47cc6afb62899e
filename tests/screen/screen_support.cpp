/*
 * Helpers for screen tests that start the real executable in a child process, with a fixed
 * environment and its output captured to a file, then drive and inspect its window on the test's X
 * display. Finding windows, pointer and key input, geometry, screenshots and keyboard layouts go
 * through shell commands run by `run`, whose text output is parsed here. Close requests, direct
 * pixel reads and the layout's kept connection use Xlib, and the clipboard is read through a
 * hidden GLFW window. Polling helpers retry through `eventually` until a condition holds or its
 * timeout ends. A Program's destructor kills and reaps any child not yet seen to exit.
 */
#include "screen/screen_support.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

namespace moss::screen {

namespace fs = std::filesystem;

fs::path config_file(const testing::TempDir& home) {
    return home / ".config/mossgrange/config.json";
}

void write_config(const testing::TempDir& home, const std::string& json) {
    testing::write_text(config_file(home), json);
}

fs::path history_index_file(const testing::TempDir& home) {
    return home / ".local/share/mossgrange/history/index.json";
}

Program::Program(const testing::TempDir& home, std::optional<std::string> display,
                 std::vector<std::string> args, std::vector<std::string> environment)
    : stderr_file_(home.path() / "stderr.txt") {
    // The environment is built from scratch rather than inherited, so only these entries, the
    // display ones and sanitizer options reach the program.
    std::vector<std::string> env = {"HOME=" + home.path().string(), "PATH=/usr/bin:/bin",
                                    "LANG=C.UTF-8"};
    if (display) {
        env.push_back("DISPLAY=" + *display);
        // The test's display is guarded by a cookie file.
        if (const char* cookie = ::getenv("XAUTHORITY")) {
            env.push_back(std::string("XAUTHORITY=") + cookie);
        }
    }
    // Sanitizer settings travel to the program so that its own leak check follows the tests'.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = ::getenv(name)) {
            env.push_back(std::string(name) + "=" + value);
        }
    }
    for (std::string& entry : environment) {
        // The name keeps its '=', so for "LANG=de_DE.UTF-8" it is "LANG=": the default LANG entry
        // is dropped and the new one appended, and "PATH=" cannot match a longer name such as
        // "PATHS=".
        const std::string name = entry.substr(0, entry.find('=') + 1);
        std::erase_if(env, [&name](const std::string& e) { return e.starts_with(name); });
        env.push_back(std::move(entry));
    }
    std::vector<std::string> argv = {MOSS_EXECUTABLE};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers point into the argv and env strings, which must stay unchanged until execve;
    // both vectors are locals that live through the fork.
    std::vector<char*> argv_ptrs;
    for (auto& a : argv) {
        argv_ptrs.push_back(a.data());
    }
    argv_ptrs.push_back(nullptr);
    std::vector<char*> env_ptrs;
    for (auto& e : env) {
        env_ptrs.push_back(e.data());
    }
    env_ptrs.push_back(nullptr);
    // The path is made before the fork, so the child only needs open, dup2, execve and _exit.
    const std::string err_path = stderr_file_.string();
    // If fork fails, pid_ stays -1, and both wait_exit and the destructor then treat the program
    // as having nothing to wait for.
    pid_ = ::fork();
    // Only the child runs this block; if execve returns it has failed, and _exit(127) ends the
    // child without running the copied parent's exit handlers.
    if (pid_ == 0) {
        // Standard output and standard error both go to the same truncated file, so read_stderr
        // returns both; if open fails, the child keeps the parent's streams.
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) {
            ::dup2(err, 2);
            ::dup2(err, 1);
        }
        ::execve(argv_ptrs[0], argv_ptrs.data(), env_ptrs.data());
        ::_exit(127);
    }
}

Program::~Program() {
    // Only a child never seen to exit is killed, and waitpid then reaps it so no zombie is left.
    if (pid_ > 0 && !exit_code_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::optional<int> Program::wait_exit(std::chrono::milliseconds timeout) {
    // The cached code is returned because the child has already been reaped, and a second waitpid
    // on its pid would fail.
    if (exit_code_ || pid_ <= 0) {
        return exit_code_;
    }
    eventually(
        [&] {
            int status = 0;
            const pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                // exit(3) gives 3; a death by SIGKILL (9) gives 128 + 9 = 137, the shell's
                // convention.
                exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return true;
            }
            return false;
        },
        timeout);
    // This is still empty if eventually gave up before the child ended.
    return exit_code_;
}

std::string Program::read_stderr() const {
    return testing::read_text(stderr_file_);
}

std::string run(const std::string& command) {
    std::string output;
    // popen runs the line through /bin/sh, so callers' quotes, pipes and redirections take effect.
    // A failed popen gives the same empty string as a command with no output, and pclose's exit
    // status is dropped.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer;
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        output.append(buffer.data(), n);
    }
    ::pclose(pipe);
    return output;
}

std::optional<unsigned long> find_window(pid_t pid) {
    std::optional<unsigned long> found;
    eventually([&] {
        // The name is an anchored pattern for exactly that title; xdotool prints one id per line,
        // and only the first is taken.
        const std::string ids = run("xdotool search --all --onlyvisible --pid " +
                                    std::to_string(pid) + " --name '^Mossgrange$' 2>/dev/null");
        std::istringstream in(ids);
        unsigned long id = 0;
        if (in >> id) {
            found = id;
            return true;
        }
        return false;
    });
    return found;
}

std::optional<long> number_after(const std::string& text, std::string_view label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    // Stream extraction skips whitespace after the label, so "Width: 800\n" gives 800, while text
    // that does not start with a number gives nothing.
    std::istringstream in(text.substr(at + label.size()));
    long value = 0;
    if (in >> value) {
        return value;
    }
    return std::nullopt;
}

std::optional<WindowInfo> window_info(unsigned long window) {
    const std::string text = run("xwininfo -id " + std::to_string(window));
    const auto x = number_after(text, "Absolute upper-left X:");
    const auto y = number_after(text, "Absolute upper-left Y:");
    const auto w = number_after(text, "Width:");
    const auto h = number_after(text, "Height:");
    // If any field is missing, for example because xwininfo failed on a gone window, nothing is
    // returned rather than a partial geometry.
    if (!x || !y || !w || !h) {
        return std::nullopt;
    }
    return WindowInfo{static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*w),
                      static_cast<int>(*h)};
}

std::string stored_settings(const char* theme, int x, int y, int width, int height, bool fullscreen,
                            bool maximized) {
    std::ostringstream json;
    // The theme is written between quotes without escaping, so it must not contain quotes or
    // backslashes. boolalpha stays set on the stream, so both flags print as true or false.
    json << R"({"theme": ")" << theme << R"(", "language": null,)"
         << R"( "legend_size": {"width": 200, "height": 400},)"
         << R"( "window_state": {"x": )" << x << ", \"y\": " << y << ", \"width\": " << width
         << ", \"height\": " << height << ", \"fullscreen\": " << std::boolalpha << fullscreen
         << ", \"maximized\": " << maximized << "}}";
    return json.str();
}

void OnScreen::SetUp() {
    // The display lives in screen_ for the whole test; if it fails to start, the ASSERT ends SetUp
    // and reports the error.
    auto screen = VirtualDisplay::start();
    ASSERT_TRUE(screen.has_value()) << screen.error();
    screen_ = std::move(*screen);
    display_ = screen_->name();
    ASSERT_FALSE(home_.path().empty());
}

namespace {

// With --window, the coordinates are relative to that window. Callers append click or key steps to
// the same xdotool line, so the steps arrive in one run.
std::string move_command(unsigned long window, int x, int y) {
    return "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) + " " +
           std::to_string(y);
}

}  // namespace

void click_at(unsigned long window, int x, int y, int button) {
    run(move_command(window, x, y) + " click " + std::to_string(button));
}

void double_click_at(unsigned long window, int x, int y) {
    // This sends two clicks of button 1, 1 ms apart.
    run(move_command(window, x, y) + " click --repeat 2 --delay 1 1");
}

void move_pointer(unsigned long window, int x, int y) {
    run(move_command(window, x, y));
}

std::string clipboard_text() {
    // glfwTerminate at the end destroys every GLFW window in this process, so this must not run
    // while the test process holds GLFW windows of its own.
    if (!glfwInit()) {
        return {};
    }
    // An invisible window with no client API is enough to read the selection as a separate client.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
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

std::string clipboard_text_once(const std::string& expected) {
    std::string copied;
    // The clipboard is read afresh on each try until it equals expected or the wait times out; the
    // last read is returned either way.
    eventually([&] {
        copied = clipboard_text();
        return copied == expected;
    });
    return copied;
}

bool send_keys(unsigned long window, const std::string& keys) {
    const std::string command =
        "xdotool key --window " + std::to_string(window) + " " + keys + " && echo sent";
    return run(command).find("sent") != std::string::npos;
}

KeyboardLayout::KeyboardLayout(const std::string& layout)
    : layout_(layout), keep_(XOpenDisplay(nullptr)) {
    run("setxkbmap " + layout_);
}

KeyboardLayout::~KeyboardLayout() {
    run("setxkbmap us");
    if (keep_ != nullptr) {
        XCloseDisplay(static_cast<Display*>(keep_));
    }
}

bool KeyboardLayout::active() const {
    // The trailing newline makes the match exact, so asking for "de" does not match a query that
    // reports "de,us".
    return run("setxkbmap -query").find("layout:     " + layout_ + "\n") != std::string::npos;
}

bool context_menu_shown_at(unsigned long window, int x, int y) {
    // Through the trash icon, left in the menu's last row.
    return window_column_has(window, x + 20, y + 100, y + 140, 0xF43F5Eu);
}

bool request_close(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    // The event is zero-initialised so unused fields stay zero. The return value only reports that
    // the event was sent, not that the window closed; XSync flushes it before the connection
    // closes.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
}

std::optional<unsigned> window_pixel(unsigned long window, int x, int y) {
    const std::string text =
        run("import -silent -window " + std::to_string(window) + " -crop 1x1+" + std::to_string(x) +
            "+" + std::to_string(y) + " +repage -depth 8 txt:- 2>/dev/null");
    // After its comment line, the text form gives the pixel as "#RRGGBB".
    const std::size_t line = text.find('\n');
    // The first line itself contains '#', so the search starts after the first newline.
    const std::size_t hash = line == std::string::npos ? line : text.find('#', line);
    // hash + 7 ensures that six characters follow the '#'.
    if (hash == std::string::npos || hash + 7 > text.size()) {
        return std::nullopt;
    }
    const std::string hex = text.substr(hash + 1, 6);
    // Checking the digits first keeps stoul from reading a partial or invalid value.
    if (hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) {
        return std::nullopt;
    }
    return static_cast<unsigned>(std::stoul(hex, nullptr, 16));
}

std::vector<unsigned> window_row(unsigned long window, int y, int width) {
    const std::string text =
        run("import -silent -window " + std::to_string(window) + " -crop " + std::to_string(width) +
            "x1+0+" + std::to_string(y) + " +repage -depth 8 txt:- 2>/dev/null");
    std::vector<unsigned> row;
    std::istringstream in(text);
    std::string line;
    // The header line is skipped; only the lines after it hold pixels.
    std::getline(in, line);
    while (std::getline(in, line)) {
        const std::size_t hash = line.find('#');
        // Lines without a full colour are skipped, so the row can be shorter than width.
        if (hash != std::string::npos && hash + 7 <= line.size()) {
            row.push_back(static_cast<unsigned>(std::stoul(line.substr(hash + 1, 6), nullptr, 16)));
        }
    }
    return row;
}

std::vector<unsigned> window_pixels(unsigned long window, int x, int y, int width, int height) {
    std::vector<unsigned> pixels;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return pixels;
    }
    // The coordinates are relative to the window. A null image, for example for a rectangle
    // outside the window, leaves the result empty.
    if (XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap)) {
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                // The mask keeps the low 24 bits of each pixel value.
                pixels.push_back(static_cast<unsigned>(XGetPixel(image, column, row)) & 0xFFFFFFu);
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

int find_in_row(const std::vector<unsigned>& row, unsigned color, int from, int to, bool exact) {
    // A negative from starts at 0, and a to past the row's end stops at its size; the non-exact
    // test uses colors_near's default tolerance of 24.
    for (int x = std::max(from, 0); x < to && x < static_cast<int>(row.size()); ++x) {
        if (exact ? row[x] == color : colors_near(row[x], color)) {
            return x;
        }
    }
    return -1;
}

bool colors_near(unsigned a, unsigned b, int tolerance) {
    // 0x102030 against 0x1A2030 differ by 10 in one channel, within 24, so they are near; a gap of
    // 25 in any channel makes them not near.
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -tolerance || d > tolerance) {
            return false;
        }
    }
    return true;
}

bool window_column_has(unsigned long window, int x, int y_top, int y_bottom, unsigned color) {
    const std::string text =
        run("import -silent -window " + std::to_string(window) + " -crop 1x" +
            std::to_string(y_bottom - y_top + 1) + "+" + std::to_string(x) + "+" +
            std::to_string(y_top) + " +repage -depth 8 txt:- 2>/dev/null");
    char wanted[8];
    // This formats the colour like "#F43F5E", seven characters plus the terminator, in upper case.
    // The search is case-sensitive and exact, with no tolerance, and it covers the whole output.
    std::snprintf(wanted, sizeof wanted, "#%06X", color & 0xFFFFFFu);
    return text.find(wanted) != std::string::npos;
}

}  // namespace moss::screen
