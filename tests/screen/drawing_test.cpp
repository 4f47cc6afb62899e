// Draws every icon, flag and toast kind through the real OpenGL path into an offscreen
// framebuffer and checks the colours where they should be.
#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GL/glext.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_opengl3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gui/fonts.h"
#include "gui/icons.h"
#include "gui/layers.h"
#include "gui/mod.h"
#include "gui/palette.h"
#include "gui/sunburst/sunburst_colors.h"
#include "gui/sunburst_trees.h"
#include "gui/toast_view.h"
#include "gui/views.h"
#include "platform/gui/font_lookup.h"
#include "platform/gui/gl_texture.h"
#include "platform/gui/keep_libraries.h"
#include "screen/offscreen_support.h"

namespace moss {
namespace {

constexpr float kTile = 32.0f;
constexpr float kIconSize = 24.0f;

TEST_F(OffscreenDrawing, IconsFlagsAndToastsLandWhereTheyShould) {
    IconCache icons(gl_texture_loader());
    FlagCache flags(gl_texture_loader());
    Toasts toasts;
    const Instant now = Clock::now();
    const Instant shown = now - std::chrono::seconds(1);
    toasts.push("Scan complete", ToastKind::Info);
    toasts.push("Saved", ToastKind::Success);
    toasts.push("Careful", ToastKind::Warning);
    toasts.push("Could not load the saved scan", ToastKind::Error);
    toasts.start_new(shown);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    const Palette palette = Palette::for_theme(true);
    ImDrawList* back = ImGui::GetBackgroundDrawList();
    back->AddRectFilled(ImVec2(0, 0), ImVec2(kWidth, kHeight), to_imgui(palette.bg));
    const Color32 white = Color32::hex(0xFFFFFF);
    for (int i = 0; i < static_cast<int>(kIconCount); ++i) {
        const Icon icon = static_cast<Icon>(i + 1);
        const ImVec2 at(8 + (i % 9) * kTile, 8 + (i / 9) * kTile);
        const TextureHandle texture = icon_texture(icons, 1.0f, icon, 24, white);
        ASSERT_NE(texture, nullptr) << icon_name(icon);
        back->AddImage(texture->id(), at, ImVec2(at.x + kIconSize, at.y + kIconSize));
    }
    for (int i = 0; i < static_cast<int>(kLanguageCount); ++i) {
        const TextureHandle texture = flag_texture(flags, 1.0f, kAllLanguages[i], 24);
        ASSERT_NE(texture, nullptr);
        const ImVec2 at(8 + i * kTile, 120);
        back->AddImage(texture->id(), at, ImVec2(at.x + 24, at.y + 16));
    }
    Frame frame;
    frame.now = now;
    frame.fonts = &fonts_;
    EXPECT_TRUE(draw_toasts(toasts, frame, ImVec2(0, 0), ImVec2(kWidth, kHeight), icons));
    apply_layers(frame);
    render();

    // Every line icon shows white strokes in its tile; the radio icons their own colours.
    const unsigned radio[] = {0x64748B, 0x94A3B8, 0x06B6D4};
    for (int i = 0; i < static_cast<int>(kIconCount); ++i) {
        const int x = 8 + (i % 9) * static_cast<int>(kTile);
        const int y = 8 + (i / 9) * static_cast<int>(kTile);
        const unsigned expected = i < 24 ? 0xFFFFFFu : radio[i - 24];
        EXPECT_TRUE(region_has(x, y, x + 24, y + 24, expected))
            << icon_name(static_cast<Icon>(i + 1));
    }
    // Flags: German bands top to bottom, French bands left to right.
    EXPECT_EQ(rgb(8 + 2 * 32 + 12, 120 + 2), 0x000000u);
    EXPECT_EQ(rgb(8 + 2 * 32 + 12, 120 + 8), 0xDD0000u);
    EXPECT_EQ(rgb(8 + 2 * 32 + 12, 120 + 13), 0xFFCE00u);
    EXPECT_EQ(rgb(8 + 3 * 32 + 4, 128), 0x0055A4u);
    EXPECT_EQ(rgb(8 + 3 * 32 + 20, 128), 0xEF4135u);

    // Toasts: oldest at the bottom, 16 px from the corner, 48 px high, 8 px apart.
    const int x = kWidth - 16 - 300;
    const unsigned kinds[] = {0x22D3EE, 0x10B981, 0xFBBF24, 0xF43F5E};
    for (int k = 0; k < 4; ++k) {
        const int y = kHeight - 16 - 48 - k * 56;
        EXPECT_EQ(rgb(x + 5, y + 24), kinds[k]) << "band of toast " << k;
        EXPECT_EQ(rgb(x + 294, y + 24), 0x1E293Bu) << "card of toast " << k;
        EXPECT_TRUE(region_has(x + 48, y + 14, x + 288, y + 30, 0xF8FAFCu)) << "text " << k;
        EXPECT_EQ(rgb(x + 150, y + 1), kinds[k]) << "rim of toast " << k;
    }
    // The error toast's x icon crosses in its middle.
    const int error_y = kHeight - 16 - 48 - 3 * 56;
    EXPECT_EQ(rgb(x + 32, error_y + 24), 0xF43F5Eu);
    // Outside the toasts the background shows.
    EXPECT_EQ(rgb(x - 20, kHeight - 40), palette.bg == Color32::hex(0x0F172A) ? 0x0F172Au : 0u);
    EXPECT_EQ(rgb(kWidth - 8, kHeight - 8), 0x0F172Au);
}

// The sunburst of a small folder in an 800 × 600 view: centre (400, 300), R = 285, hole 42.75
// (0.15 R), rings 48.45 wide (0.17 R). "big" (a folder holding one file) spans 0 to 0.6 of the
// circle, the file "small" the rest; the legend sits at (584, 16) to (784, 416).
class SunburstDrawing : public OffscreenDrawing {
  protected:
    void SetUp() override {
        OffscreenDrawing::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        app_ = std::make_unique<App>(gl_texture_loader());
        app_->tabs.emplace_back(now_);
        test::TreeMaker t;
        t.dir("root", std::nullopt, 1000);
        t.dir("big", 0, 600);
        t.file("inner", 1, 600);
        t.file("small", 0, 400);
        app_->active().tree = t.tree;
    }
    void TearDown() override {
        app_.reset();
        OffscreenDrawing::TearDown();
    }

