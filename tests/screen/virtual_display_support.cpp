#include "screen/virtual_display_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace moss::screen {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Starting takes about a second on a loaded machine; far more means the server is stuck.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kStopLimit = std::chrono::seconds(10);
// The descriptor on which the server writes its display number once it accepts clients.
constexpr int kDisplayFd = 3;

// One authority entry for any host and any display number: the number is known only once the
// server runs, and the server takes every cookie in its file whatever they name.
std::optional<std::string> cookie_entry() {
    char cookie[16];
    if (::getrandom(cookie, sizeof cookie, 0) != static_cast<ssize_t>(sizeof cookie)) {
        return std::nullopt;
    }
    std::string entry = "\xFF\xFF";  // any family of address
    const auto field = [&entry](std::string_view bytes) {
        entry += static_cast<char>(bytes.size() >> 8);
        entry += static_cast<char>(bytes.size() & 0xFF);
        entry += bytes;
    };
    field("");  // any address
    field("");  // any display number
    field("MIT-MAGIC-COOKIE-1");
    field(std::string_view(cookie, sizeof cookie));
    return entry;
}

std::optional<std::string> getenv_text(const char* name) {
    if (const char* value = ::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

void restore_env(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

// Reads the server's display number, which ends with a newline; nothing when the server closed
// the pipe (it ended) or the time ran out.
std::optional<std::string> read_display_number(int fd) {
    std::string text;
    const auto end = Clock::now() + kStartLimit;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            return std::nullopt;
        }
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return std::nullopt;
        }
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    text.resize(text.find('\n'));
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return text;
}

// Waits for the process to end within the limit; its wait status, or nothing.
std::optional<int> wait_for(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return status;
        }
        if (done < 0 || Clock::now() > end) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string describe(int status) {
    if (WIFEXITED(status)) {
        return "exit code " + std::to_string(WEXITSTATUS(status));
    }
    return "signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

Result<std::unique_ptr<VirtualDisplay>, std::string> VirtualDisplay::start() {
    std::unique_ptr<VirtualDisplay> display(new VirtualDisplay());
    const fs::path authority = display->dir_ / "Xauthority";
    const fs::path log = display->dir_ / "server.log";
    const auto entry = cookie_entry();
    if (!entry) {
        return Unexpected(std::string("no random bytes for the display's cookie"));
    }
    testing::write_text(authority, *entry);

    // -noreset: by default the server resets when its last client leaves, and drops a client
    // that is still connecting then (the program under test while xdotool polls for its window).
    // -r: on a busy machine a tap can reach the server as a held key, which would repeat.
    std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(kDisplayFd),
                                     "-screen",   "0",          "1920x1080x24",
                                     "-nolisten", "tcp",        "-noreset",
                                     "-r",        "-auth",      authority.string()};
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const std::string log_path = log.string();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return Unexpected(std::string("no pipe for the display number"));
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return Unexpected(std::string("could not fork to start Xvfb"));
    }
    if (pid == 0) {
        // The server goes with the test, even one killed at its timeout.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) {
            ::_exit(126);
        }
        const int out = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        if (fds[1] == kDisplayFd) {
            ::fcntl(kDisplayFd, F_SETFD, 0);
        } else {
            ::dup2(fds[1], kDisplayFd);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    display->server_ = pid;
    const auto number = read_display_number(fds[0]);
    ::close(fds[0]);
    if (!number) {
        const std::string output = display->server_log();
        // The destructor must neither stop nor judge a server that never came up.
        ::kill(pid, SIGKILL);
        const auto status = wait_for(pid, kStopLimit);
        display->server_ = -1;
        std::string why = "Xvfb gave no display number";
        if (status && WIFEXITED(*status) && WEXITSTATUS(*status) == 127) {
            why = "Xvfb could not be run: scripts/setup.sh installs it";
        } else if (status) {
            why += " (" + describe(*status) + ")";
        }
        return Unexpected(why + "\n" + output);
    }
    display->name_ = ":" + *number;
    display->old_display_ = getenv_text("DISPLAY");
    display->old_authority_ = getenv_text("XAUTHORITY");
    ::setenv("DISPLAY", display->name_.c_str(), 1);
    ::setenv("XAUTHORITY", authority.c_str(), 1);
    return display;
}

VirtualDisplay::~VirtualDisplay() {
    if (server_ <= 0) {
        return;
    }
    restore_env("DISPLAY", old_display_);
    restore_env("XAUTHORITY", old_authority_);
    if (const auto status = wait_for(server_, std::chrono::milliseconds(0))) {
        ADD_FAILURE() << "the virtual display " << name_ << " ended during the test ("
                      << describe(*status) << ")\n"
                      << server_log();
        return;
    }
    ::kill(server_, SIGTERM);
    if (!wait_for(server_, kStopLimit)) {
        ::kill(server_, SIGKILL);
        int status = 0;
        ::waitpid(server_, &status, 0);
    }
}

std::string VirtualDisplay::server_log() const {
    std::error_code ignored;
    if (!fs::exists(dir_ / "server.log", ignored)) {
        return {};
    }
    return testing::read_text(dir_ / "server.log");
}

}  // namespace moss::screen
