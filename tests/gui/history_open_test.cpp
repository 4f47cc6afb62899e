// A history whose index cannot be read, seen through whole headless frames of the App: the user
// is told once, in the window and on standard error, and no scan of the run writes over the file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "gui/app_frames_support.h"
#include "gui/mod.h"
#include "i18n/translations.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class UnreadableHistory : public testing::AppFrames {
  protected:
    void SetUp() override {
        AppFrames::SetUp();
        data_.file("a.bin", 1000);
        data_.file("sub/b.bin", 2000);
    }

    fs::path history_dir() const { return home_ / "data/mossgrange/history"; }

    std::size_t saved_scans() const {
        std::size_t count = 0;
        for (const auto& entry : fs::directory_iterator(history_dir())) {
            count += entry.path().extension() == ".bin";
        }
        return count;
    }

    // Every toast as "E: message" for an Error, "-: message" for the others, oldest first.
    static std::string toast_lines(const App& app) {
        std::string lines;
        for (const Toast& toast : app.toasts.items) {
            lines += (toast.kind == ToastKind::Error ? "E: " : "-: ") + toast.message + "\n";
        }
        return lines;
    }

    testing::TempDir data_;
};

TEST_F(UnreadableHistory, ACutIndexIsToldOnceAndKeptAsItIs) {
    // A run that saves one scan, then the index cut short as a broken write leaves it.
    {
        auto first = make_app(data_.path());
        ASSERT_TRUE(run_until_scans_end(*first));
        ASSERT_TRUE(first->history && first->history->entries().size() == 1u);
    }
    const fs::path index = history_dir() / "index.json";
    const std::string whole = testing::read_text(index);
    const std::string cut = whole.substr(0, whole.size() - 40);
    testing::write_text(index, cut);

    store_settings(R"({"language": "German"})");
    ::testing::internal::CaptureStderr();
    auto app = make_app();
    // One line with the reason, which names the file at fault.
    const std::string told = ::testing::internal::GetCapturedStderr();
    const std::string lead = "Failed to open history: ";
    const std::string prefix = lead + "JSON error: " + index.string() + ": ";
    ASSERT_TRUE(told.starts_with(prefix) && told.size() > prefix.size() + 1 &&
                told.ends_with("\n") && told.find('\n') == told.size() - 1)
        << told;
    const std::string reason = told.substr(lead.size(), told.size() - lead.size() - 1);
    EXPECT_FALSE(app->history);

    // The first frame may take long; the toast's time starts only after it, in the frame asked
    // for at once, and runs its whole five seconds from there.
    const Instant start = Clock::now();
    EXPECT_TRUE(run_frame(*app, start).repaint.now);
    EXPECT_TRUE(app->toasts.items.empty());
    run_frame(*app, start + 3s);
    run_frame(*app, start + 3s + 16ms);
    EXPECT_EQ(toast_lines(*app),
              "E: Verlauf konnte nicht geöffnet werden, Scans werden nicht gespeichert: " + reason +
                  "\n");
    run_frame(*app, start + 7s);
    EXPECT_EQ(app->toasts.items.size(), 1u) << "gone before its time";

    // A scan of the run ends with its own toast and no second word, and writes neither the
    // index nor a file.
    ::testing::internal::CaptureStderr();
    app->active().start_scan(data_.path(), Clock::now(), WallTime{});
    ASSERT_TRUE(run_until_scans_end(*app));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(toast_lines(*app),
              "E: Verlauf konnte nicht geöffnet werden, Scans werden nicht gespeichert: " + reason +
                  "\n-: Сканирование завершено: 2 файлов, 2 папок (2.93 KiB)\n");
    EXPECT_EQ(testing::read_text(index), cut);
    EXPECT_EQ(saved_scans(), 1u) << "only the first run's scan";
}

}  // namespace
}  // namespace moss
