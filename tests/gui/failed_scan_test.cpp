// A scan whose folder cannot be read is reported as a failure, never as done, and leaves the
// history alone: a rescan of a deleted folder, a start folder, a picked and a dropped folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app_frames_support.h"
#include "gui/scan_finish.h"
#include "support/child_process.h"

namespace moss {
namespace {

using testing::AppFrames;
using testing::TempDir;

constexpr const char* kMissing =
    "Не удалось просканировать: No such file or directory (os error 2)";
constexpr const char* kDenied = "Не удалось просканировать: Permission denied (os error 13)";

// Every toast as "Kind: message", oldest first.
std::string toast_lines(const App& app) {
    std::string lines;
    for (const Toast& toast : app.toasts.items) {
        lines += toast.kind == ToastKind::Error     ? "Error: "
                 : toast.kind == ToastKind::Success ? "Success: "
                                                    : "Other: ";
        lines += toast.message + "\n";
    }
    return lines;
}

class FailedScan : public AppFrames {
  protected:
    // User nobody must be able to open the history too: "history 0" then means that nothing was
    // saved, not that there was no history to save into.
    void SetUp() override {
        AppFrames::SetUp();
        const std::filesystem::path data_home = data_.folder("data_home");
        std::filesystem::permissions(data_home, std::filesystem::perms::all);
        ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    }

    std::size_t history_size(const App& app) const {
        return app.history ? app.history->entries().size() : 0;
    }

    // Frames until the scans end, then a last one; the toasts as `toast_lines` gives them.
    std::string toasts_after_scans(App& app) {
        if (!run_until_scans_end(app)) {
            return "the scans did not end";
        }
        run_frame(app, Clock::now());
        return toast_lines(app);
    }

    TempDir data_{TempDir::Access::others_may_enter};
};

TEST_F(FailedScan, RescanOfADeletedFolderIsAnErrorAndSavesNothing) {
    const std::filesystem::path folder = data_.folder("gone");
    data_.file("gone/a.bin", 100);
    auto app = make_app(folder);
    ASSERT_TRUE(run_until_scans_end(*app));
    ASSERT_EQ(history_size(*app), 1u);
    TabState& tab = app->active();
    tab.view_mode = ViewMode::Sunburst;
    tab.include_pattern = "*.bin";
    app->toasts.items.clear();

    std::filesystem::remove_all(folder);
    Frame frame = frame_at(Clock::now());
    frame.key_presses = {KeyPress{Key::R, true, false}};
    run_frame(*app, frame);
    app->toasts.items.clear();  // "Пересканирование..."

    EXPECT_EQ(toasts_after_scans(*app), std::string("Error: ") + kMissing + "\n");
    EXPECT_EQ(history_size(*app), 1u);
    // The tab keeps its folder, view and filter; Ctrl+R can try again.
    EXPECT_EQ(app->active().root_path, folder);
    EXPECT_EQ(app->active().view_mode, ViewMode::Sunburst);
    EXPECT_EQ(app->active().include_pattern, "*.bin");
}

TEST_F(FailedScan, StartPathThatIsNoFolderLeavesTheTabEmptyWithAnError) {
    const std::filesystem::path file = data_.file("plain.txt", 5);
    std::filesystem::create_symlink("loop", data_.path() / "loop");
    struct Case {
        std::filesystem::path path;
        std::string toast;
    };
    for (const Case& c : {Case{data_.path() / "missing", kMissing},
                          Case{file, "Не удалось просканировать: Not a directory (os error 20)"},
                          Case{data_.path() / "loop",
                               "Не удалось просканировать: Too many levels of symbolic links "
                               "(os error 40)"}}) {
        SCOPED_TRACE(c.path.string());
        auto app = make_app(c.path);
        // The toast waits for the frame after the first, which may take long, and asks for it.
        EXPECT_TRUE(app->toasts.items.empty());
        EXPECT_TRUE(run_frame(*app, Clock::now()).repaint.now);
        EXPECT_TRUE(app->toasts.items.empty());
        EXPECT_FALSE(app->active().scanning);
        EXPECT_FALSE(app->active().root_path);
        EXPECT_EQ(toasts_after_scans(*app), "Error: " + c.toast + "\n");
        EXPECT_EQ(history_size(*app), 0u);
    }
}

TEST_F(FailedScan, DropOfAFolderThatCannotBeReachedIsAnError) {
    std::filesystem::create_symlink("loop", data_.path() / "loop");
    auto app = make_app();
    for (const char* ignored : {"missing", "a.txt"}) {
        data_.file("a.txt", 1);
        Frame frame = frame_at(Clock::now());
        frame.dropped_paths = {(data_.path() / ignored).string()};
        run_frame(*app, frame);
    }
    EXPECT_TRUE(app->toasts.items.empty());
    Frame frame = frame_at(Clock::now());
    frame.dropped_paths = {(data_.path() / "loop").string()};
    run_frame(*app, frame);
    EXPECT_FALSE(app->active().scanning);
    EXPECT_EQ(
        toast_lines(*app),
        "Error: Не удалось просканировать: Too many levels of symbolic links (os error 40)\n");
}

// Root reads every folder, so these run as user nobody on a folder nobody may not list.
TEST_F(FailedScan, UnreadableStartPickedAndDroppedFoldersAreErrors) {
    if (!testing::running_as_root()) {
        GTEST_SKIP() << "needs root to become user nobody";
    }
    const std::filesystem::path locked = data_.folder("locked");
    data_.file("locked/a.bin", 100);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    auto script = [&](const std::function<void(App&)>& act) {
        return testing::run_as_nobody([&] {
            auto app = make_app(std::nullopt, [&locked] {
                return PickedFolder{PickerRun::Outcome::Chosen, locked};
            });
            act(*app);
            return toasts_after_scans(*app) + "history " + std::to_string(history_size(*app));
        });
    };
    const std::string failed = std::string("Error: ") + kDenied + "\nhistory 0";

    EXPECT_EQ(script([&](App& app) {
                  app.active().start_scan(locked, Clock::now(), std::chrono::system_clock::now());
              }),
              failed);
    EXPECT_EQ(script([&](App& app) {
                  app.open_folder_dialog();
                  for (int i = 0; i < 200 && app.folder_picker; ++i) {
                      run_frame(app, Clock::now());
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                  }
              }),
              "Other: Определён SSD — быстрое сканирование\n" + failed);
    EXPECT_EQ(script([&](App& app) {
                  Frame frame = frame_at(Clock::now());
                  frame.dropped_paths = {locked.string()};
                  run_frame(app, frame);
              }),
              failed);
}

}  // namespace
}  // namespace moss
