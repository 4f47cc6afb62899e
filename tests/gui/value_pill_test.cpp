/*
 * Tests the status bar's value pill in headless frames. The fixture's `pill` runs one frame at a
 * given time, pointer and button state. It returns the click result and keeps the item rectangle.
 * `icon_alphas` matches each drawn image to a texture in the icon cache to read every radio icon's
 * alpha. The tests cover the pill's size, clicks that report on release only when unselected, 0.2
 * s cross-fades between icons, and a cache whose loader makes no textures.
 */
#include "gui/widgets/value_pill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "gui/headless_support.h"
#include "gui/widgets/painting.h"

namespace moss {
namespace {

// The pill gets the same id every frame, so the toolkit follows its hover and press from one frame
// to the next.
constexpr ImGuiID kPill = 0x5150;
constexpr Color32 kTextSecondary = Color32::hex(0xCBD5E1);

class ValuePill : public testing::HeadlessFrames {
  protected:
    // One frame of the pill; returns its click result and keeps its rectangle.
    bool pill(double time, bool selected, ImVec2 mouse = ImVec2(-100, -100), bool down = false) {
        bool clicked = false;
        run_frame(time, mouse, down, [&](Frame& frame) {
            clicked = status_bar_value_pill(frame, icons_, "Size:", "1 KiB", selected, kPill,
                                            "help", "analogy", kTextSecondary);
            // The pill is the last item submitted, so the item rectangle read here is its own.
            rect_min_ = ImGui::GetItemRectMin();
            rect_size_ = ImGui::GetItemRectSize();
        });
        return clicked;
    }

    // Alpha of each radio icon drawn in the last frame, by icon.
    std::map<Icon, int> icon_alphas() const {
        std::map<Icon, int> alphas;
        for (const testing::DrawnImage& image : drawn_images()) {
            // Each drawn image is matched to its icon through the cache's textures, whose keys
            // pair an icon with a colour.
            for (const auto& [key, texture] : icons_.textures) {
                if (texture->id() == image.texture) {
                    alphas[key.icon] = image.alpha;
                }
            }
        }
        return alphas;
    }

    IconCache icons_{loader()};
    ImVec2 rect_min_;
    ImVec2 rect_size_;
};

TEST_F(ValuePill, SizeIsTextWidthPlusTwenty) {
    pill(1.0, false);
    // The width is label, space and value at size 12 plus 20. For example, a text 60 px wide gives
    // 80.
    EXPECT_FLOAT_EQ(rect_size_.x, text_width(fonts_, 12, "Size: 1 KiB") + 20);
    EXPECT_FLOAT_EQ(rect_size_.y, 16);
}

TEST_F(ValuePill, ClickReportsOnlyWhenNotSelected) {
    pill(1.0, false);
    const ImVec2 inside(rect_min_.x + 5, rect_min_.y + 8);
    // Hover alone and the held press report nothing. Only the release frame at 1.3 reports, and
    // the frame after it does not report again.
    EXPECT_FALSE(pill(1.1, false, inside, false));
    EXPECT_FALSE(pill(1.2, false, inside, true));
    EXPECT_TRUE(pill(1.3, false, inside, false));
    EXPECT_FALSE(pill(1.4, false, inside, false));
    // The selected option reports nothing.
    EXPECT_FALSE(pill(1.5, true, inside, true));
    EXPECT_FALSE(pill(1.6, true, inside, false));
}

TEST_F(ValuePill, SelectionFadesInWithOneTexturePerIcon) {
    pill(1.0, false);
    EXPECT_EQ(icon_alphas(), (std::map<Icon, int>{{Icon::RadioInactive, 255}}));
    // Selected from now on: the active icon fades in over 0.2 s above the fading inactive one.
    pill(1.0001, true);
    pill(1.1, true);
    std::map<Icon, int> alphas = icon_alphas();
    EXPECT_NEAR(alphas[Icon::RadioActive], 127, 3);
    EXPECT_NEAR(alphas[Icon::RadioInactive], 127, 3);
    // At 1.3 the fade is over and only the active icon is drawn, fully opaque.
    pill(1.3, true);
    EXPECT_EQ(icon_alphas(), (std::map<Icon, int>{{Icon::RadioActive, 255}}));
    // Deselected: the inactive icon at once.
    pill(1.4, false);
    EXPECT_EQ(icon_alphas(), (std::map<Icon, int>{{Icon::RadioInactive, 255}}));
    // Every fade was drawn from the same opaque white textures.
    EXPECT_EQ(icons_.textures.size(), 2u);
    for (const auto& [key, texture] : icons_.textures) {
        EXPECT_EQ(key.color, Color32::hex(0xFFFFFF));
    }
}

TEST_F(ValuePill, HoverCrossFadesTheIcons) {
    pill(1.0, false);
    const ImVec2 inside(rect_min_.x + 5, rect_min_.y + 8);
    // Hover begins just after 1.0. At 1.1 the hover and inactive icons are each near half alpha,
    // and by 1.25 only the hover icon remains.
    pill(1.0001, false, inside);
    pill(1.1, false, inside);
    std::map<Icon, int> alphas = icon_alphas();
    EXPECT_NEAR(alphas[Icon::RadioHover], 127, 3);
    EXPECT_NEAR(alphas[Icon::RadioInactive], 127, 3);
    pill(1.25, false, inside);
    EXPECT_EQ(icon_alphas(), (std::map<Icon, int>{{Icon::RadioHover, 255}}));
}

TEST_F(ValuePill, WorksWithoutIcons) {
    // The loader returns no texture, so the pill must lay out and click with no icon at all.
    IconCache failing([](RgbaImage, std::string) -> TextureHandle { return nullptr; });
    bool clicked = false;
    run_frame(1.0, ImVec2(-1, -1), false, [&](Frame& frame) {
        status_bar_value_pill(frame, failing, "Size:", "", false, kPill, "a", "b", kTextSecondary);
        rect_min_ = ImGui::GetItemRectMin();
        rect_size_ = ImGui::GetItemRectSize();
    });
    // An empty value still leaves the label, the space and the 20 px.
    EXPECT_FLOAT_EQ(rect_size_.x, text_width(fonts_, 12, "Size: ") + 20);
    const ImVec2 inside(rect_min_.x + 3, rect_min_.y + 8);
    for (int i = 0; i < 3; ++i) {
        // The button is up in the first frame, down in the second and up in the third, so
        // `clicked` holds the release frame's result.
        run_frame(1.1 + 0.1 * i, inside, i == 1, [&](Frame& frame) {
            clicked = status_bar_value_pill(frame, failing, "Size:", "", false, kPill, "a", "b",
                                            kTextSecondary);
        });
    }
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(drawn_images().empty());
}

}  // namespace
}  // namespace moss
