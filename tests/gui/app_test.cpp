#include "gui/mod.h"

#include <gtest/gtest.h>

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
