// Revealing a file: through a stand-in file manager on a private bus, and, with no file manager,
// through a recording default handler for folders. GLib reads its environment and the session
// bus once per process, so every call runs in a child with its own environment.
#include "platform/gui/file_manager.h"

#include <errno.h>
#include <gio/gio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "gui/dbus_support.h"
#include "support/child_process.h"
#include "support/silent_bus.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

namespace fs = std::filesystem;

// A call that waited for the file manager's answer would still be waiting when this fires.
constexpr unsigned kWatchdogSeconds = 10;

template <class F>
bool poll_until(F check) {
    for (int i = 0; i < 200; ++i) {
        if (check()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) {
        parts.push_back(part);
    }
    return parts;
}

// Runs `check` in a child whose session bus is at `address`; the watchdog ends it if it hangs.
std::optional<int> run_on_bus(const std::string& address, const std::function<int()>& check) {
    return testing::run_in_child(
        [&address] {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
            ::alarm(kWatchdogSeconds);
        },
        check);
}

TEST(Reveal, AsksTheFileManagerOnceWithoutWaitingForItsAnswer) {
    struct Way {
        const char* name;
        std::function<int(const fs::path& target, const fs::path& record)> reveal;
    };
    const Way ways[] = {
        {"called directly", [](const fs::path& target,
                               const fs::path&) { return reveal_in_file_manager(target) ? 0 : 1; }},
        {"from the window's own thread",
         [](const fs::path& target, const fs::path& record) {
             FileManagerReveal reveal;
             reveal.reveal(target);
             return poll_until([&] { return !testing::read_text(record).empty(); }) ? 0 : 1;
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        testing::TempDir dir;
        testing::PrivateBus bus(dir);
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
        const fs::path record = dir.path() / "calls.txt";
        testing::StandInFileManager file_manager(bus.address(), record);
        ASSERT_TRUE(file_manager.ready());

        const fs::path target = dir.file(std::string("data/odd name #%\xFF.txt"), 1);
        ASSERT_EQ(run_on_bus(bus.address(), [&] { return way.reveal(target, record); }), 0);

        ASSERT_TRUE(poll_until([&] { return !testing::read_text(record).empty(); }));
        const auto lines = split(testing::read_text(record), '\n');
        ASSERT_EQ(lines.size(), 1u);
        const auto fields = split(lines[0], '\t');
        ASSERT_EQ(fields.size(), 3u) << lines[0];
        EXPECT_EQ(fields[0], "1") << "the call must not ask for an answer";
        EXPECT_EQ(fields[1], "");
        char* decoded = g_filename_from_uri(fields[2].c_str(), nullptr, nullptr);
        ASSERT_NE(decoded, nullptr) << fields[2];
        EXPECT_EQ(std::string(decoded), target.string());
        g_free(decoded);
    }
}

// Before, the bus connection was made on the window's thread with no time limit: the window
// froze until the bus answered. The watchdog ends the child if any step here waits for the bus.
TEST(Reveal, ABusThatNeverAnswersHoldsNeitherTheCallerNorTheExit) {
    testing::TempDir dir;
    const fs::path connected = dir.path() / "connected";
    testing::SilentBus bus(dir, connected);
    ASSERT_FALSE(bus.address().empty());
    const fs::path target = dir.file("data/a.txt", 1);
    const auto code = run_on_bus(bus.address(), [&] {
        auto reveal = std::make_unique<FileManagerReveal>();
        reveal->reveal(target);
        // A second ask while the first hangs returns as well.
        reveal->reveal(target);
        if (!poll_until([&] { return fs::exists(connected); })) {
            return 1;
        }
        reveal.reset();
        // The whole exit path, with the reveal's thread still inside the bus handshake.
        std::exit(0);
        return 2;
    });
    EXPECT_EQ(code, 0) << "a reveal waited for the silent bus";
}

// A default handler for folders that records its one argument as the target of a link.
struct RecordingHandler {
    explicit RecordingHandler(const testing::TempDir& dir)
        : received(dir.path() / "received"),
          data_home(dir.folder("xdg-data")),
          config_home(dir.folder("xdg-config")),
          work(dir.folder("work")),
          home(dir.folder("home")),
          nothing(dir.path() / "none") {
        testing::write_text(data_home / "applications/moss-test-folder.desktop",
                            "[Desktop Entry]\nType=Application\nName=Folder recorder\n"
                            "Exec=/bin/ln -s %f " +
                                received.string() +
                                "\nMimeType=inode/directory;\nNoDisplay=true\n");
        testing::write_text(config_home / "mimeapps.list",
                            "[Default Applications]\ninode/directory=moss-test-folder.desktop\n");
    }

    // Sets the environment that makes this handler the only one; runs in the child.
    void install(const std::optional<std::string>& bus_address) const {
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config_home.c_str(), 1);
        ::setenv("XDG_DATA_DIRS", nothing.c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", nothing.c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("DISPLAY");
        if (bus_address) {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_address->c_str(), 1);
        } else {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        if (::chdir(work.c_str()) != 0) {
            ::_exit(90);
        }
        ::alarm(kWatchdogSeconds);
    }

    fs::path received, data_home, config_home, work, home, nothing;
};

// Exit codes of the fallback check.
enum : int { kOpened = 0, kFailed = 1, kNoArgument = 2, kZombie = 3 };

TEST(Reveal, WithoutAFileManagerOpensTheContainingFolderWithTheDefaultHandler) {
    struct Case {
        const char* name;
        bool with_bus;
    };
    for (const Case& c : {Case{"no session bus", false}, Case{"nobody owns the name", true}}) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        std::optional<testing::PrivateBus> bus;
        std::optional<std::string> address;
        if (c.with_bus) {
            bus.emplace(dir);
            ASSERT_FALSE(bus->address().empty());
            address = bus->address();
        }
        const RecordingHandler handler(dir);
        // A name a shell would run a command from.
        const fs::path folder = dir.folder("$(touch x);y");
        const fs::path target = dir.file("$(touch x);y/file.txt", 3);

        const auto code = testing::run_in_child(
            [&] { handler.install(address); },
            [&] {
                if (!reveal_in_file_manager(target)) {
                    return int(kFailed);
                }
                if (!poll_until([&] { return fs::is_symlink(handler.received); })) {
                    return int(kNoArgument);
                }
                // The handler has ended: nothing of ours
                // may be left unreaped.
                int status = 0;
                errno = 0;
                const pid_t left = ::waitpid(-1, &status, WNOHANG);
                return left > 0 ? int(kZombie) : int(kOpened);
            });
        ASSERT_EQ(code, kOpened);
        EXPECT_EQ(fs::read_symlink(handler.received), folder);
        EXPECT_FALSE(fs::exists(handler.work / "x"));
        EXPECT_FALSE(fs::exists(dir.path() / "x"));
        EXPECT_FALSE(fs::exists(folder / "x"));
    }
}

}  // namespace
}  // namespace moss
