/*
 * Checks the font path on this system's sans faces. Lookup finds distinct regular and bold files.
 * `build_fonts` bakes faces that hold the interface's characters. `font_at` picks the nearest
 * baked size at the screen's density. Absent faces fall back to the built-in font.
 * `split_leading_emoji` turns a leading folder or file emoji into an icon. `system_face` feeds
 * `build_fonts` from the real lookup, so these tests need a DejaVu Sans face installed, as
 * `FindsRegularAndBoldSans` asserts.
 */
#include "gui/fonts.h"

#include <gtest/gtest.h>

#include "gui/emoji_text.h"
#include "gui/name_glyphs.h"
#include "platform/gui/font_lookup.h"

namespace moss {
namespace {

// A fresh `FontLookup` per call. The result fills `build_fonts`'s regular or bold argument.
std::optional<FontFace> system_face(bool bold) {
    return read_interface_face(FontLookup().sans_font(bold));
}

TEST(FontLookup, FindsRegularAndBoldSans) {
    const auto regular = FontLookup().sans_font(false);
    const auto bold = FontLookup().sans_font(true);
    ASSERT_TRUE(regular.has_value());
    ASSERT_TRUE(bold.has_value());
    EXPECT_NE(*regular, *bold);
    EXPECT_NE(regular->find("DejaVuSans"), std::string::npos);
}

TEST(Fonts, BakedFacesCoverTheInterfaceCharacters) {
    ImFontAtlas atlas;
    const FontSet fonts = build_fonts(atlas, 1.0f, system_face(false), system_face(true));
    ASSERT_TRUE(atlas.IsBuilt());
    ASSERT_NE(fonts.default_font, nullptr);
    EXPECT_FLOAT_EQ(fonts.default_font->FontSize, kDefaultFontSize);
    // Each code point must be baked into the default font itself. `FindGlyphNoFallback` gives null
    // for a missing one rather than the fallback glyph.
    const ImWchar wanted[] = {'A',    0x0105, 0x0416, 0x044F, 0x2026, 0x2014, 0x2212,
                              0x00AB, 0x00BB, 0x2318, 0x2190, 0x00D7, 0xFFFD};
    for (ImWchar c : wanted) {
        EXPECT_NE(fonts.default_font->FindGlyphNoFallback(c), nullptr) << std::hex << c;
    }
}

TEST(Fonts, NearestSizeAndDensity) {
    ImFontAtlas atlas;
    const FontSet fonts = build_fonts(atlas, 2.0f, system_face(false), system_face(true));
    ASSERT_TRUE(atlas.IsBuilt());
    ImFont* thirteen = font_at(fonts, 13.0f);
    // At density 2 a 13 px font is baked at 26 px and drawn at scale 0.5, so it looks 13 px on
    // screen.
    EXPECT_FLOAT_EQ(thirteen->FontSize, 26.0f);  // baked at the screen's density
    EXPECT_FLOAT_EQ(thirteen->Scale, 0.5f);
    EXPECT_EQ(font_at(fonts, 13.2f), thirteen);
    EXPECT_NE(font_at(fonts, 13.0f, true), thirteen);
    // A 64 px request gets FontSize 56, that is 28 px at density 2: no baked regular size lies
    // nearer to 64.
    EXPECT_FLOAT_EQ(font_at(fonts, 64.0f)->FontSize, 56.0f);
    // No bold face at 28: the nearest bold one.
    EXPECT_FLOAT_EQ(font_at(fonts, 28.0f, true)->FontSize, 36.0f);
}

TEST(Fonts, MissingFilesFallBackToTheBuiltInFont) {
    ImFontAtlas atlas;
    const FontSet fonts = build_fonts(atlas, 1.0f, std::nullopt, std::nullopt);
    ASSERT_NE(fonts.default_font, nullptr);
    EXPECT_TRUE(atlas.IsBuilt());
    // With both faces absent, only the built-in font exists, so bold and regular requests give the
    // same ImFont.
    EXPECT_EQ(font_at(fonts, 12.0f, true), font_at(fonts, 12.0f));
}

TEST(EmojiText, LeadingFolderOrFileEmojiBecomesAnIcon) {
    struct Case {
        const char* text;
        std::optional<Icon> icon;
        std::string_view rest;
    };
    // Only an emoji at the very start becomes an icon, and the rest keeps its leading space. Extra
    // bytes after the emoji in the third case go with it. An emoji later in the text, empty text
    // and a cut-off sequence all give no icon and leave the text whole.
    const Case cases[] = {
        {"\xF0\x9F\x93\x81 Folder (12 Files:)", Icon::Folder, " Folder (12 Files:)"},
        {"\xF0\x9F\x93\x84 report.pdf", Icon::File, " report.pdf"},
        {"\xF0\x9F\x93\x81\xEF\xB8\x8F docs", Icon::Folder, " docs"},
        {"plain \xF0\x9F\x93\x81", std::nullopt, "plain \xF0\x9F\x93\x81"},
        {"", std::nullopt, ""},
        {"\xF0\x9F\x93", std::nullopt, "\xF0\x9F\x93"},
    };
    for (const Case& c : cases) {
        const LeadingIcon split = split_leading_emoji(c.text);
        EXPECT_EQ(split.icon, c.icon) << c.text;
        EXPECT_EQ(split.rest, c.rest) << c.text;
    }
}

}  // namespace
}  // namespace moss
