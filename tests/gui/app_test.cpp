#include "gui/mod.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <limits>

#include "gui/window_geometry.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

TEST(AppTheme, SystemCountsAsDark) {
    EXPECT_FALSE(theme_is_dark(Theme::Light, true));
    EXPECT_TRUE(theme_is_dark(Theme::Dark, true));
    EXPECT_TRUE(theme_is_dark(Theme::System, true));
    EXPECT_FALSE(theme_is_dark(Theme::System, false));
    EXPECT_EQ(Palette::for_theme(theme_is_dark(Theme::System, true)),
              Palette::for_theme(theme_is_dark(Theme::Dark, true)));
}

TEST(AppGeometry, ReportedRectanglesReplaceStoredOnes) {
    WindowState state;
    WindowGeometry geometry;
    geometry.outer_position = ImVec2(30, 40);
    geometry.inner_size = ImVec2(800, 600);
    geometry.maximized = true;
    copy_window_geometry(geometry, state);
    EXPECT_EQ(state, (WindowState{30, 40, 800, 600, false, true}));

    // Nothing reported: rectangles stay, flags fall back to false.
    copy_window_geometry(WindowGeometry{}, state);
    EXPECT_EQ(state, (WindowState{30, 40, 800, 600, false, false}));
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

TEST(UsableWindowState, KeepsSaneValuesAndMendsOthers) {
    const WindowState sane{-50, 2000, 640, 480, false, true};
    EXPECT_EQ(usable_window_state(sane), sane);

    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(usable_window_state(WindowState{nan, inf, nan, -inf, true, false}),
              (WindowState{100, 100, 1200, 800, true, false}));
    EXPECT_EQ(usable_window_state(WindowState{1e9f, -1e9f, 50, 20, false, false}),
              (WindowState{32767, -32768, 400, 300, false, false}));
    EXPECT_EQ(usable_window_state(WindowState{0, 0, 1e7f, 1e7f, false, false}),
              (WindowState{0, 0, 16384, 16384, false, false}));
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

// Headless frames: a toolkit context with a built font atlas and no window.
class AppFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        fonts_ = build_fonts(*io.Fonts, 1.0f, std::nullopt, std::nullopt);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.DisplaySize = ImVec2(1200, 800);
        io.DeltaTime = 1.0f / 60.0f;
    }
    void TearDown() override { ImGui::DestroyContext(); }

    void store_settings(const std::string& json) {
        testing::write_text(home_ / "config/mossgrange/config.json", json);
    }

    Frame run_frame(App& app, Instant now, WindowGeometry geometry = {}) {
        Frame frame;
        frame.now = now;
        frame.fonts = &fonts_;
        frame.geometry = geometry;
        ImGui::NewFrame();
        app.update(frame);
        ImGui::EndFrame();
        return frame;
    }

    static TextureLoader fake_loader() {
        return [](RgbaImage image, std::string name) -> TextureHandle {
            return std::make_shared<const Texture>(ImTextureID{}, image.width, image.height,
                                                   std::move(name), nullptr);
        };
    }

    testing::TempDir home_;
    FontSet fonts_;
};

TEST_F(AppFrames, StoredLightThemeIsInstalledAtCreation) {
    store_settings(R"({"theme": "Light"})");
    CreationContext context{ImGui::GetStyle(), fake_loader()};
    const auto app = create_app(context, std::nullopt);
    EXPECT_EQ(app->theme, Theme::Light);
    EXPECT_FALSE(app->dark);
    EXPECT_TRUE(app->system_dark);
    EXPECT_TRUE(app->palette.light);
    EXPECT_EQ(current_palette(app->installed_palette), Palette::for_theme(false));
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_WindowBg]),
              to_imgui(Color32::hex(0xF8FAFC)));
    EXPECT_TRUE(app->theme_dirty);
}

TEST_F(AppFrames, NoSettingsGiveTheDarkSet) {
    CreationContext context{ImGui::GetStyle(), fake_loader()};
    const auto app = create_app(context, std::nullopt);
    EXPECT_EQ(app->theme, Theme::System);
    EXPECT_TRUE(app->dark);
    EXPECT_EQ(app->palette, Palette::for_theme(true));
}

TEST_F(AppFrames, ToastsAskForRepaintsUntilTheyExpire) {
    CreationContext context{ImGui::GetStyle(), fake_loader()};
    const auto app = create_app(context, std::nullopt);
    const Instant start = Clock::now();

    Frame idle = run_frame(*app, start);
    EXPECT_FALSE(app->theme_dirty);
    EXPECT_FALSE(idle.repaint.now);
    EXPECT_FALSE(idle.repaint.after.has_value());

    app->toasts.push("Theme: Dark", ToastKind::Info, start);
    EXPECT_TRUE(run_frame(*app, start + std::chrono::seconds(1)).repaint.now);
    EXPECT_EQ(app->icon_textures.textures.size(), 1u);  // the kind's icon
    EXPECT_FALSE(run_frame(*app, start + std::chrono::seconds(5)).repaint.now);
    EXPECT_TRUE(app->toasts.items.empty());
}

TEST_F(AppFrames, GeometryIsCopiedEveryFrameAndSavedOnExit) {
    CreationContext context{ImGui::GetStyle(), fake_loader()};
    const auto app = create_app(context, std::nullopt);
    WindowGeometry geometry;
    geometry.outer_position = ImVec2(12, 34);
    geometry.inner_size = ImVec2(640, 480);
    run_frame(*app, Clock::now(), geometry);
    EXPECT_EQ(app->config.window_state, (WindowState{12, 34, 640, 480, false, false}));
    app->on_exit();
    EXPECT_EQ(Config::load().window_state, app->config.window_state);
}

}  // namespace
}  // namespace moss
