// A history whose index cannot be read, seen through whole headless frames of the App: the user
// is told once, in the window and on standard error, and no scan of the run writes over the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/app_frames_support.h"
#include "gui/mod.h"
#include "i18n/translations.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

namespace fs = std::filesystem;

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
    auto app = make_app(data_.path());
    ASSERT_TRUE(run_until_scans_end(*app));
    // One line with the reason, which names the file at fault.
    const std::string told = ::testing::internal::GetCapturedStderr();
    const std::string lead = "Failed to open history: ";
    const std::string prefix = lead + "JSON error: " + index.string() + ": ";
    ASSERT_TRUE(told.starts_with(prefix) && told.size() > prefix.size() + 1 &&
                told.ends_with("\n") && told.find('\n') == told.size() - 1)
        << told;
    const std::string reason = told.substr(lead.size(), told.size() - lead.size() - 1);
    EXPECT_FALSE(app->history);
    EXPECT_EQ(toast_lines(*app),
              "E: Verlauf konnte nicht geöffnet werden, Scans werden nicht gespeichert: " + reason +
                  "\n-: Сканирование завершено: 2 файлов, 2 папок (2.93 KiB)\n");
    EXPECT_TRUE(app->toasts.items[0].created) << "seen from the first frame on";

    // A second scan of the run adds no second word, and neither writes the index or a file.
    ::testing::internal::CaptureStderr();
    app->active().start_scan(data_.path(), Clock::now(), WallTime{});
    ASSERT_TRUE(run_until_scans_end(*app));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(app->toasts.items.size(), 3u);
    EXPECT_EQ(app->toasts.items[2].kind, ToastKind::Success);
    EXPECT_EQ(testing::read_text(index), cut);
    EXPECT_EQ(saved_scans(), 1u) << "only the first run's scan";
}

}  // namespace
}  // namespace moss
