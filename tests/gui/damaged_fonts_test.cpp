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
        const std::optional<GlyphBitmap> glyph = face->rasterize(installed.code, 14.0f);
        ASSERT_TRUE(glyph.has_value()) << installed.name;
        EXPECT_GT(glyph->width * glyph->height, 0);

        for (const FontDamage damage : kDamages) {
            EXPECT_FALSE(FontFace::parse(testing::damaged_font(intact, damage)).has_value())
                << installed.name << ", " << testing::damage_name(damage);
        }
    }
}

// A lookup that sees only what the fontconfig set-up in `conf` offers.
std::shared_ptr<const FontLookup> private_lookup(const fs::path& conf) {
    const char* before = ::getenv("FONTCONFIG_FILE");
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    auto lookup = std::make_shared<const FontLookup>();
    if (saved) {
        ::setenv("FONTCONFIG_FILE", saved->c_str(), 1);
    } else {
        ::unsetenv("FONTCONFIG_FILE");
    }
    return lookup;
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
        lookup_ = private_lookup(dir_ / "fonts.conf");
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
        ASSERT_TRUE(sources.regular.has_value());
        ImFontAtlas atlas;
        const FontSet fonts = build_fonts(atlas, 1.0f, sources.regular, sources.bold);
        ASSERT_TRUE(atlas.IsBuilt());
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

        // Baked without a file: the toolkit's own font, and no name takes glyphs beyond it.
        ImFontAtlas atlas;
        const FontSet fonts = build_fonts(atlas, 1.0f, sources.regular, sources.bold);
        ASSERT_TRUE(atlas.IsBuilt());
        ASSERT_NE(fonts.default_font, nullptr);
        EXPECT_TRUE(std::string_view(fonts.default_font->GetDebugName()).starts_with("ProggyClean"))
            << fonts.default_font->GetDebugName();
        NameGlyphs glyphs(std::move(sources));
        EXPECT_FALSE(glyphs.add(atlas, fonts, std::vector<char32_t>{U'日'}).any());
        EXPECT_EQ(fonts.default_font->FindGlyphNoFallback(0x65E5), nullptr);
    }
}

// One frame that draws a line in each face, as the window's first frame does.
void draw_a_frame(ImFontAtlas& atlas, const FontSet& fonts) {
    ImGuiContext* context = ImGui::CreateContext(&atlas);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(400, 300);
    io.DeltaTime = 1.0f / 60.0f;
    io.FontDefault = fonts.default_font;
    ImGui::NewFrame();
    for (const FontSet::Entry& entry : fonts.entries) {
        ImGui::PushFont(entry.font);
        ImGui::TextUnformatted("Aa \xC3\x80 \xD0\x96 \xE2\x80\xA6 \xCE\xA9 \xE6\x97\xA5");
        ImGui::PopFont();
    }
    ImGui::Render();
    ImGui::DestroyContext(context);
}

// The regular face's refusal, or "" when it was baked.
std::string regular_refusal(const FontSet& fonts) {
    for (const FontSet::Refusal& refusal : fonts.refused) {
        if (!refusal.bold) {
            return refusal.reason;
        }
    }
    return "";
}