    void draw(Rect view, ImVec2 mouse = ImVec2(-1, -1)) {
        now_ += std::chrono::milliseconds(100);
        ImGui::GetIO().MousePos = mouse;
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        Frame frame;
        frame.now = now_;
        frame.fonts = &fonts_;
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kWidth, kHeight));
        ImGui::Begin("host", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                         ImGuiWindowFlags_NoSavedSettings);
        place_in_layer(frame, Layer::Panels);
        sunburst_view(*app_, view, frame);
        ImGui::End();
        apply_layers(frame);
        render();
    }

    unsigned at(float angle, float radius) const {
        return rgb(static_cast<int>(std::lround(400 + std::cos(angle) * radius)),
                   static_cast<int>(std::lround(300 + std::sin(angle) * radius)));
    }
    static unsigned hex(Rgb c) { return (unsigned{c.r} << 16) | (unsigned{c.g} << 8) | c.b; }

    Instant now_ = Clock::now();
    std::unique_ptr<App> app_;
};

TEST_F(SunburstDrawing, RingsCentreAndLegend) {
    const Rect view{0, 0, kWidth, kHeight};
    draw(view);
    const float big = 3.3f;  // away from the labels at the segments' mid angles
    const unsigned big_color = hex(segment_color(0.6f * 3.1415927f, true, 1));
    EXPECT_EQ(at(big, 40), 0x32323Cu) << "hole";
    EXPECT_EQ(at(big, 46), big_color) << "ring 1 from 0.15 R";
    EXPECT_EQ(at(big, 88), big_color);
    EXPECT_EQ(at(big, 95), 0x64646Eu) << "ring 2: a file at depth 2";
    EXPECT_EQ(at(big, 136), 0x64646Eu);
    EXPECT_EQ(at(big, 143), 0x000000u) << "nothing on ring 3";
    EXPECT_EQ(at(5.5f, 67), 0x6E6E78u) << "the small file on ring 1";
    EXPECT_TRUE(region_has(396, 255, 404, 260, 0x50505A)) << "the disc's outline";
    // Legend: frame, title bar, the swatches of its two rows.
    EXPECT_EQ(rgb(700, 300), 0x1E293Bu);
    EXPECT_EQ(rgb(620, 20), 0x334155u);
    EXPECT_TRUE(region_has(582, 100, 586, 300, 0x475569)) << "outline";
    EXPECT_EQ(rgb(596, 61), 0xCE3030u) << "first row: a folder, hue 0";
    EXPECT_EQ(rgb(596, 87), 0x6E6E78u) << "second row: a file";

    // Hovered for a while: "big" and its file pushed out by 8 px and lightened.
    app_->active().back_stack.push_back(0);
    const ImVec2 mouse(400 + std::cos(2.5f) * 67, 300 + std::sin(2.5f) * 67);
    for (int i = 0; i < 4; ++i) {
        draw(view, mouse);
    }
    EXPECT_EQ(app_->active().sunburst_hover, 1u);
    EXPECT_EQ(at(big, 46), 0x000000u) << "the branch left the hole's edge";
    EXPECT_EQ(at(big, 95), hex(lighten_color(segment_color(0.6f * 3.1415927f, true, 1), 0.25f)));
    EXPECT_EQ(at(big, 143), hex(lighten_color(Rgb::hex(0x64646E), 0.1f)));
    EXPECT_EQ(at(5.5f, 67), 0x6E6E78u) << "the rest keeps its colour";
    EXPECT_EQ(rgb(398, 298), 0x9696A0u) << "back triangle";
}

TEST_F(SunburstDrawing, LegendStaysInsideAShortView) {
    draw(Rect{0, 0, kWidth, 200});
    EXPECT_EQ(rgb(700, 150), 0x1E293Bu);
    EXPECT_EQ(rgb(700, 300), 0x000000u) << "below the view the legend is cut off";
    EXPECT_EQ(rgb(700, 202), 0x000000u);
}

}  // namespace
}  // namespace moss
