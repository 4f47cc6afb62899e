// Where a menu opened at a click lies: at the click when it fits, else pushed back inside; and
// how wide its rows are.
#include <gtest/gtest.h>

#include <vector>

#include "gui/menu_placement.h"

namespace moss {
namespace {

TEST(MenuPlacement, TheCornerStaysAtTheClickUnlessTheMenuWouldLeaveTheWindow) {
    const Rect window{0, 0, 1200, 800};
    const Vec2 menu{180, 140};
    struct Case {
        const char* name;
        Vec2 click;
        Vec2 corner;
    };
    const Case cases[] = {
        {"fits", {100, 100}, {100, 100}},
        {"exactly fits", {1020, 660}, {1020, 660}},
        {"near the right edge: moved left", {1150, 100}, {1020, 100}},
        {"near the bottom: moved up", {100, 790}, {100, 660}},
        {"in the corner: both", {1199, 799}, {1020, 660}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(menu_corner(c.click, menu, window), c.corner) << c.name;
    }
    // A window that does not start at 0 and a menu larger than the window.
    EXPECT_EQ(menu_corner({250, 100}, menu, Rect{40, 50, 300, 200}), (Vec2{120, 60}));
    EXPECT_EQ(menu_corner({500, 500}, Vec2{2000, 2000}, window), (Vec2{0, 0}));
}

// A label starts 32 px into its row and keeps 8 px after its end.
TEST(MenuRowWidth, TheWidestLabelWidensEveryRowPastTheLeast) {
    struct Case {
        const char* name;
        std::vector<float> labels;
        float width;
    };
    const Case cases[] = {
        {"no labels", {}, 172},
        {"all short", {60, 110, 90}, 172},
        {"the widest exactly fills the least", {90, 132}, 172},
        {"one longer", {90, 150.5f, 60}, 190.5f},
        {"the widest wins wherever it is", {200, 150}, 240},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(menu_row_width(172, c.labels), c.width) << c.name;
    }
}

}  // namespace
}  // namespace moss
