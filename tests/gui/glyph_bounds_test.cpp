// Faces and glyphs whose proportions would have a glyph baked far larger than its text: a face
// one unit high made each glyph of a 14-pixel name 15,000 × 21,000 texels. Such faces are refused,
// such glyphs are not drawn, and sound ones of unusual shape still are.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <optional>

#include "gui/glyph_raster.h"
#include "support/damaged_fonts.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

// DejaVu Sans: 2,048 units an em, ascender 1,901, descender −483.
std::optional<std::string> dejavu_bytes() {
    const auto file = testing::dejavu_sans_file();
    return file ? std::optional(testing::read_text(*file)) : std::nullopt;
}

// The glyph number FreeType maps a character of the face to.
unsigned glyph_of(const std::string& bytes, char32_t code) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    unsigned glyph = 0;
    if (FT_Init_FreeType(&library) == 0) {
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face) == 0) {
            glyph = FT_Get_Char_Index(face, code);
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
    return glyph;
}

TEST(FaceProportions, ALineOutOfAllProportionToTheEmIsRefused) {
    const auto intact = dejavu_bytes();
    if (!intact) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    struct Case {
        int ascender;
        int descender;
        bool used;
    };
    const Case cases[] = {
        {1901, -483, true},    // as shipped
        {512, 0, true},        // a quarter of the em
        {6144, -2048, true},   // four ems, as tall scripts' faces come near
        {1, 0, false},         // one unit
        {300, 0, false},       // a seventh of the em
        {32000, -1000, false}  // sixteen ems
    };
    for (const Case& c : cases) {
        const std::optional<FontFace> face =
            FontFace::parse(testing::with_line(*intact, c.ascender, c.descender));
        EXPECT_EQ(face.has_value(), c.used) << c.ascender << ", " << c.descender;
        if (face) {
            // A glyph of a sound face stays within a few lines of the size asked for.
            const std::optional<GlyphBitmap> glyph = face->rasterize(U'Ж', 14.0f);
            ASSERT_TRUE(glyph.has_value());
            EXPECT_LE(glyph->height, 4 * 14);
        }
    }
}

TEST(GlyphBounds, AGlyphManyLinesWideIsNotDrawn) {
    const auto intact = dejavu_bytes();
    if (!intact) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    // Ω drawn as two copies of A 30,000 units apart: thirteen lines wide.
    const std::string bytes = testing::with_glyph_drawn_twice(*intact, glyph_of(*intact, U'Ω'),
                                                              glyph_of(*intact, U'A'), 30000);
    const std::optional<FontFace> face = FontFace::parse(bytes);
    ASSERT_TRUE(face.has_value());
    for (const float pixels : {10.0f, 14.0f, 56.0f}) {
        EXPECT_FALSE(face->rasterize(U'Ω', pixels).has_value()) << pixels;
        EXPECT_TRUE(face->rasterize(U'A', pixels).has_value()) << pixels;
    }
    // Two lines apart it is a glyph like others.
    const std::string near = testing::with_glyph_drawn_twice(*intact, glyph_of(*intact, U'Ω'),
                                                             glyph_of(*intact, U'A'), 4000);
    const std::optional<GlyphBitmap> wide = FontFace::parse(near)->rasterize(U'Ω', 14.0f);
    ASSERT_TRUE(wide.has_value());
    EXPECT_GT(wide->width, 2 * 14);
}

TEST(GlyphBounds, AGlyphLargerThanTheRoomLeftIsNotDrawn) {
    const auto intact = dejavu_bytes();
    if (!intact) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    const std::optional<FontFace> face = FontFace::parse(*intact);
    ASSERT_TRUE(face.has_value());
    const std::optional<GlyphBitmap> whole = face->rasterize(U'W', 64.0f);
    ASSERT_TRUE(whole.has_value());
    const int w = whole->width;
    const int h = whole->height;
    struct Case {
        TexelSize room;
        bool drawn;
    };
    const Case cases[] = {
        {{w, h}, true},
        {{w - 1, h}, false},
        {{w, h - 1}, false},
        {{0, 0}, false},
    };
    for (const Case& c : cases) {
        const std::optional<GlyphBitmap> glyph = face->rasterize(U'W', 64.0f, c.room);
        EXPECT_EQ(glyph.has_value(), c.drawn) << c.room.width << " × " << c.room.height;
        if (glyph) {
            EXPECT_EQ(glyph->alpha, whole->alpha);
        }
    }
    // A glyph with nothing to draw takes no room.
    const std::optional<GlyphBitmap> space = face->rasterize(U' ', 64.0f, {0, 0});
    ASSERT_TRUE(space.has_value());
    EXPECT_GT(space->advance, 0.0f);
}

}  // namespace
}  // namespace moss
