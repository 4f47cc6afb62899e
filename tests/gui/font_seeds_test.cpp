// The fuzzer of the font path starts from the faces in fuzz/corpus/font_face: each still reaches
// the point of the path its name promises, so that the fuzzer begins at every step of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "gui/fonts.h"
#include "gui/glyph_raster.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

namespace fs = std::filesystem;

enum class Reached { Refused, BuiltInFont, Baked };

const char* reached_name(Reached reached) {
    switch (reached) {
        case Reached::Refused:
            return "refused";
        case Reached::BuiltInFont:
            return "the built-in font in its place";
        case Reached::Baked:
            return "baked";
    }
    return "?";
}

Reached how_far(const std::string& bytes) {
    const std::optional<FontFace> face = FontFace::parse(bytes);
    if (!face || !reads_interface_glyphs(*face)) {
        return Reached::Refused;
    }
    ImFontAtlas atlas;
    const FontSet fonts = build_fonts(atlas, 1.0f, face, face);
    EXPECT_TRUE(atlas.IsBuilt());
    return fonts.entries.front().built_in ? Reached::BuiltInFont : Reached::Baked;
}

TEST(FontSeeds, EachReachesTheStepItsNameSays) {
    const std::map<std::string, Reached> expected = {
        {"sans.ttf", Reached::Baked},
        {"cff.otf", Reached::Baked},
        {"cff_font_array.otf", Reached::Baked},
        {"last_cmap_record_past_end.ttf", Reached::Baked},
        {"self_component.ttf", Reached::Baked},
        {"cmap_of_65535_records.ttf", Reached::Baked},
        {"no_interface_character.ttf", Reached::BuiltInFont},
        {"glyphs_a_hundred_lines_high.ttf", Reached::BuiltInFont},
        {"flat_line.ttf", Reached::Refused},
    };
    const fs::path corpus = fs::path(MOSS_SOURCE_DIR) / "fuzz" / "corpus" / "font_face";
    std::size_t seen = 0;
    for (const fs::directory_entry& seed : fs::directory_iterator(corpus)) {
        const std::string name = seed.path().filename().string();
        SCOPED_TRACE(name);
        const auto wanted = expected.find(name);
        ASSERT_NE(wanted, expected.end()) << "a seed without an expectation";
        EXPECT_STREQ(reached_name(how_far(testing::read_text(seed.path()))),
                     reached_name(wanted->second));
        ++seen;
    }
    EXPECT_EQ(seen, expected.size());
}

TEST(FontSeeds, TheSoundSubsetDrawsItsCharactersAndNoOthers) {
    const std::optional<FontFace> face = FontFace::parse(testing::read_text(
        fs::path(MOSS_SOURCE_DIR) / "fuzz" / "corpus" / "font_face" / "sans.ttf"));
    ASSERT_TRUE(face.has_value());
    for (const char32_t code : {U'A', U'À', U'Ж', U'…', char32_t{0xFFFD}}) {
        const std::optional<GlyphBitmap> glyph = face->rasterize(code, 14.0f);
        ASSERT_TRUE(glyph.has_value()) << static_cast<unsigned>(code);
        EXPECT_GT(glyph->width * glyph->height, 0);
    }
    EXPECT_FALSE(face->has_glyph(U'Ω'));
    EXPECT_FALSE(face->has_glyph(U'日'));
}

}  // namespace
}  // namespace moss
