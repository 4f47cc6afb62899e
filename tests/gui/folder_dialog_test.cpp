/*
 * Runs `pick_folder` and `run_picker_program` against small shell scripts put on PATH under the
 * names zenity and kdialog. The tests check which program's answer is taken, how a cancel, a
 * failure or a missing program is reported, that arguments reach the program literally, and that a
 * picker does not outlive the process that started it. The fixture's `pickers_` holds the scripts.
 * Each test adds scripts with `fake` and then asks `picked()`, which renders the outcome as text
 * through `testing::describe`.
 */
#include "platform/gui/folder_dialog.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "gui/picker_support.h"
#include "support/stand_in_pickers.h"

namespace moss {
namespace {

using testing::TempDir;

// PATH holds only the fake pickers, and the session bus cannot be reached, so no portal answers.
class PickerPrograms : public ::testing::Test {
  protected:
    // Adds a script with this shell body under `name` in `pickers_`'s folder. A script added
    // partway through a test is seen by the next pick, as `KdialogWhenZenityIsMissingOrBroken`
    // relies on.
    void fake(const std::string& name, const std::string& body) const { pickers_.add(name, body); }

    testing::StandInPickers pickers_;
};

// The answer `pick_folder` gives, as text.
std::string picked() {
    return testing::describe(pick_folder());
}

TEST_F(PickerPrograms, ZenityAnswerKeepsAllButTheFinalNewline) {
    // Zenity is tried first, so kdialog's "/wrong" must never appear. The space before the newline
    // survives: only the final newline is cut.
    fake("zenity", "printf '/picked/with space \\n'; exit 0");
    fake("kdialog", "printf '/wrong\\n'; exit 0");
    EXPECT_EQ(picked(), "chosen /picked/with space ");
}

TEST_F(PickerPrograms, ACancelEndsTheSearch) {
    // Exit status 1 counts as the user cancelling, so kdialog is not tried even though it would
    // answer.
    fake("zenity", "exit 1");
    fake("kdialog", "printf '/wrong\\n'; exit 0");
    EXPECT_EQ(picked(), "cancelled");
}

TEST_F(PickerPrograms, KdialogWhenZenityIsMissingOrBroken) {
    fake("kdialog", "printf '/from/kdialog\\n'; exit 0");
    EXPECT_EQ(picked(), "chosen /from/kdialog");
    // Exit status 5 is neither a choice nor a cancel, so zenity counts as broken and kdialog still
    // answers.
    fake("zenity", "exit 5");
    EXPECT_EQ(picked(), "chosen /from/kdialog");
}

// No picker is told apart from a cancel: the window says so only for the first.
TEST_F(PickerPrograms, NoPickerThatCanBeStartedIsUnavailable) {
    // With no scripts at all, neither program can be found.
    EXPECT_EQ(picked(), "unavailable");
    fake("zenity", "exit 5");
    // Zenity fails with status 5, and kdialog's shell kills itself with SIGKILL. Neither counts as
    // a cancel, so the outcome is still unavailable.
    fake("kdialog", "kill -9 $$");
    EXPECT_EQ(picked(), "unavailable");
    const PickerRun run = run_picker_program({"no-such-picker"});
    EXPECT_EQ(run.outcome, PickerRun::Outcome::Unavailable);
}

// The script echoes its first three arguments. $3 is empty, hence the trailing '|'. Had a shell
// read "$(touch nope)", a file named nope would appear.
TEST_F(PickerPrograms, ArgumentsAreNeverReadByAShell) {
    fake("zenity", "printf '%s|%s|%s\\n' \"$1\" \"$2\" \"$3\"; exit 0");
    const PickerRun run = run_picker_program({"zenity", "$(touch nope)", "a;b"});
    EXPECT_EQ(run.outcome, PickerRun::Outcome::Chosen);
    EXPECT_EQ(run.folder, std::filesystem::path("$(touch nope)|a;b|"));
    EXPECT_FALSE(std::filesystem::exists(pickers_.folder() / "nope"));
}

// Whether the process has ended (a zombie nobody has reaped yet counts as ended).
bool process_ended(pid_t pid) {
    // The state letter in /proc/<pid>/stat comes two characters after the last ')'. rfind is used
    // because the command name in parentheses may itself hold ')'. For "123 (sleep) S ..." the ')'
    // is at index 10 and stat[12] is 'S', so the process has not ended. An unreadable or short
    // file counts as ended.
    const std::string stat = testing::read_text("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return stat.empty() || close == std::string::npos || close + 2 >= stat.size() ||
           stat[close + 2] == 'Z';
}

TEST_F(PickerPrograms, APickerDiesWithTheProgram) {
    const auto pid_file = pickers_.folder() / "picker.pid";
    // exec keeps the pid written to the file, so that pid belongs to the sleeping picker itself.
    fake("zenity", "echo $$ > '" + pid_file.string() + "'; exec /bin/sleep 60");
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        (void)pick_folder();
        ::_exit(0);
    }
    pid_t picker = 0;
    // Polls for up to 200 × 50 ms = 10 s. A number is parsed only once its newline has arrived, so
    // a half-written pid is never read.
    for (int i = 0; i < 200 && picker == 0; ++i) {
        const std::string text = testing::read_text(pid_file);
        if (!text.empty() && text.back() == '\n') {
            picker = static_cast<pid_t>(std::stol(text));
        } else {
            ::usleep(50 * 1000);
        }
    }
    ASSERT_GT(picker, 0);
    EXPECT_FALSE(process_ended(picker));
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        ended = process_ended(picker);
        ::usleep(50 * 1000);
    }
    EXPECT_TRUE(ended);
    // A picker still alive after 10 s is killed here, so the sleep does not outlast the test.
    if (!ended) {
        ::kill(picker, SIGKILL);
    }
}

}  // namespace
}  // namespace moss
