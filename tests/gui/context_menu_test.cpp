// The context menu in whole headless frames of the App, drawn with the faces the window would use:
// its rows' texts in every language.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <thread>

#include "gui/context_menu.h"
#include "gui/menu_placement.h"
#include "gui/mod.h"
#include "gui/ui_driver_support.h"
#include "gui/widgets/painting.h"
#include "i18n/language.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

constexpr const char* kMenu = "##node_context_menu";
constexpr float kLabelSize = 13.0f;

class ContextMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        app_ = testing::app_in_home(home_);
        testing::write_text(data_.path() / "a.bin", std::string(1000, 'x'));
        app_->active().start_scan(data_.path(), ui_.now, WallTime{});
        for (int i = 0; i < 500 && app_->active().scanning; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(app_->active().scanning);
        app_->toasts.items.clear();
    }

    void frame() {
        ui_.run([this](Frame& f) { app_->update(f); });
    }

    testing::UiDriver ui_{ImVec2(1200, 800), true};
    testing::TempDir home_;
    testing::TempDir data_;
    std::unique_ptr<App> app_;
};

// A longer translation ("Afficher dans Explorateur") widens the menu; the short English rows keep
// the least width.
TEST_F(ContextMenu, EveryRowsTextEndsInsideTheMenuInEveryLanguage) {
    for (const Language language : kAllLanguages) {
        set_language(app_->language, static_cast<std::uint8_t>(language));
        app_->active().menu_target = MenuTarget{0, Vec2{300, 300}};
        for (int i = 0; i < 3; ++i) {
            frame();
        }
        const Translations& texts = translations_for(language);
        const std::string reveal =
            fill_placeholder(texts.text(Slot::reveal_in), texts.text(Slot::file_manager_explorer));
        ASSERT_TRUE(testing::window_drawn(kMenu)) << reveal;
        const ImGuiWindow& menu = *ImGui::FindWindowByName(kMenu);
        const float text_left = menu.Pos.x + kMenuMargin + kMenuLabelLeft;
        const float room_right = menu.Pos.x + menu.Size.x - kMenuMargin;

        float widest = 0.0f;
        for (const std::string_view label :
             {texts.text(Slot::copy_path), std::string_view(reveal),
              texts.text(Slot::rename_action), texts.text(Slot::delete_action)}) {
            const float width = text_width(ui_.fonts(), kLabelSize, label);
            widest = std::max(widest, width);
            EXPECT_LE(text_left + width, room_right) << label;
        }
        // What was painted in the rows' colours (labels and icons) ends inside the menu too.
        const Palette palette = current_palette(app_->installed_palette);
        for (const Color32 color : {palette.text, palette.danger}) {
            const auto painted = testing::painted_box(kMenu, to_imgui(color));
            ASSERT_TRUE(painted.has_value()) << reveal;
            EXPECT_LE(painted->Max.x, room_right) << reveal;
        }
        if (kMenuLabelLeft + widest + kMenuLabelEndRoom <= kMenuRowWidth) {
            EXPECT_EQ(menu.Size.x, kMenuMinWidth) << reveal;
        }
        app_->active().menu_target.reset();
        frame();
    }
}

}  // namespace
}  // namespace moss
