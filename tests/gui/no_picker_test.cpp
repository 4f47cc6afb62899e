// Select Folder on a desktop without a folder picker, through whole headless frames of the App
// with the real picker search: PATH holds only the stand-in pickers each case makes, and the
// session bus cannot be reached, so no portal answers.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "gui/app_frames_support.h"
#include "gui/mod.h"
#include "i18n/translations.h"
#include "platform/gui/folder_dialog.h"
#include "support/stand_in_pickers.h"

namespace moss {
namespace {

class NoPicker : public testing::AppFrames {
  protected:
    void SetUp() override {
        AppFrames::SetUp();
        pickers_.emplace();
        store_settings(R"({"language": "English"})");
    }
    void TearDown() override {
        pickers_.reset();
        AppFrames::TearDown();
    }

    // Every toast after Select Folder was pressed and the picker answered, as "E: message" for
    // an Error and "-: message" for the others.
    std::string toasts_after_select_folder() {
        auto app = make_app(std::nullopt, pick_folder);
        app->open_folder_dialog();
        for (int i = 0; i < 1000 && app->folder_picker; ++i) {
            run_frame(*app, Clock::now());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (app->folder_picker) {
            return "the picker did not answer";
        }
        std::string lines;
        for (const Toast& toast : app->toasts.items) {
            lines += (toast.kind == ToastKind::Error ? "E: " : "-: ") + toast.message + "\n";
        }
        return lines;
    }

    std::optional<testing::StandInPickers> pickers_;
};

TEST_F(NoPicker, NoPickerIsToldAndACancelIsNot) {
    const std::string told =
        "E: No folder picker found (portal, zenity, kdialog). Drop a folder on the window or "
        "give it on the command line.\n";
    struct Case {
        const char* what;
        const char* zenity;  // the stand-in's body; none: not on PATH
        const char* kdialog;
        bool is_told;
    };
    for (const Case& c : {
             Case{"none on PATH", nullptr, nullptr, true},
             Case{"neither can show a window", "exit 255", "exit 254", true},
             Case{"zenity cancelled", "exit 1", nullptr, false},
             Case{"kdialog cancelled", "exit 255", "exit 1", false},
         }) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, body] : {std::pair{"zenity", c.zenity}, {"kdialog", c.kdialog}}) {
            std::filesystem::remove(pickers_->folder() / name);
            if (body != nullptr) {
                pickers_->add(name, body);
            }
        }
        EXPECT_EQ(toasts_after_select_folder(), c.is_told ? told : "");
    }
}

}  // namespace
}  // namespace moss
