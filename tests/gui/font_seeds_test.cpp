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

constexpr const char* kRefused = "refused";
constexpr const char* kBaked = "baked";

// How far the face gets: refused by the reader, baked, or the reason the bake gives it up for the
// toolkit's own font.
std::string how_far(const std::string& bytes) {
    const std::optional<FontFace> face = FontFace::parse(bytes);
    if (!face || !reads_interface_glyphs(*face)) {
        return kRefused;
    }
    ImFontAtlas atlas;
    const FontSet fonts = build_fonts(atlas, 1.0f, face, face);
    EXPECT_TRUE(atlas.IsBuilt());
    if (!fonts.entries.front().built_in) {
        return kBaked;
    }
    return fonts.refused.empty() ? "?" : fonts.refused.front().reason;
}

TEST(FontSeeds, EachReachesTheStepItsNameSays) {
    // The start of what `how_far` says.
    const std::map<std::string, std::string> expected = {
        {"sans.ttf", kBaked},
        {"cff.otf", kBaked},
        {"cff_font_array.otf", kBaked},
        {"last_cmap_record_past_end.ttf", kBaked},
        {"self_component.ttf", kBaked},
        {"cmap_of_65535_records.ttf", kBaked},
        {"no_interface_character.ttf", "it has no"},
        {"line_of_eight_ems.ttf", "its line is 8 em high"},
        {"glyphs_a_hundred_lines_high.ttf", "the bake cannot take its glyphs"},
        {"flat_line.ttf", kRefused},
    };
    const fs::path corpus = fs::path(MOSS_SOURCE_DIR) / "fuzz" / "corpus" / "font_face";
    std::size_t seen = 0;
    for (const fs::directory_entry& seed : fs::directory_iterator(corpus)) {
        const std::string name = seed.path().filename().string();
        SCOPED_TRACE(name);
        const auto wanted = expected.find(name);
        ASSERT_NE(wanted, expected.end()) << "a seed without an expectation";
        const std::string reached = how_far(testing::read_text(seed.path()));
        EXPECT_TRUE(reached.starts_with(wanted->second)) << reached;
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
