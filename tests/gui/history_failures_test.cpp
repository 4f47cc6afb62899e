// The history kept locked by another instance past the wait, seen through whole headless frames of
// the App: the end of a scan and Clear History each wait in their frame, then show an Error toast
// for its whole time and leave no saved scan file behind.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "config/test_env.h"
#include "gui/app_frames_support.h"
#include "gui/history_overlay.h"
#include "gui/mod.h"
#include "gui/scan_finish.h"
#include "gui/toast_style.h"
#include "gui/ui_driver_support.h"
#include "i18n/translations.h"
#include "platform/file_lock.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class LockedHistory : public testing::AppFrames {
  protected:
    void SetUp() override {
        AppFrames::SetUp();
        app = make_app();
        ASSERT_TRUE(app->history);
        // The frames below stand for the whole wait; the test need not sit through it.
        app->history->set_lock_wait(50ms);
        lock_file = app->history->history_dir() / "index.lock";
        folder.file("a.txt", 1000);
        folder.file("sub/b.bin", 2000);
    }

    void frame_at(Instant at) {
        now = at;
        run_frame(*app, now);
    }
    void frame() { frame_at(now + 16ms); }

    // A press in one frame, the release in the next.
    void click(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
        frame();
    }

    // Scans the folder in the active tab; the last frame saves the result.
    void scan_folder() {
        app->active().start_scan(folder.path(), now, WallTime{});
        for (int i = 0; i < 500 && app->active().scanning; ++i) {
            frame();
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_FALSE(app->active().scanning);
    }

    void hold_lock() {
        held = FileLock::acquire(lock_file, 0ms);
        ASSERT_TRUE(held->held());
    }

    std::string held_error() const {
        return "IO error: " + lock_file.string() + ": still locked by another process";
    }

    // The frame that waited has just run. The next one begins when the whole wait is over, as
    // the window reads the clock for each frame; from then on each toast must be painted in its
    // kind's full colour through its five seconds, and be gone after them.
    void expect_seen_for_their_whole_time(
        const std::vector<std::pair<std::string, ToastKind>>& toasts) {
        const Instant resumed = now + HistoryManager::kLockWait;
        for (const auto at : {16ms, 300ms, 2500ms, 4600ms, 5100ms}) {
            SCOPED_TRACE(at.count());
            frame_at(resumed + at);
            for (const auto& [text, kind] : toasts) {
                SCOPED_TRACE(text);
                const Toast* toast = find_toast(text);
                if (at == 5100ms) {
                    EXPECT_EQ(toast, nullptr);
                    continue;
                }
                ASSERT_NE(toast, nullptr);
                if (at > 16ms) {
                    EXPECT_TRUE(testing::painted_box("##toasts", to_imgui(toast_kind_color(kind))));
                }
            }
        }
    }

    const Toast* find_toast(const std::string& text) const {
        for (const Toast& toast : app->toasts.items) {
            if (toast.message == text) {
                return &toast;
            }
        }
        return nullptr;
    }

    testing::TempDir folder;
    Instant now = Clock::now();
    std::unique_ptr<App> app;
    fs::path lock_file;
    Result<FileLock, std::string> held = Unexpected(std::string("not taken"));
};

TEST_F(LockedHistory, AScanEndingWhileItIsHeldSaysSoAndLeavesNoFile) {
    hold_lock();
    ::testing::internal::CaptureStderr();
    scan_folder();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Failed to save to history: " + held_error() + "\n");
    expect_seen_for_their_whole_time(
        {{"Сканирование завершено: 2 файлов, 2 папок (2.93 KiB)", ToastKind::Success},
         {fill_placeholder(kSaveFailed, held_error()), ToastKind::Error}});
    EXPECT_TRUE(app->history->entries().empty());
    EXPECT_EQ(testing::count_entries(app->history->history_dir()), 1u) << "the lock file alone";
    // The tab keeps the result it shows.
    const TabState& tab = app->active();
    EXPECT_EQ(tab.root_path, folder.path());
    EXPECT_EQ(tab.tree.total_size(), 3000u);
    EXPECT_EQ(tab.tree.total_files(), 2u);
}

TEST_F(LockedHistory, ClearingWhileItIsHeldSaysSoAndKeepsTheHistory) {
    scan_folder();
    ASSERT_EQ(app->history->entries().size(), 1u);
    const fs::path saved = *app->history->scan_path(app->history->entries()[0].id);
    app->clear_pending = true;
    frame();
    frame();
    const auto confirm =
        testing::painted_box("Очистить историю?##moss_dialog", to_imgui(Color32::hex(0xF43F5E)));
    ASSERT_TRUE(confirm.has_value());
    hold_lock();
    click(testing::center(*confirm));
    EXPECT_FALSE(app->clear_pending);
    expect_seen_for_their_whole_time(
        {{fill_placeholder(kClearFailed, held_error()), ToastKind::Error}});
    EXPECT_EQ(app->history->entries().size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(saved));
}

}  // namespace
}  // namespace moss
