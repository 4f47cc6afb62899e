// Font files that do not hold together, or whose line height is out of all proportion to their em
// (a flat one made a single glyph take gigabytes), made from installed faces: each is refused as a
// whole (under the address sanitizer, nothing is read outside its bytes), and the characters it
// would have drawn stay U+FFFD, whether it is a fallback face or the interface's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string_view>

#include "gui/glyph_raster.h"
#include "gui/name_glyphs.h"
#include "platform/gui/font_lookup.h"
#include "support/damaged_fonts.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

namespace fs = std::filesystem;
using testing::FontDamage;

constexpr FontDamage kDamages[] = {
    FontDamage::GlyphPlacesPastEnd,
    FontDamage::CutInGlyphTable,
    FontDamage::TableLongerThanFile,
    FontDamage::CutInTableDirectory,
    FontDamage::Empty,
    FontDamage::FlatLine,
    FontDamage::LineOfManyEms,
    FontDamage::FlatTypographicLine,
};

struct Installed {
    const char* name;
    std::optional<fs::path> file;
    char32_t code;  // a character the face has
};

std::vector<Installed> installed_faces() {
    return {{"DejaVu Sans", testing::dejavu_sans_file(), U'Ω'},
            {"CJK fallback", testing::cjk_fallback_file(), U'日'}};
}

TEST(DamagedFontFiles, AreRefusedWhole) {
    for (const Installed& installed : installed_faces()) {
        if (!installed.file) {
            GTEST_SKIP() << installed.name << " is not installed";
        }
        const std::string intact = testing::read_text(*installed.file);
        const std::optional<FontFace> face = FontFace::parse(intact);
        ASSERT_TRUE(face.has_value()) << installed.name;
        const std::optional<GlyphBitmap> glyph = face->rasterize(installed.code, 14.0f, 2);
        ASSERT_TRUE(glyph.has_value()) << installed.name;
        EXPECT_GT(glyph->width * glyph->height, 0);

        for (const FontDamage damage : kDamages) {
            EXPECT_FALSE(FontFace::parse(testing::damaged_font(intact, damage)).has_value())
                << installed.name << ", " << testing::damage_name(damage);
        }
    }
}

// The system's faces replaced by a private fontconfig set-up: DejaVu Sans and the CJK face copied
// into a folder of their own. The lookup indexes them when it is made; the test damages them after
// that, as an interrupted copy into a fonts folder would, unseen by fontconfig.
class PrivateFonts : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto dejavu = testing::dejavu_sans_file();
        const auto cjk = testing::cjk_fallback_file();
        if (!dejavu || !cjk) {
            GTEST_SKIP() << "DejaVu Sans or the CJK fallback face is not installed";
        }
        fs::create_directories(dir_ / "fonts");
        fs::copy_file(*dejavu, dir_ / "fonts" / "DejaVuSans.ttf");
        fs::copy_file(*cjk, dir_ / "fonts" / "cjk.ttf");
        testing::write_private_fontconfig(dir_ / "fonts.conf", dir_ / "fonts", dir_ / "cache");
        const char* before = ::getenv("FONTCONFIG_FILE");
        ::setenv("FONTCONFIG_FILE", (dir_ / "fonts.conf").c_str(), 1);
        lookup_ = std::make_shared<const FontLookup>();
        if (before != nullptr) {
            ::setenv("FONTCONFIG_FILE", before, 1);
        } else {
            ::unsetenv("FONTCONFIG_FILE");
        }
        ASSERT_EQ(lookup_->sans_font(false), (dir_ / "fonts" / "DejaVuSans.ttf").string());
    }

    void damage(const char* name, FontDamage how) {
        const fs::path file = dir_ / "fonts" / name;
        testing::write_text(file, testing::damaged_font(testing::read_text(file), how));
    }

    testing::TempDir dir_;
    std::shared_ptr<const FontLookup> lookup_;
};

TEST_F(PrivateFonts, ADamagedFallbackFaceLeavesItsCharactersAsReplacements) {
    for (const FontDamage how : kDamages) {
        SCOPED_TRACE(testing::damage_name(how));
        fs::copy_file(*testing::cjk_fallback_file(), dir_ / "fonts" / "cjk.ttf",
                      fs::copy_options::overwrite_existing);
        damage("cjk.ttf", how);
        GlyphSources sources = system_glyph_sources(lookup_);
        ASSERT_TRUE(sources.regular_file.has_value());
        ImFontAtlas atlas;
        const FontSet fonts = build_fonts(atlas, 1.0f, sources.regular_file, sources.bold_file);
        ASSERT_TRUE(atlas.Build());
        NameGlyphs glyphs(std::move(sources));

        // Asked for over several frames: the face is refused once and not read again.
        glyphs.add(atlas, fonts, std::vector<char32_t>{U'日', U'Ω'});
        glyphs.add(atlas, fonts, std::vector<char32_t>{U'本'});
        ImFont* names = font_at(fonts, 14.0f);
        for (const char32_t code : {U'日', U'本'}) {
            EXPECT_EQ(glyphs.origin_of(code), GlyphOrigin::None);
            EXPECT_EQ(names->FindGlyph(static_cast<ImWchar>(code)), names->FindGlyph(0xFFFD));
        }
        EXPECT_EQ(glyphs.origin_of(U'Ω'), GlyphOrigin::Interface);
        EXPECT_NE(names->FindGlyphNoFallback(0x03A9), nullptr);
    }
}

TEST_F(PrivateFonts, ADamagedInterfaceFaceGivesWayToTheToolkitsFont) {
    for (const FontDamage how : kDamages) {
        SCOPED_TRACE(testing::damage_name(how));
        fs::copy_file(*testing::dejavu_sans_file(), dir_ / "fonts" / "DejaVuSans.ttf",
                      fs::copy_options::overwrite_existing);
        damage("DejaVuSans.ttf", how);
        GlyphSources sources = system_glyph_sources(lookup_);
        EXPECT_FALSE(sources.regular.has_value());
        EXPECT_FALSE(sources.regular_file.has_value());

        // Baked without a file: the toolkit's own font, and no name takes glyphs beyond it.
        ImFontAtlas atlas;
        const FontSet fonts = build_fonts(atlas, 1.0f, sources.regular_file, sources.bold_file);
        ASSERT_TRUE(atlas.Build());
        ASSERT_NE(fonts.default_font, nullptr);
        EXPECT_TRUE(std::string_view(fonts.default_font->GetDebugName()).starts_with("ProggyClean"))
            << fonts.default_font->GetDebugName();
        NameGlyphs glyphs(std::move(sources));
        EXPECT_FALSE(glyphs.add(atlas, fonts, std::vector<char32_t>{U'日'}).any());
        EXPECT_EQ(fonts.default_font->FindGlyphNoFallback(0x65E5), nullptr);
    }
}

}  // namespace
}  // namespace moss
