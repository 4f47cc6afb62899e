/*
 * Tests the application's theme choice, window-geometry bookkeeping and placement on monitors as
 * plain functions. It then runs whole headless App frames through the AppFrames fixture, covering
 * the theme installed at creation, the stopped-scan keeper shared with tabs, repaint requests from
 * toasts, and geometry saved on exit. The placement cases form a table, and each is checked after
 * the same mending done at start-up.
 */
#include "gui/mod.h"

#include "app_frames_support.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/toast_style.h"
#include "gui/window_geometry.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

// System follows the second argument, the system's own darkness, so with it true System and Dark
// pick the same palette.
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
    // maximized lands in the last flag, while position and size come from outer_position and
    // inner_size.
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
    // Negative and large but finite coordinates pass unchanged.
    const WindowState sane{-50, 2000, 640, 480, false, true};
    EXPECT_EQ(usable_window_state(sane), sane);

    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // Each non-finite value falls back to a default: 100, 100 for the position and 1200 by 800 for
    // the size; the flags are kept.
    EXPECT_EQ(usable_window_state(WindowState{nan, inf, nan, -inf, true, false}),
              (WindowState{100, 100, 1200, 800, true, false}));
    // Positions are clamped to the 16-bit signed range, and a 50 by 20 size grows to the minimum
    // of 400 by 300.
    EXPECT_EQ(usable_window_state(WindowState{1e9f, -1e9f, 50, 20, false, false}),
              (WindowState{32767, -32768, 400, 300, false, false}));
    EXPECT_EQ(usable_window_state(WindowState{0, 0, 1e7f, 1e7f, false, false}),
              (WindowState{0, 0, 16384, 16384, false, false}));
}

// Stored rectangles, mended as at start-up, against the work areas of the monitors.
TEST(PlaceOnMonitors, AWindowOpensReachableAndNoLargerThanItsMonitor) {
    const ScreenArea full_hd{0, 0, 1920, 1050};  // a panel takes the bottom 30 pixels
    const ScreenArea right_of_it{1920, 0, 1280, 1024};
    const float huge = 1e30f;
    struct Case {
        const char* what;
        WindowState stored;
        std::vector<ScreenArea> areas;
        WindowState placed;
    };
    // Worked edge: an 800-px window on the 1920-wide area at x 1820 leaves 100 px of title visible
    // and is kept. At 1821 it leaves only 99 and is pulled in to 1120, which is 1920 minus 800. A
    // window with only a corner on screen is moved the same way to the nearest edge, so y 1049
    // becomes 450, which is 1050 minus 600.
    const Case cases[] = {
        {"well placed",
         {300, 200, 800, 600, false, false},
         {full_hd},
         {300, 200, 800, 600, false, false}},
        {"well placed, hanging over the bottom-right edges",
         {1500, 900, 800, 600, false, true},
         {full_hd},
         {1500, 900, 800, 600, false, true}},
        {"1 px on the top-left corner",
         {-799, -599, 800, 600, false, false},
         {full_hd},
         {0, 0, 800, 600, false, false}},
        {"1 px on the top-right corner",
         {1919, -599, 800, 600, false, true},
         {full_hd},
         {1120, 0, 800, 600, false, true}},
        {"1 px on the bottom-left corner",
         {-799, 1049, 800, 600, true, false},
         {full_hd},
         {0, 450, 800, 600, true, false}},
        {"1 px on the bottom-right corner",
         {1919, 1049, 800, 600, false, false},
         {full_hd},
         {1120, 450, 800, 600, false, false}},
        {"100 px of the title area on",
         {1820, 100, 800, 600, false, false},
         {full_hd},
         {1820, 100, 800, 600, false, false}},
        {"99 px of the title area on",
         {1821, 100, 800, 600, false, false},
         {full_hd},
         {1120, 100, 800, 600, false, false}},
        {"the title area just above the panel",
         {100, 1010, 800, 600, false, false},
         {full_hd},
         {100, 1010, 800, 600, false, false}},
        {"the title area 1 px under the panel",
         {100, 1011, 800, 600, false, false},
         {full_hd},
         {100, 450, 800, 600, false, false}},
        {"the title area 1 px above the top",
         {100, -1, 800, 600, false, false},
         {full_hd},
         {100, 0, 800, 600, false, false}},
        {"a size of 1e30",
         {100, 100, huge, huge, false, false},
         {full_hd},
         {0, 0, 1920, 1050, false, false}},
        {"everything 1e30",
         {-huge, huge, huge, huge, false, false},
         {full_hd},
         {0, 0, 1920, 1050, false, false}},
        {"as large as the screen with its panel",
         {0, 0, 1920, 1080, false, false},
         {full_hd},
         {0, 0, 1920, 1050, false, false}},
        {"wider than the work area",
         {200, 100, 2000, 800, false, false},
         {full_hd},
         {0, 100, 1920, 800, false, false}},
        {"on the second monitor",
         {2000, 100, 800, 600, false, false},
         {full_hd, right_of_it},
         {2000, 100, 800, 600, false, false}},
        {"title on the second monitor, larger than it",
         {2000, 100, 3000, 2000, false, false},
         {full_hd, right_of_it},
         {1920, 0, 1280, 1024, false, false}},
        {"right of the second monitor, the nearer",
         {3300, 100, 800, 600, false, false},
         {full_hd, right_of_it},
         {2400, 100, 800, 600, false, false}},
        {"title above both, mostly on the second",
         {1800, -100, 800, 600, false, false},
         {full_hd, right_of_it},
         {1920, 0, 800, 600, false, false}},
        {"no monitor known",
         {-32768, 32767, 16384, 16384, false, false},
         {},
         {-32768, 32767, 16384, 16384, false, false}},
        {"a work area below the minimum size",
         {900, 900, 800, 600, false, false},
         {{0, 0, 320, 240}},
         {0, 0, 400, 300, false, false}},
    };
    // With two monitors, the window goes to the area holding more of it. At x 1800, an 800-px
    // window has 120 px on the first area and 680 on the second, so it lands at 1920, 0. At x 3300
    // it lies past the second's right edge and is pulled back to 2400, which is 3200 minus 800.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every stored state is mended by usable_window_state first, so the 1e30 cases reach
        // placement already clamped and come out the size of the work area.
        EXPECT_EQ(place_on_monitors(usable_window_state(c.stored), c.areas), c.placed);
    }
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