// Faces offered as the only ones on the system, whose structure and the parts FreeType reads hold
// together but that a trusting reader follows out of the file or round in a circle, or whose line
// or letters no text face has: each is baked or gives way to the toolkit's own font, at the step
// that meets it, and the first frame is drawn.
TEST(HostileInterfaceFaces, AreBakedSafelyOrGiveWayToTheToolkitsFont) {
    const auto dejavu = testing::dejavu_sans_file();
    if (!dejavu) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    const std::string intact = testing::read_text(*dejavu);
    using testing::HostileFace;
    constexpr const char* kBaked = "";
    constexpr const char* kTooLarge = "the bake cannot take its glyphs";
    struct Case {
        HostileFace face;
        const char* refusal;  // the start of why it gives way to the toolkit's font
    };
    const Case cases[] = {
        {HostileFace::LastCmapRecordPastEnd, kBaked},
        {HostileFace::SelfComponentBehindSecondCmap, kBaked},
        {HostileFace::CffFontArrayWithoutRegistry, kBaked},
        {HostileFace::CmapOf65535RecordsAtEnd, kBaked},
        {HostileFace::NoInterfaceCharacter, "it has no \"0\""},
        {HostileFace::GlyphsAHundredLinesHigh, kTooLarge},
        {HostileFace::SizeProgramOfAnUnknownInstruction, kTooLarge},
        {HostileFace::GlyphWiderThanABakeTexture, kTooLarge},
        {HostileFace::GlyphsSevenLinesHigh, kTooLarge},
        {HostileFace::LineOfEightEms, "its line is 8 em high"},
        {HostileFace::LettersAdvancingThirtyTwoEms, "its \"A\" advances 32 em"},
        {HostileFace::TwoHorizontalMetrics, "its \"0\" advances 0 em"},
        {HostileFace::LineOfAQuarterEm, "its line is 0.25 em high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::hostile_face_name(c.face));
        testing::TempDir dir;
        const fs::path file =
            dir / "fonts" / (std::string("face") + testing::hostile_face_extension(c.face));
        testing::write_text(file, testing::hostile_face(intact, c.face));
        testing::write_private_fontconfig(dir / "fonts.conf", dir / "fonts", dir / "cache");
        const std::shared_ptr<const FontLookup> lookup = private_lookup(dir / "fonts.conf");
        ASSERT_EQ(lookup->sans_font(false), file.string());

        // Each passes the check: the bake itself meets it.
        GlyphSources sources = system_glyph_sources(lookup);
        EXPECT_TRUE(sources.regular.has_value());
        ImFontAtlas atlas;
        const FontSet fonts = build_fonts(atlas, 1.0f, sources.regular, sources.bold);
        ASSERT_TRUE(atlas.IsBuilt());
        for (const FontSet::Entry& entry : fonts.entries) {
            EXPECT_TRUE(entry.font->IsLoaded()) << entry.size << (entry.bold ? " bold" : "");
        }
        ASSERT_NE(fonts.default_font, nullptr);
        const bool baked = std::string_view(c.refusal).empty();
        EXPECT_EQ(std::string_view(fonts.default_font->GetDebugName()).starts_with("ProggyClean"),
                  !baked)
            << fonts.default_font->GetDebugName();
        EXPECT_TRUE(regular_refusal(fonts).starts_with(c.refusal)) << regular_refusal(fonts);
        EXPECT_EQ(regular_refusal(fonts).empty(), baked);
        NameGlyphs glyphs(std::move(sources));
        glyphs.add(atlas, fonts, std::vector<char32_t>{U'Ω', U'日', U'ж'});
        draw_a_frame(atlas, fonts);
    }
}

// Every DejaVu face installed, each offered as regular and as bold: each is baked.
TEST(HostileInterfaceFaces, SoundInstalledFacesAreBaked) {
    const auto dejavu = testing::dejavu_sans_file();
    if (!dejavu) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    for (const fs::directory_entry& file : fs::directory_iterator(dejavu->parent_path())) {
        SCOPED_TRACE(file.path().filename().string());
        const std::optional<FontFace> face = FontFace::parse(testing::read_text(file.path()));
        ASSERT_TRUE(face.has_value());
        ImFontAtlas atlas;
        const FontSet fonts = build_fonts(atlas, 1.0f, face, face);
        EXPECT_TRUE(fonts.refused.empty()) << fonts.refused.front().reason;
        for (const FontSet::Entry& entry : fonts.entries) {
            EXPECT_FALSE(entry.built_in);
        }
    }
}

// One face that gives way leaves the other: the toolkit's font stands in for a regular face, and
// bold text takes the regular faces when the bold one has none of the interface's characters.
TEST(HostileInterfaceFaces, OnlyTheFaceThatYieldsNoGlyphGivesWay) {
    const auto dejavu = testing::dejavu_sans_file();
    if (!dejavu) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    const std::optional<FontFace> sound = FontFace::parse(testing::read_text(*dejavu));
    const std::optional<FontFace> empty = FontFace::parse(testing::hostile_face(
        testing::read_text(*dejavu), testing::HostileFace::NoInterfaceCharacter));
    ASSERT_TRUE(sound && empty);
    struct Case {
        const char* name;
        const std::optional<FontFace>& regular;
        const std::optional<FontFace>& bold;
        bool regular_built_in;
        bool bold_sizes;
    };
    const Case cases[] = {
        {"empty bold", sound, empty, false, false},
        {"empty regular", empty, sound, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImFontAtlas atlas;
        const FontSet fonts = build_fonts(atlas, 1.0f, c.regular, c.bold);
        ASSERT_TRUE(atlas.IsBuilt());
        bool bold_sizes = false;
        for (const FontSet::Entry& entry : fonts.entries) {
            EXPECT_TRUE(entry.font->IsLoaded());
            EXPECT_EQ(entry.built_in, !entry.bold && c.regular_built_in);
            bold_sizes = bold_sizes || entry.bold;
        }
        EXPECT_EQ(bold_sizes, c.bold_sizes);
        // Cyrillic from DejaVu Sans; the toolkit's font has none.
        EXPECT_EQ(font_at(fonts, 14.0f)->FindGlyphNoFallback(0x0416) != nullptr,
                  !c.regular_built_in);
        EXPECT_NE(font_at(fonts, 14.0f, true)->FindGlyphNoFallback('A'), nullptr);
    }
}

// A CJK face that is the only sans face has a space and a few marks of the interface's ranges and
// no Latin letter: baked, every text of the interface would be blank. Its characters still serve
// names.
TEST(HostileInterfaceFaces, AFaceWithoutLatinLettersGivesWayToTheToolkitsFont) {
    const auto cjk = testing::cjk_fallback_file();
    const auto dejavu = testing::dejavu_sans_file();
    if (!cjk || !dejavu) {
        GTEST_SKIP() << "DroidSansFallbackFull or DejaVu Sans is not installed";
    }
    const std::optional<FontFace> latinless = FontFace::parse(testing::read_text(*cjk));
    const std::optional<FontFace> sound = FontFace::parse(testing::read_text(*dejavu));
    ASSERT_TRUE(latinless && sound);
    ASSERT_TRUE(latinless->has_glyph(U' '));
    ASSERT_FALSE(latinless->has_glyph(U'A'));
    ImFontAtlas atlas;
    const FontSet fonts = build_fonts(atlas, 1.0f, latinless, sound);
    ASSERT_TRUE(atlas.IsBuilt());
    for (const FontSet::Entry& entry : fonts.entries) {
        EXPECT_TRUE(entry.font->IsLoaded());
        EXPECT_EQ(entry.built_in, !entry.bold);
    }
    EXPECT_NE(font_at(fonts, 14.0f)->FindGlyphNoFallback('A'), nullptr);
    EXPECT_NE(font_at(fonts, 14.0f, true)->FindGlyphNoFallback(0x0416), nullptr)
        << "the bold face is kept";

    // Names still take their characters from the face, also into the toolkit's font.
    NameGlyphs glyphs(GlyphSources{latinless, sound, {}, {}, {}, {}});
    glyphs.add(atlas, fonts, std::vector<char32_t>{U'日'});
    EXPECT_EQ(glyphs.origin_of(U'日'), GlyphOrigin::Interface);
    EXPECT_NE(font_at(fonts, 14.0f)->FindGlyphNoFallback(0x65E5), nullptr);
}

}  // namespace
}  // namespace moss
