/*
 * Tests the theme palettes and colour helpers: the numbered dark and light sets and their named
 * fields, the fallback to the dark set before anything is installed, how apply_palette fills an
 * ImGuiStyle, lerp_color's clamping and alpha, the mapping of file names to colour categories, and
 * cushion shading. Most tests compare plain values. The cushion painting test needs a live ImGui
 * frame, which the CushionPaint fixture opens before each test and closes after it.
 */
#include "gui/palette.h"

#include <gtest/gtest.h>

#include "gui/headless_context_support.h"

namespace moss {
namespace {

// Checks a sample of numbered slots in both sets against fixed values, then checks that some named
// fields are the same colours as those slots.
TEST(Palette, DarkAndLightSetsByNumber) {
    const Palette dark = Palette::for_theme(true);
    const Palette light = Palette::for_theme(false);
    EXPECT_FALSE(dark.light);
    EXPECT_TRUE(light.light);
    struct Case {
        std::size_t index;
        std::uint32_t dark;
        std::uint32_t light;
    };
    const Case cases[] = {
        {0, 0x0F172A, 0xF8FAFC},  {1, 0x1E293B, 0xFFFFFF},  {4, 0x020617, 0xF1F5F9},
        {5, 0x1E293B, 0xE2E8F0},  {8, 0xF8FAFC, 0x0F172A},  {9, 0xCBD5E1, 0x475569},
        {10, 0x94A3B8, 0x64748B}, {11, 0x475569, 0xE2E8F0}, {13, 0x06B6D4, 0x06B6D4},
        {15, 0x22D3EE, 0x06B6D4}, {19, 0xE11D48, 0xE11D48}, {26, 0xFACC15, 0xFACC15},
        {27, 0x94A3B8, 0x64748B},
    };
    // Each failure message carries the slot index, so a mismatch names the slot.
    for (const Case& c : cases) {
        EXPECT_EQ(dark.at(c.index), Color32::hex(c.dark)) << "colour " << c.index;
        EXPECT_EQ(light.at(c.index), Color32::hex(c.light)) << "colour " << c.index;
    }
    // Named fields follow the numbering.
    EXPECT_EQ(dark.text_muted, dark.at(10));
    EXPECT_EQ(light.accent_bright, light.at(15));
    EXPECT_EQ(light.text_faint, light.at(27));
    // 16 to 26 are shared by both sets.
    for (std::size_t i = 16; i <= 26; ++i) {
        EXPECT_EQ(dark.at(i), light.at(i)) << "colour " << i;
    }
}

// A default InstalledPalette has had nothing applied, so current_palette returns the dark set
// until apply_palette records another one.
TEST(Palette, CurrentPaletteFallsBackToDarkUntilApplied) {
    InstalledPalette installed;
    EXPECT_EQ(current_palette(installed), Palette::for_theme(true));

    ImGuiStyle style;
    apply_palette(Palette::for_theme(false), false, style, installed);
    EXPECT_EQ(current_palette(installed), Palette::for_theme(false));
    EXPECT_TRUE(current_palette(installed).light);
}

TEST(Palette, ApplyInstallsTheColoursInTheStyle) {
    InstalledPalette installed;
    ImGuiStyle style;
    const Palette light = Palette::for_theme(false);
    apply_palette(light, false, style, installed);
    // Both sides are packed to ImU32 before comparing, so the float channels stored in the style
    // are matched at byte precision.
    auto same = [](const ImVec4& v, Color32 c) {
        return ImGui::ColorConvertFloat4ToU32(v) == to_imgui(c);
    };
    EXPECT_TRUE(same(style.Colors[ImGuiCol_WindowBg], light.bg));
    EXPECT_TRUE(same(style.Colors[ImGuiCol_PopupBg], light.surface));
    EXPECT_TRUE(same(style.Colors[ImGuiCol_Text], light.text));
    EXPECT_TRUE(same(style.Colors[ImGuiCol_ButtonHovered], light.surface_raised));
    EXPECT_TRUE(same(style.Colors[ImGuiCol_ButtonActive], light.surface_hover));
    EXPECT_TRUE(same(style.Colors[ImGuiCol_Border], light.border));
    // apply_palette also sets style metrics, not just colours.
    EXPECT_FLOAT_EQ(style.WindowBorderSize, 1.0f);
}

TEST(LerpColor, ClampsAndKeepsOpaque) {
    const Color32 a = Color32::hex(0x000000);
    const Color32 b = Color32::hex(0xFF8040);
    // t outside [0, 1] is clamped: -1 yields a and 2 yields b.
    EXPECT_EQ(lerp_color(a, b, -1.0f), a);
    EXPECT_EQ(lerp_color(a, b, 0.0f), a);
    EXPECT_EQ(lerp_color(a, b, 2.0f), b);
    // Per channel: 0xFF at half is 127.5, cut to 0x7F; 0x80 gives 0x40; 0x40 gives 0x20.
    EXPECT_EQ(lerp_color(a, b, 0.5f), Color32::hex(0x7F4020));  // cut, not rounded
    EXPECT_EQ(lerp_color(a, b, 0.3f).a, 255);
}

TEST(LerpColor, TranslucentStartMovesTowardOpaque) {
    const Color32 clear = Color32::transparent();
    const Color32 white = Color32::hex(0xFFFFFF);
    EXPECT_EQ(lerp_color(clear, white, 0.0f), Color32::transparent());
    const Color32 half = lerp_color(clear, white, 0.5f);
    // Alpha runs from 0 to 255, and half of that, 127.5, is cut to 127.
    EXPECT_EQ(half.a, 127);
    // Channels 127 premultiplied by 127/255.
    EXPECT_EQ(half.r, 63);
    EXPECT_EQ(lerp_color(clear, white, 1.0f), white);
}

// The cases assert that only the last extension counts and letters are lower-cased, that the
// folder flag wins over any name, and that a leading or trailing dot gives Other. A dotless name
// is matched whole, as "go" and "lock" show.
TEST(FileColorCategory, ByLastLowerCasedExtension) {
    struct Case {
        const char* name;
        bool folder;
        ColorCategory expected;
    };
    const Case cases[] = {
        {"Movie.MKV", false, ColorCategory::Video},
        {"archive.tar.gz", false, ColorCategory::Archive},
        {"README", false, ColorCategory::Other},
        {".gitignore", false, ColorCategory::Other},
        {"photos.jpg", true, ColorCategory::Directory},
        {"trailing.", false, ColorCategory::Other},
        {"go", false, ColorCategory::Code},
        {"lock", false, ColorCategory::System},
        {"song.FLAC", false, ColorCategory::Audio},
        {"report.Docx", false, ColorCategory::Document},
        {"setup.exe", false, ColorCategory::Executable},
        {"lib.so", false, ColorCategory::System},
        {"app.svelte", false, ColorCategory::Code},
        // Full Unicode lower-casing: the Kelvin sign becomes "k".
        {"main.\xE2\x84\xAAt", false, ColorCategory::Code},
        {"\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB.\xD0\x94\xD0\x9E\xD0\x9A", false, ColorCategory::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(file_color_category(c.name, c.folder), c.expected) << c.name;
    }
}

TEST(ColorCategory, FixedColours) {
    EXPECT_EQ(color_category_color(ColorCategory::Video), Color32::hex(0xA855F7));
    EXPECT_EQ(color_category_color(ColorCategory::System), Color32::hex(0x6366F1));
    EXPECT_EQ(color_category_color(ColorCategory::Executable), Color32::hex(0xEF4444));
    EXPECT_EQ(color_category_color(ColorCategory::Other), Color32::hex(0x84CC16));
}

// All five colours come from one base colour and are compared to fixed values.
TEST(Cushion, CornerAndOutlineColours) {
    const CushionColors c = cushion_colors(Color32::hex(0x3B82F6));
    EXPECT_EQ(c.top_left, Color32::hex(0x6CA1F8));
    EXPECT_EQ(c.top_right, Color32::hex(0x5391F7));
    EXPECT_EQ(c.bottom_right, Color32::hex(0x306BCA));
    EXPECT_EQ(c.bottom_left, Color32::hex(0x3576E0));
    EXPECT_EQ(c.outline, Color32::hex(0x2F68C4));
}

class CushionPaint : public ::testing::Test {
  protected:
    // The display size must be set before NewFrame so the foreground draw list exists for the
    // test.
    void SetUp() override {
        testing::start_headless_context(ImVec2(400, 400));
        ImGui::NewFrame();
    }
    // EndFrame has to run while the context is alive, so it comes before DestroyContext.
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
};

TEST_F(CushionPaint, SmallCellIsFlatLargeCellIsShaded) {
    ImDrawList* painter = ImGui::GetForegroundDrawList();
    const int before = painter->VtxBuffer.Size;
    // A 19-px-wide cell takes the flat path, while the 20x20 cell below is shaded.
    paint_cushion_rect(painter, ImVec2(0, 0), ImVec2(19, 100), Color32::hex(0x3B82F6));
    // Counting from the size before the call isolates this call's vertices.
    const int flat = painter->VtxBuffer.Size - before;
    // A flat rounded rectangle uses one colour for every vertex (its soft edge only fades).
    for (int i = before; i < painter->VtxBuffer.Size; ++i) {
        // Alpha is masked off because the anti-aliased edge fades alpha only.
        EXPECT_EQ(painter->VtxBuffer[i].col & 0x00FFFFFF,
                  to_imgui(Color32::hex(0x3B82F6)) & 0x00FFFFFF);
    }
    EXPECT_GT(flat, 0);

    const int start = painter->VtxBuffer.Size;
    paint_cushion_rect(painter, ImVec2(0, 0), ImVec2(20, 20), Color32::hex(0x3B82F6));
    ASSERT_GE(painter->VtxBuffer.Size - start, 4);
    // The shaded mesh starts with its four corners in the order top-left, top-right, bottom-right,
    // bottom-left, matching cushion_colors.
    EXPECT_EQ(painter->VtxBuffer[start + 0].col, to_imgui(Color32::hex(0x6CA1F8)));
    EXPECT_EQ(painter->VtxBuffer[start + 1].col, to_imgui(Color32::hex(0x5391F7)));
    EXPECT_EQ(painter->VtxBuffer[start + 2].col, to_imgui(Color32::hex(0x306BCA)));
    EXPECT_EQ(painter->VtxBuffer[start + 3].col, to_imgui(Color32::hex(0x3576E0)));
    // The outline follows the mesh.
    bool outlined = false;
    // Outline vertices follow the four corners; their alpha is masked for the same edge fade.
    for (int i = start + 4; i < painter->VtxBuffer.Size; ++i) {
        outlined |= (painter->VtxBuffer[i].col & 0x00FFFFFF) ==
                    (to_imgui(Color32::hex(0x2F68C4)) & 0x00FFFFFF);
    }
    EXPECT_TRUE(outlined);
}

}  // namespace
}  // namespace moss
