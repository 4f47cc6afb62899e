#include "gui/mod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/window_geometry.h"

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