using testing::AppFrames;

TEST_F(AppFrames, StoredLightThemeIsInstalledAtCreation) {
    // The stored Light wins over a system that reports dark, since system_dark stays true below.
    store_settings(R"({"theme": "Light"})");
    const auto app = make_app();
    EXPECT_EQ(app->theme, Theme::Light);
    EXPECT_FALSE(app->dark);
    EXPECT_TRUE(app->system_dark);
    EXPECT_TRUE(app->palette.light);
    EXPECT_EQ(current_palette(app->installed_palette), Palette::for_theme(false));
    EXPECT_EQ(ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_WindowBg]),
              to_imgui(Color32::hex(0xF8FAFC)));
    // The flag stays set until frames run; the toast test sees it cleared after two frames.
    EXPECT_TRUE(app->theme_dirty);
}

TEST_F(AppFrames, NoSettingsGiveTheDarkSet) {
    const auto app = make_app();
    EXPECT_EQ(app->theme, Theme::System);
    EXPECT_TRUE(app->dark);
    EXPECT_EQ(app->palette, Palette::for_theme(true));
}

// The first tab's stopped scans go to the app's keeper, which outlives every tab.
TEST_F(AppFrames, TheFirstTabHandsStoppedScansToTheApp) {
    const auto app = make_app();
    // The keeper is shared: the tab holds the same pointer as the app.
    ASSERT_NE(app->stopped_scans, nullptr);
    EXPECT_EQ(app->tabs.front().stopped_scans, app->stopped_scans);
}

TEST_F(AppFrames, ToastsAskForRepaintsUntilTheyExpire) {
    const auto app = make_app();
    const Instant start = Clock::now();

    // The first frame opens every window, which shows from the second.
    EXPECT_TRUE(run_frame(*app, start).repaint.now);
    // At the same instant again, after the opening frame nothing asks for a repaint, neither now
    // nor later.
    Frame idle = run_frame(*app, start);
    EXPECT_FALSE(app->theme_dirty);
    EXPECT_FALSE(idle.repaint.now);
    EXPECT_FALSE(idle.repaint.after.has_value());

    // Its time starts with the next frame, which draws it at age 0, unseen.
    app->toasts.push("Theme: Dark", ToastKind::Info);
    // A shown toast keeps asking for an immediate repaint, both at age 0 and at one second.
    EXPECT_TRUE(run_frame(*app, start).repaint.now);
    EXPECT_TRUE(run_frame(*app, start + std::chrono::seconds(1)).repaint.now);
    // The kind's icon was made for the toast.
    EXPECT_TRUE(std::any_of(
        app->icon_textures.textures.begin(), app->icon_textures.textures.end(),
        [](const auto& entry) { return entry.first.icon == toast_kind_icon(ToastKind::Info); }));
    // The frame that drops the expired toast closes its window and asks for one more; then the
    // window is idle.
    EXPECT_TRUE(run_frame(*app, start + std::chrono::seconds(5)).repaint.now);
    // By five seconds the toast has expired and is removed in that same frame.
    EXPECT_TRUE(app->toasts.items.empty());
    EXPECT_FALSE(run_frame(*app, start + std::chrono::seconds(5)).repaint.now);
}

TEST_F(AppFrames, GeometryIsCopiedEveryFrameAndSavedOnExit) {
    const auto app = make_app();
    WindowGeometry geometry;
    geometry.outer_position = ImVec2(12, 34);
    geometry.inner_size = ImVec2(640, 480);
    // The frame copies the reported geometry into config.window_state; no maximized flag was set,
    // so both flags are false.
    run_frame(*app, Clock::now(), geometry);
    EXPECT_EQ(app->config.window_state, (WindowState{12, 34, 640, 480, false, false}));
    app->on_exit();
    // Config::load reads from the temporary config home set in SetUp, so this checks what on_exit
    // wrote.
    EXPECT_EQ(Config::load().window_state, app->config.window_state);
}

}  // namespace
}  // namespace moss
