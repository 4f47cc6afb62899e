// The folder picker through the portal: a stand-in portal on a private bus that answers, and
// buses that accept and then fall silent at each step before the portal's dialog opens. Every
// pick runs in a child with its own session bus (GLib reads it per process) and a watchdog; PATH
// holds only a stand-in zenity that answers "/from/zenity".
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "gui/dbus_support.h"
#include "gui/picker_support.h"
#include "platform/gui/folder_dialog.h"
#include "support/child_process.h"
#include "support/silent_bus.h"
#include "support/stand_in_pickers.h"

namespace moss {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Far past the bound, and short of GLib's own 25 s for a call that gets no answer: a pick still
// waiting then ends the child.
constexpr unsigned kWatchdogSeconds = 15;
static_assert(std::chrono::seconds(kWatchdogSeconds) >= 3 * kPortalOpenBound);

// The answer `pick_folder` gives, as text; in a child, as the watchdog ends it.
std::string picked() {
    ::alarm(kWatchdogSeconds);
    const PickerRun run = pick_folder();
    ::alarm(0);
    return testing::describe(run);
}

// The entries of one of this process's folders under /proc/self: its threads or descriptors.
int entries(const char* folder) {
    int count = 0;
    if (DIR* dir = ::opendir(folder)) {
        while (::readdir(dir) != nullptr) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

// What each open descriptor refers to, to tell a leaked one.
std::string open_descriptors() {
    std::string text;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        text += e.path().filename().string() + "=" + fs::read_symlink(e.path(), ec).string() + " ";
    }
    return text;
}

std::string threads_and_descriptors() {
    return std::to_string(entries("/proc/self/task")) + " threads, " +
           std::to_string(entries("/proc/self/fd")) + " descriptors";
}

// Runs `body` in a child whose session bus is at `address`; "hung" when a watchdog ended it.
std::string on_bus(const std::string& address, const std::function<std::string()>& body) {
    return testing::run_for_text(
               [&address] { ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1); }, body)
        .value_or("hung");
}

int lines_in(const fs::path& file) {
    const std::string text = testing::read_text(file);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class PortalPicker : public ::testing::Test {
  protected:
    void SetUp() override { pickers_.add("zenity", "printf '/from/zenity\\n'; exit 0"); }

    testing::StandInPickers pickers_;
    testing::TempDir dir_;
    const fs::path record_ = dir_.path() / "record";
};

// The portal's answer is taken, whenever it comes: the bound covers the wait for its dialog to
// open, not the user's time in it. Zenity is not asked.
TEST_F(PortalPicker, ThePortalsAnswerIsTakenHoweverLateItComes) {
    struct Case {
        const char* what;
        testing::PortalAnswer answer;
        const char* picked;
    };
    const auto late =
        std::chrono::duration_cast<milliseconds>(kPortalOpenBound) + milliseconds(1000);
    for (const Case& c : {
             Case{"chosen",
                  {0, "file:///picked/a%20folder", milliseconds(0)},
                  "chosen /picked/a folder"},
             Case{"cancelled", {1, "", milliseconds(0)}, "cancelled"},
             Case{
                 "chosen after the bound", {0, "file:///picked/late", late}, "chosen /picked/late"},
         }) {
        SCOPED_TRACE(c.what);
        testing::TempDir dir;
        const fs::path record = dir.path() / "record";
        testing::PrivateBus bus(dir);
        ASSERT_FALSE(bus.address().empty()) << "dbus-daemon did not start";
        testing::StandInPortal portal(bus.address(), record, c.answer);
        ASSERT_TRUE(portal.ready());
        EXPECT_EQ(on_bus(bus.address(), [] { return picked(); }), c.picked);
        EXPECT_EQ(testing::read_text(record), "OpenFile\tdirectory\n");
    }
}

// The stand-ins a case started, kept until it ends, and the bus address they make.
struct StandIns {
    std::string address;  // empty when they did not start
    std::vector<std::shared_ptr<void>> kept;
};

// Where the bus falls silent: the stand-ins that make it so, recording each connection or call.
struct Silence {
    const char* what;
    std::function<StandIns(const testing::TempDir& dir, const fs::path& record)> start;
};

void PrintTo(const Silence& silence, std::ostream* out) {
    *out << silence.what;
}

class SilentSessionBus : public PortalPicker, public ::testing::WithParamInterface<Silence> {};

// A hung bus left Select Folder dead for the run: the pick waited for the bus for good and the
// window ignored every later click as one more while a picker is open. Within the bound the
// portal counts as unavailable and zenity answers; the next pick tries the bus again, and no
// pick leaves a thread or a descriptor behind.
TEST_P(SilentSessionBus, EndsInTheNextPickerAndTheNextPickTriesAgain) {
    const StandIns stand_ins = GetParam().start(dir_, record_);
    ASSERT_FALSE(stand_ins.address.empty()) << "the stand-in did not start";
    const std::string report = on_bus(stand_ins.address, [] {
        std::string text = picked() + "\n";
        const std::string after_first = threads_and_descriptors();
        text += picked() + "\n";
        // A thread that was joined may still be leaving the process's list.
        std::string after_second = threads_and_descriptors();
        for (int i = 0; i < 100 && after_second != after_first; ++i) {
            std::this_thread::sleep_for(milliseconds(20));
            after_second = threads_and_descriptors();
        }
        if (after_second != after_first) {
            text += after_first + " after the first pick, " + after_second + " after the second\n" +
                    open_descriptors();
        }
        return text;
    });
    EXPECT_EQ(report, "chosen /from/zenity\nchosen /from/zenity\n");
    EXPECT_EQ(lines_in(record_), 2) << "each pick asks the bus anew";
}

INSTANTIATE_TEST_SUITE_P(
    AtEachStep, SilentSessionBus,
    ::testing::Values(Silence{"SocketThatNeverAnswers",
                              [](const testing::TempDir& dir, const fs::path& record) {
                                  auto bus = std::make_shared<testing::SilentBus>(dir, record);
                                  return StandIns{bus->address(), {bus}};
                              }},
                      Silence{"BusThatNeverAnswersItsHello",
                              [](const testing::TempDir& dir, const fs::path& record) {
                                  auto bus = std::make_shared<testing::SilentBus>(
                                      dir, record,
                                      testing::SilentBus::Silence::after_the_handshake);
                                  return StandIns{bus->address(), {bus}};
                              }},
                      Silence{
                          "PortalThatNeverAnswers",
                          [](const testing::TempDir& dir, const fs::path& record) {
                              auto bus = std::make_shared<testing::PrivateBus>(dir);
                              if (bus->address().empty()) {
                                  return StandIns{};
                              }
                              auto portal = std::make_shared<testing::StandInPortal>(
                                  bus->address(), record, std::nullopt);
                              return StandIns{portal->ready() ? bus->address() : "", {bus, portal}};
                          }}),
    [](const ::testing::TestParamInfo<Silence>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace moss
