// The focus mark: where its ring goes around a control in the area that shows it, and that its
// colours stand out on whatever the focused control lies on, in both themes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "gui/focus_mark.h"
#include "gui/keyboard_nav.h"
#include "gui/palette.h"

namespace moss {
namespace {

TEST(FocusMark, TheRingGoesAroundTheControlInsideTheAreaThatShowsIt) {
    const Rect area{0, 0, 400, 100};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Rect control;
        std::optional<Rect> mark;
    };
    const Case cases[] = {
        {"room on every side: 3 px out", {100, 40, 172, 68}, Rect{97, 37, 175, 71}},
        {"as high as its strip: along the top and bottom edges",
         {100, 0, 180, 100},
         Rect{97, 0, 183, 100}},
        {"cut by the area's right edge", {380, 40, 460, 68}, Rect{377, 37, 400, 71}},
        {"in the corner", {0, 0, 20, 20}, Rect{0, 0, 23, 23}},
        {"a narrow glyph", {200, 42, 208, 58}, Rect{197, 39, 211, 61}},
        {"below the area, not seen", {100, 120, 172, 148}, std::nullopt},
        {"touching the edge from outside", {400, 40, 460, 68}, std::nullopt},
        {"a sliver seen: no room for a ring", {100, 98, 172, 140}, std::nullopt},
        {"not a number", {nan, 40, 172, 68}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(focus_mark_rect(c.control, area), c.mark) << c.name;
    }
}

// WCAG's relative luminance and contrast ratio.
double luminance(Color32 c) {
    const auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Color32 a, Color32 b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On every fill a focused control shows (the panels, the raised and pressed fills of a hovered
// control, the tab strip, the include and exclude chips, a white field) the ring or the line
// inside it stands out at 3:1 at least, and the two always stand out from each other.
TEST(FocusMark, ItsColoursStandOutOnEveryFillInBothThemes) {
    for (const bool dark : {true, false}) {
        const Palette palette = Palette::for_theme(dark);
        const FocusMarkColors mark = focus_mark_colors(palette);
        EXPECT_GE(contrast(mark.ring, mark.line), 3.0) << (dark ? "dark" : "light");
        for (const Color32 fill : {palette.bg, palette.surface, palette.surface_raised,
                                   palette.surface_hover, palette.bg_deep, palette.panel,
                                   palette.accent, palette.danger, Color32::hex(0xFFFFFF)}) {
            EXPECT_GE(std::max(contrast(mark.ring, fill), contrast(mark.line, fill)), 3.0)
                << (dark ? "dark" : "light") << " on " << std::hex << int{fill.r} << ' '
                << int{fill.g} << ' ' << int{fill.b};
        }
    }
}

}  // namespace
}  // namespace moss
