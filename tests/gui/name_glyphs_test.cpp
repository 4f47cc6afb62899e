/*
 * Checks how characters of names outside the built ranges reach the font texture. GlyphNeeds
 * collects each new character once, from names and from history paths. NameGlyphs looks each
 * character up in the interface's face first and then in fallback faces from fontconfig, and adds
 * the resulting bitmaps to the atlas that build_fonts made. AtlasGlyphs places those bitmaps below
 * the built content, grows the texture up to a row and byte limit, and can cut the texture back to
 * an earlier height. Each TextureChange goes to a driver, and a refused texture returns the atlas
 * to what the driver holds. Fonts must be built before add, and after a rebuild, restore brings
 * the added characters back.
 */
#include "gui/name_glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "gui/app_frames_support.h"
#include "gui/atlas_glyphs.h"
#include "gui/glyph_needs.h"
#include "platform/gui/font_lookup.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

// The interface's faces baked and built as the window does at start, with the glyph source the
// window uses: the system's faces through fontconfig.
class NameGlyphsTest : public ::testing::Test {
  protected:
    // A face that fontconfig cannot supply stops every test here before build_fonts runs. A built
    // atlas at density 1 is what add, the placer and the texel reads all start from.
    void SetUp() override {
        ASSERT_TRUE(regular_ && bold_);
        fonts_ = build_fonts(atlas_, 1.0f, regular_, bold_);
        ASSERT_TRUE(atlas_.IsBuilt());
    }

    // Members are initialised in the order they are declared. lookup_ must therefore come before
    // the faces and before glyphs_, which all read it, and regular_file_ must come before
    // regular_.
    std::shared_ptr<const FontLookup> lookup_ = std::make_shared<const FontLookup>();
    std::optional<std::string> regular_file_ = lookup_->sans_font(false);
    std::optional<FontFace> regular_ = read_interface_face(regular_file_);
    std::optional<FontFace> bold_ = read_interface_face(lookup_->sans_font(true));
    ImFontAtlas atlas_;
    FontSet fonts_;
    NameGlyphs glyphs_{system_glyph_sources(lookup_)};
};

// interface_glyph_ranges is a list of inclusive [first, last] pairs that ends at a 0. A code point
// is in the base ranges when any pair holds it.
bool in_base_ranges(char32_t code) {
    for (const ImWchar* range = interface_glyph_ranges(); range[0] != 0; range += 2) {
        if (code >= range[0] && code <= range[1]) {
            return true;
        }
    }
    return false;
}

// The alpha texels a glyph's texture coordinates cover.
std::vector<std::uint8_t> texels(const ImFontAtlas& atlas, const ImFontGlyph& glyph) {
    // Texture coordinates times the texture's size, rounded, give the glyph's texel box. U1 and V1
    // are exclusive ends, and the alpha plane is read row by row at y * TexWidth + x.
    const int x0 = static_cast<int>(std::lround(glyph.U0 * static_cast<float>(atlas.TexWidth)));
    const int x1 = static_cast<int>(std::lround(glyph.U1 * static_cast<float>(atlas.TexWidth)));
    const int y0 = static_cast<int>(std::lround(glyph.V0 * static_cast<float>(atlas.TexHeight)));
    const int y1 = static_cast<int>(std::lround(glyph.V1 * static_cast<float>(atlas.TexHeight)));
    std::vector<std::uint8_t> out;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            out.push_back(atlas.TexPixelsAlpha8[y * atlas.TexWidth + x]);
        }
    }
    return out;
}

// The same box on the same baseline, the same advance, and the same texels.
void expect_same_glyph(const ImFontAtlas& ours_atlas, const ImFontGlyph& ours,
                       const ImFontAtlas& reference_atlas, const ImFontGlyph& reference) {
    // The box edges and the advance must match exactly, and so must the texels, so that an added
    // glyph lines up with the builder's bake and sizes the same as it.
    EXPECT_FLOAT_EQ(ours.X0, reference.X0);
    EXPECT_FLOAT_EQ(ours.Y0, reference.Y0);
    EXPECT_FLOAT_EQ(ours.X1, reference.X1);
    EXPECT_FLOAT_EQ(ours.Y1, reference.Y1);
    EXPECT_FLOAT_EQ(ours.AdvanceX, reference.AdvanceX);
    EXPECT_EQ(texels(ours_atlas, ours), texels(reference_atlas, reference));
}

// The names cover Greek, Romanian, German, Vietnamese and Hebrew, which the interface's face
// should have, and Japanese and Chinese, which need a fallback. A case with no origin means
// GlyphNeeds never reported it, so NameGlyphs never saw it.
TEST_F(NameGlyphsTest, EachCharacterComesFromTheFirstFaceThatHasIt) {
    struct Case {
        const char* name;
        char32_t code;
        std::optional<GlyphOrigin> origin;  // none: never asked for
    };
    const Case cases[] = {
        {"Ωμέγα", U'Ω', GlyphOrigin::Interface},
        {"știință", U'ș', GlyphOrigin::Interface},
        {"ẞtraße", U'ẞ', GlyphOrigin::Interface},
        {"Tiếng Việt", U'ế', GlyphOrigin::Interface},
        {"שלום", U'ש', GlyphOrigin::Interface},
        {"e\u0301te", 0x0301, GlyphOrigin::Interface},
        {"日本語", U'日', GlyphOrigin::Fallback},
        {"中文目录", U'录', GlyphOrigin::Fallback},
        {"x\u0378", 0x0378, GlyphOrigin::None},  // unassigned: no face has it
        {"café", U'é', std::nullopt},            // in the interface's ranges already
        {"\U0001F600", 0x1F600, std::nullopt},   // beyond what the toolkit draws
    };
    // All names go through one GlyphNeeds, so take_new returns each character once, and only those
    // outside the base ranges.
    GlyphNeeds needs;
    for (const Case& c : cases) {
        needs.note_text(c.name);
    }
    const std::vector<char32_t> chars = needs.take_new();
    glyphs_.add(atlas_, fonts_, chars);

    for (const Case& c : cases) {
        EXPECT_EQ(glyphs_.origin_of(c.code), c.origin) << c.name;
        // The font lookup below casts to ImWchar, so code points past U+FFFF are not looked up.
        if (c.code > 0xFFFF) {
            continue;
        }
        // Every font entry holds the base ranges. Added characters appear only in entries with
        // takes_names set, and only when some face had them.
        const bool drawn = c.origin == GlyphOrigin::Interface || c.origin == GlyphOrigin::Fallback;
        for (const FontSet::Entry& entry : fonts_.entries) {
            const bool has = entry.font->FindGlyphNoFallback(static_cast<ImWchar>(c.code));
            EXPECT_EQ(has, in_base_ranges(c.code) || (drawn && entry.takes_names))
                << c.name << " at " << entry.size << (entry.bold ? " bold" : "");
        }
    }
    // A name drawn before and after: its width now comes from its own glyphs.
    ImFont* list_font = font_at(fonts_, 14.0f);
    const char* boxes = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
    EXPECT_NE(list_font->CalcTextSizeA(14.0f, FLT_MAX, 0.0f, "日本語").x,
              list_font->CalcTextSizeA(14.0f, FLT_MAX, 0.0f, boxes).x);
}

// Checks that at density 1.5 the fractional pixel size bakes exactly as the atlas builder rounds
// it.
TEST_F(NameGlyphsTest, AddedGlyphsMatchWhatTheAtlasBuilderBakes) {
    const std::vector<CoveringFont> cjk = lookup_->covering(std::vector<char32_t>{U'日'});
    ASSERT_FALSE(cjk.empty());
    // At 1.5 pixels a point the faces are 19.5 pixels high, which the builder bakes at 19.
    for (const float density : {1.0f, 1.5f}) {
        SCOPED_TRACE(density);
        // The fonts are rebuilt and a fresh NameGlyphs is made on each pass, so the second density
        // does not inherit what the first added.
        fonts_ = build_fonts(atlas_, density, regular_, bold_);
        NameGlyphs glyphs(system_glyph_sources(lookup_));
        // The builder's own bake of the same faces, set up as the window's atlas: the interface's
        // face with Ω in its ranges and the CJK face merged into it.
        ImFontAtlas reference;
        // The same builder and flags as the window's atlas, so that any difference comes from how
        // NameGlyphs bakes and not from the rasteriser.
        reference.FontBuilderIO = atlas_.FontBuilderIO;
        reference.FontBuilderFlags = atlas_.FontBuilderFlags;
        ASSERT_NE(reference.FontBuilderIO, nullptr);
        // Inclusive pairs, each list ending at 0: printable ASCII plus Ω alone in the first, and 日
        // alone for the CJK face.
        static const ImWchar kLatinAndOmega[] = {0x20, 0x7E, 0x03A9, 0x03A9, 0};
        static const ImWchar kSun[] = {0x65E5, 0x65E5, 0};
        ImFontConfig config;
        config.PixelSnapH = true;
        // Size 13 at density 1.0 is 13 px, and at 1.5 it is 19.5 px, the case the comment above
        // describes.
        ImFont* expected = reference.AddFontFromFileTTF(regular_file_->c_str(), 13.0f * density,
                                                        &config, kLatinAndOmega);
        // MergeMode puts the CJK face's 日 into the font added just before it, as one font with two
        // sources.
        config.MergeMode = true;
        reference.AddFontFromFileTTF(cjk.front().face.path.c_str(), 13.0f * density, &config, kSun);
        ASSERT_TRUE(reference.Build());

        const std::vector<char32_t> chars = {U'Ω', U'日'};
        glyphs.add(atlas_, fonts_, chars);
        // The 13-px regular entry is the one compared with the reference, which was baked at 13.0f
        // * density.
        ImFont* ours = font_at(fonts_, 13.0f);
        for (const char32_t code : chars) {
            const ImFontGlyph* added = ours->FindGlyphNoFallback(static_cast<ImWchar>(code));
            const ImFontGlyph* built = expected->FindGlyphNoFallback(static_cast<ImWchar>(code));
            ASSERT_NE(added, nullptr);
            ASSERT_NE(built, nullptr);
            expect_same_glyph(atlas_, *added, reference, *built);
        }
        // The baked "A" and the added "Ω" stand on one baseline: the same bottom edge.
        EXPECT_FLOAT_EQ(ours->FindGlyphNoFallback('A')->Y1, ours->FindGlyphNoFallback(0x03A9)->Y1);
        // No bold CJK face: the bold text of that size shows the same texels.
        const ImFontGlyph* regular = ours->FindGlyphNoFallback(0x65E5);
        // The bold entry must still have 日, and its coordinates must point at the same texels as
        // the regular glyph, so no second copy is baked.
        const ImFontGlyph* bold = font_at(fonts_, 13.0f, true)->FindGlyphNoFallback(0x65E5);
        ASSERT_NE(bold, nullptr);
        EXPECT_EQ(std::make_pair(bold->U0, bold->V0), std::make_pair(regular->U0, regular->V0));
        EXPECT_EQ(std::make_pair(bold->U1, bold->V1), std::make_pair(regular->U1, regular->V1));
    }
}

// find_fonts is replaced by a wrapper that records each request and then asks the real lookup.
// This shows which characters reached fontconfig.
TEST_F(NameGlyphsTest, FontconfigIsAskedOnlyForCharactersNoFaceReadSoFarHas) {
    GlyphSources sources = system_glyph_sources(lookup_);
    std::vector<std::vector<char32_t>> asked;
    sources.find_fonts = [&asked, this](std::span<const char32_t> chars) {
        asked.emplace_back(chars.begin(), chars.end());
        return lookup_->covering(chars);
    };
    NameGlyphs glyphs(std::move(sources));
    // Frame after frame of a scan: Greek from the interface's face, CJK from a fallback.
    glyphs.add(atlas_, fonts_, std::vector<char32_t>{U'Ω', U'日'});
    // 本 comes from the CJK face already read, and μ from the interface's face, so nothing is
    // asked.
    glyphs.add(atlas_, fonts_, std::vector<char32_t>{U'本', U'μ'});
    // 0x0378 is in no face read so far, so it is asked for. 語 comes from the kept CJK face.
    glyphs.add(atlas_, fonts_, std::vector<char32_t>{0x0378, U'語'});
    // A character that no face had is remembered as such, so a second request for it does not
    // reach fontconfig again.
    glyphs.add(atlas_, fonts_, std::vector<char32_t>{0x0378});
    EXPECT_EQ(asked, (std::vector<std::vector<char32_t>>{{U'日'}, {0x0378}}));
    EXPECT_EQ(glyphs.origin_of(U'本'), GlyphOrigin::Fallback);
    EXPECT_EQ(glyphs.origin_of(U'語'), GlyphOrigin::Fallback);
    // 本 is 0x672C. Fallback glyphs reach the 12-px entry too, not only the sizes already checked.
    EXPECT_NE(font_at(fonts_, 12.0f)->FindGlyphNoFallback(0x672C), nullptr);  // 本
}

TEST_F(NameGlyphsTest, WithNoFallbackFaceInstalledOnlyTheInterfacesFaceAdds) {
    GlyphSources sources = system_glyph_sources(lookup_);
    // With no fallback face, fontconfig is never able to help.
    sources.find_fonts = [](std::span<const char32_t>) { return std::vector<CoveringFont>{}; };
    NameGlyphs glyphs(std::move(sources));
    glyphs.add(atlas_, fonts_, std::vector<char32_t>{U'Ω', U'日'});
    EXPECT_EQ(glyphs.origin_of(U'Ω'), GlyphOrigin::Interface);
    EXPECT_EQ(glyphs.origin_of(U'日'), GlyphOrigin::None);
    ImFont* font = font_at(fonts_, 14.0f);
    // A missing glyph makes FindGlyph return the font's fallback glyph, the same one U+FFFD gives,
    // so 日 shows as a replacement box.
    EXPECT_EQ(font->FindGlyph(0x65E5), font->FindGlyph(0xFFFD));
}

// Density 2 doubles the pixel size, so the 12-px entry's glyphs are baked at 24 px. A glyph taller
// than 12 px shows that restore baked them again instead of reusing the density-1 bitmaps.
TEST_F(NameGlyphsTest, ANewDensityBakesTheAddedCharactersAgain) {
    glyphs_.add(atlas_, fonts_, std::vector<char32_t>{U'Ω', U'日', U'ș'});
    fonts_ = build_fonts(atlas_, 2.0f, regular_, bold_);
    glyphs_.restore(atlas_, fonts_);
    for (const char32_t code : {U'Ω', U'日', U'ș'}) {
        const ImFontGlyph* glyph =
            font_at(fonts_, 12.0f)->FindGlyphNoFallback(static_cast<ImWchar>(code));
        ASSERT_NE(glyph, nullptr);
        EXPECT_GT(glyph->Y1 - glyph->Y0, 12.0f);  // baked at 24 pixels
    }
}

// A plain square glyph of one alpha value.
GlyphBitmap square(int side, std::uint8_t alpha) {
    // A side-by-side box whose top-left corner is at 0,0, whose advance equals its side, and whose
    // side * side texels all have one alpha value.
    GlyphBitmap bitmap;
    bitmap.width = side;
    bitmap.height = side;
    bitmap.alpha.assign(static_cast<std::size_t>(side * side), alpha);
    bitmap.x1 = static_cast<float>(side);
    bitmap.y1 = static_cast<float>(side);
    bitmap.advance = static_cast<float>(side);
    return bitmap;
}

// One glyph of `font` per bitmap, at code points of the private use area no face has.
std::vector<NewGlyph> private_use_glyphs(ImFont* font, const std::vector<GlyphBitmap>& bitmaps) {
    std::vector<NewGlyph> glyphs;
    // Each NewGlyph points into bitmaps, so that vector must outlive every glyph made here. The
    // codes run up from U+E000, one per bitmap.
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        glyphs.push_back({font, static_cast<char32_t>(0xE000 + i), &bitmaps[i]});
    }
    return glyphs;
}

TEST_F(NameGlyphsTest, AGrownTextureKeepsEveryGlyphUnderItsCoordinates) {
    unsigned char* rgba = nullptr;
    int width = 0;
    int height = 0;
    // Asking for the RGBA data creates the RGBA copy before anything is placed, so the grown
    // texture must keep that copy in step, as the check at the end shows.
    atlas_.GetTexDataAsRGBA32(&rgba, &width, &height);
    ImFont* font = font_at(fonts_, 14.0f);
    const ImFontGlyph* a = font->FindGlyphNoFallback('A');
    ASSERT_NE(a, nullptr);
    const std::vector<std::uint8_t> a_before = texels(atlas_, *a);

    AtlasGlyphs placer;
    // start_below makes new glyphs go under what the builder already baked, so no built texel is
    // overwritten.
    placer.start_below(atlas_);
    // Four 700-texel squares cannot fit in the built texture, so add has to grow it.
    const std::vector<GlyphBitmap> big(4, square(700, 200));
    const std::vector<NewGlyph> added = private_use_glyphs(font, big);
    const TextureChange change = placer.add(atlas_, added);
    EXPECT_TRUE(change.grown);
    EXPECT_GT(atlas_.TexHeight, height);
    // Growing changes the height, so TexUvScale must follow it. Otherwise every coordinate
    // computed after this would be off.
    EXPECT_FLOAT_EQ(atlas_.TexUvScale.y, 1.0f / static_cast<float>(atlas_.TexHeight));

    EXPECT_EQ(texels(atlas_, *font->FindGlyphNoFallback('A')), a_before);
    // The white pixel drawn fills sample must stay opaque after the copy into the taller texture.
    const ImVec2 white = atlas_.TexUvWhitePixel;
    const int white_at =
        static_cast<int>(white.y * static_cast<float>(atlas_.TexHeight)) * atlas_.TexWidth +
        static_cast<int>(white.x * static_cast<float>(atlas_.TexWidth));
    EXPECT_EQ(atlas_.TexPixelsAlpha8[white_at], 255);
    for (const NewGlyph& glyph : added) {
        const ImFontGlyph* placed = font->FindGlyphNoFallback(static_cast<ImWchar>(glyph.code));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(texels(atlas_, *placed), big.front().alpha);
    }
    // The RGBA copy the renderer uploads holds the same alpha.
    const ImFontGlyph* last = font->FindGlyphNoFallback(0xE003);
    const int x = static_cast<int>(std::lround(last->U0 * static_cast<float>(atlas_.TexWidth)));
    const int y = static_cast<int>(std::lround(last->V0 * static_cast<float>(atlas_.TexHeight)));
    // The RGBA copy holds white with the glyph's alpha of 200 at the glyph's top-left texel.
    EXPECT_EQ(atlas_.TexPixelsRGBA32[y * atlas_.TexWidth + x], IM_COL32(255, 255, 255, 200));
    // The change's row range must include all 700 rows of the last glyph, or part of it would
    // never be uploaded.
    EXPECT_LE(change.first_row, y);
    EXPECT_GE(change.end_row, y + 700);
}

TEST_F(NameGlyphsTest, TheTextureStopsGrowingAtItsLimit) {
    ImFont* font = font_at(fonts_, 14.0f);
    AtlasGlyphs placer;
    placer.start_below(atlas_);
    // Forty 1000-texel squares need more room than the byte cap allows, so only some of them can
    // be placed.
    const std::vector<GlyphBitmap> big(40, square(1000, 90));
    const std::vector<NewGlyph> added = private_use_glyphs(font, big);
    placer.add(atlas_, added);
    // Width × height × 4 bytes of RGBA must never pass kMaxFontTextureBytes.
    EXPECT_LE(
        static_cast<std::size_t>(atlas_.TexWidth) * static_cast<std::size_t>(atlas_.TexHeight) * 4,
        kMaxFontTextureBytes);
    const auto placed = std::count_if(added.begin(), added.end(), [font](const NewGlyph& glyph) {
        return font->FindGlyphNoFallback(static_cast<ImWchar>(glyph.code)) != nullptr;
    });
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, 40);
    // Left out: still drawn as the replacement character.
    EXPECT_EQ(font->FindGlyph(0xE000 + 39), font->FallbackGlyph);

    // Full: even a small glyph that might fit beside the last ones is not placed, so that nothing
    // more is rasterised for it.
    EXPECT_TRUE(placer.full());
    const GlyphBitmap small = square(4, 90);
    const NewGlyph more[] = {{font, 0xE100, &small}};
    EXPECT_FALSE(placer.add(atlas_, more).any());
    EXPECT_EQ(font->FindGlyphNoFallback(0xE100), nullptr);
}

// For each width and row limit, the texture must fill up without passing the smaller of the row
// limit and the byte cap divided by the width's RGBA bytes.
TEST(AtlasGlyphsLimit, NoGlyphIsPlacedPastTheLongestSideOrTheByteCap) {
    // 250-texel squares, enough to fill each texture; distinct bitmaps take places of their own.
    constexpr int kSide = 250;
    const std::vector<GlyphBitmap> bitmaps(300, square(kSide, 120));
    for (const int width : {512, 1024, 2048}) {
        for (const int max_side : {8192, 16384}) {
            SCOPED_TRACE(std::to_string(width) + " wide, sides up to " + std::to_string(max_side));
            ImFontAtlas atlas;
            atlas.TexDesiredWidth = width;
            ImFont* font = atlas.AddFontDefault();
            ASSERT_TRUE(atlas.Build());
            ASSERT_EQ(atlas.TexWidth, width);
            const int limit = std::min(
                max_side, static_cast<int>(kMaxFontTextureBytes / (std::size_t(width) * 4)));

            // room reports a width one texel less than the texture's and a height at least the
            // limit less the built rows and one.
            AtlasGlyphs placer(max_side);
            placer.start_below(atlas);
            EXPECT_EQ(placer.room(atlas).width, width - 1);
            EXPECT_GE(placer.room(atlas).height, limit - atlas.TexHeight - 1);
            const std::vector<NewGlyph> glyphs = private_use_glyphs(font, bitmaps);
            // In batches, as names bring their characters frame after frame.
            for (std::size_t at = 0; at < glyphs.size() && !placer.full(); at += 40) {
                placer.add(atlas, std::span(glyphs).subspan(
                                      at, std::min<std::size_t>(40, glyphs.size() - at)));
            }
            ASSERT_TRUE(placer.full()) << "too few glyphs to fill the texture";
            EXPECT_LE(atlas.TexHeight, limit);
            // Full only for want of room: another shelf would have passed the limit.
            EXPECT_GT(atlas.TexHeight, limit - kSide - 2);
            for (const NewGlyph& glyph : glyphs) {
                if (const ImFontGlyph* placed =
                        font->FindGlyphNoFallback(static_cast<ImWchar>(glyph.code))) {
                    // No placed glyph's bottom edge, in texels, lies past the limit.
                    EXPECT_LE(std::lround(placed->V1 * static_cast<float>(atlas.TexHeight)), limit);
                }
            }
            // Once full, room reports nothing left in either direction.
            EXPECT_EQ(placer.room(atlas).width, 0);
            EXPECT_EQ(placer.room(atlas).height, 0);
        }
    }
}

TEST_F(NameGlyphsTest, CutBackToARefusedTexturesFormerHeightKeepsWhatItHeld) {
    ImFont* font = font_at(fonts_, 14.0f);
    const std::vector<std::uint8_t> a_before = texels(atlas_, *font->FindGlyphNoFallback('A'));
    AtlasGlyphs placer;
    placer.start_below(atlas_);
    // Sent: a few small glyphs within the texture as built.
    const std::vector<GlyphBitmap> small = {square(8, 10), square(8, 20), square(8, 30)};
    // The first two small squares are placed and sent. The third is held back for the refused
    // batch.
    std::vector<NewGlyph> first = private_use_glyphs(font, small);
    first.pop_back();
    ASSERT_FALSE(placer.add(atlas_, first).grown);
    const int kept_height = atlas_.TexHeight;
    // Refused: one more small glyph beside them, then large ones that grow the texture.
    const std::vector<GlyphBitmap> large(3, square(700, 200));
    // The refused batch holds the third small square plus three large ones, whose codes are moved
    // up by 0x100 so they cannot clash with U+E000 to U+E002.
    std::vector<NewGlyph> second = {private_use_glyphs(font, small).back()};
    for (const NewGlyph& glyph : private_use_glyphs(font, large)) {
        second.push_back({glyph.font, glyph.code + 0x100, glyph.bitmap});
    }
    ASSERT_TRUE(placer.add(atlas_, second).grown);
    // Those that lie within the kept texture's rows stay, the others go.
    std::vector<bool> within;
    for (const NewGlyph& glyph : second) {
        const ImFontGlyph* placed = font->FindGlyphNoFallback(static_cast<ImWchar>(glyph.code));
        ASSERT_NE(placed, nullptr);
        // Each glyph's bottom edge is measured against the grown height before the cut, to see
        // whether it lies in rows the kept texture has.
        within.push_back(std::lround(placed->V1 * static_cast<float>(atlas_.TexHeight)) <=
                         kept_height);
    }
    ASSERT_FALSE(within.back()) << "the last glyph should lie below the kept texture";

    // Cutting back restores the height and TexUvScale. Built glyphs and glyphs sent earlier keep
    // their texels, a refused glyph within the kept rows stays, and one below them is removed.
    placer.cut_back(atlas_, kept_height);
    EXPECT_EQ(atlas_.TexHeight, kept_height);
    EXPECT_FLOAT_EQ(atlas_.TexUvScale.y, 1.0f / static_cast<float>(kept_height));
    EXPECT_EQ(texels(atlas_, *font->FindGlyphNoFallback('A')), a_before);
    for (const NewGlyph& glyph : first) {
        const ImFontGlyph* placed = font->FindGlyphNoFallback(static_cast<ImWchar>(glyph.code));
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(texels(atlas_, *placed), glyph.bitmap->alpha);
    }
    for (std::size_t i = 0; i < second.size(); ++i) {
        const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(second[i].code));
        if (within[i]) {
            ASSERT_NE(glyph, nullptr) << i;
            EXPECT_EQ(texels(atlas_, *glyph), second[i].bitmap->alpha) << i;
        } else {
            EXPECT_EQ(glyph, nullptr) << i;
        }
    }
    // Nothing more until the next build.
    EXPECT_TRUE(placer.full());
    const GlyphBitmap more = square(4, 90);
    const NewGlyph after[] = {{font, 0xE200, &more}};
    EXPECT_FALSE(placer.add(atlas_, after).any());
}

// A driver that makes textures up to `most_rows` high and keeps its last one otherwise.
struct FakeDriver {
    const ImFontAtlas* atlas = nullptr;
    int most_rows = 0;
    int rows = 0;  // the texture it holds
    std::vector<TextureChange> sent;

    TextureSent operator()(const TextureChange& change) {
        sent.push_back(change);
        if (change.grown) {
            if (atlas->TexHeight > most_rows) {
                return {false, rows};
            }
            rows = atlas->TexHeight;
        }
        return {true, rows};
    }
};

// Distinct CJK characters from U+4E00 on.
std::vector<char32_t> cjk_chars(char32_t from, std::size_t count) {
    std::vector<char32_t> chars(count);
    for (std::size_t i = 0; i < count; ++i) {
        chars[i] = 0x4E00 + from + static_cast<char32_t>(i);
    }
    return chars;
}

TEST_F(NameGlyphsTest, ARefusedTextureLeavesTheGlyphsTheKeptOneHolds) {
    // The driver starts out holding the built texture and accepting nothing taller than it.
    FakeDriver driver{&atlas_, atlas_.TexHeight, atlas_.TexHeight, {}};
    const SendTexture send = std::ref(driver);
    // Taken: the first names' glyphs.
    const std::vector<char32_t> first = {U'Ω', U'日', U'本'};
    const TextureChange taken = glyphs_.add(atlas_, fonts_, first);
    ASSERT_TRUE(taken.any());
    // The limit is raised to the height after the first add, so this send is taken even if that
    // add grew the texture.
    driver.most_rows = std::max(driver.most_rows, atlas_.TexHeight);
    EXPECT_TRUE(glyphs_.send(atlas_, taken, send));
    const int kept_height = atlas_.TexHeight;

    // Refused: the texture those need is taller than the driver makes.
    const std::vector<char32_t> second = cjk_chars(0x100, 3000);
    const TextureChange grown = glyphs_.add(atlas_, fonts_, second);
    ASSERT_TRUE(grown.grown);
    driver.sent.clear();
    // The refusal makes send return false and brings the atlas back to the height the driver
    // holds.
    EXPECT_FALSE(glyphs_.send(atlas_, grown, send));
    EXPECT_EQ(atlas_.TexHeight, kept_height);
    // Sent again: the rows the kept texture lacks, into it.
    ASSERT_EQ(driver.sent.size(), 2u);
    EXPECT_FALSE(driver.sent[1].grown);
    EXPECT_EQ(driver.sent[1].first_row, grown.first_row);
    EXPECT_EQ(driver.sent[1].end_row, std::min(grown.end_row, kept_height));

    ImFont* names = font_at(fonts_, 14.0f);
    for (const char32_t code : first) {
        EXPECT_NE(names->FindGlyphNoFallback(static_cast<ImWchar>(code)), nullptr);
    }
    std::size_t drawn = 0;
    for (const char32_t code : second) {
        const ImFontGlyph* glyph = names->FindGlyphNoFallback(static_cast<ImWchar>(code));
        drawn += glyph != nullptr;
        if (glyph != nullptr) {
            EXPECT_LE(std::lround(glyph->V1 * static_cast<float>(atlas_.TexHeight)), kept_height);
        }
    }
    // Only the glyphs that fit in the kept rows remain, and those lie within them.
    EXPECT_LT(drawn, second.size());
    // Counted full: later names bring nothing to send.
    EXPECT_FALSE(glyphs_.add(atlas_, fonts_, cjk_chars(0x2000, 10)).any());
}

TEST_F(NameGlyphsTest, ARefusedBakeFallsBackToTheBuildsOwnRows) {
    // 3000 CJK characters are added, so that restoring them after the rebuild grows the texture
    // past the built height.
    glyphs_.add(atlas_, fonts_, cjk_chars(0, 3000));
    // The faces baked anew, then every character added so far restored.
    fonts_ = build_fonts(atlas_, 1.0f, regular_, bold_);
    ASSERT_TRUE(atlas_.Build());
    const int built_rows = atlas_.TexHeight;
    ASSERT_TRUE(glyphs_.restore(atlas_, fonts_).grown);
    // The driver accepts nothing taller than the build and holds no texture yet.
    FakeDriver driver{&atlas_, built_rows, 0, {}};

    // send_bake offers the restored, grown texture first. When that is refused, it sends a second
    // grown texture cut back to the build's own rows, which the driver takes.
    EXPECT_FALSE(glyphs_.send_bake(atlas_, std::ref(driver)));
    ASSERT_EQ(driver.sent.size(), 2u);
    EXPECT_TRUE(driver.sent[1].grown);
    EXPECT_EQ(driver.rows, built_rows);
    EXPECT_EQ(atlas_.TexHeight, built_rows);
    ImFont* names = font_at(fonts_, 14.0f);
    EXPECT_NE(names->FindGlyphNoFallback('A'), nullptr);
    // Any CJK glyph still present must lie within the built rows, and the built glyphs such as 'A'
    // stay.
    for (const char32_t code : cjk_chars(0, 3000)) {
        if (const ImFontGlyph* glyph = names->FindGlyphNoFallback(static_cast<ImWchar>(code))) {
            EXPECT_LE(std::lround(glyph->V1 * static_cast<float>(built_rows)), built_rows);
        }
    }
}

// Each step's text is noted and then taken at once, so a step reports only characters that no
// earlier step had.
TEST(GlyphNeeds, ReportsEachCharacterBeyondBasicLatinOnce) {
    struct Step {
        const char* text;
        std::vector<char32_t> reported;
    };
    const Step steps[] = {
        {"plain ascii name.txt", {}},
        {"Ωμ.txt", {U'Ω', U'μ'}},
        {"μΩ again", {}},
        {"bad \xFF bytes \xE6\x97", {}},  // invalid and cut sequences are skipped
        {"\xF0\x9F\x98\x80 smile", {}},   // beyond U+FFFF
        {"long ascii run then 日", {U'日'}},
        {"ж", {U'ж'}},
    };
    GlyphNeeds needs;
    for (const Step& step : steps) {
        needs.note_text(step.text);
        EXPECT_EQ(needs.take_new(), step.reported) << step.text;
    }
}

// The second call adds an entry at the front. Only its characters are new, while the Greek of the
// older entry is not reported again.
TEST(GlyphNeeds, HistoryPathsAreReadWhenTheListChanges) {
    std::vector<HistoryEntry> entries(2);
    entries[0].id = "a";
    entries[0].root_path = "/data/Ωμέγα";
    entries[1].id = "b";
    entries[1].root_path = "/data/plain";
    GlyphNeeds needs;
    needs.note_history(entries);
    EXPECT_EQ(needs.take_new(), (std::vector<char32_t>{U'Ω', U'μ', U'έ', U'γ', U'α'}));
    entries.insert(entries.begin(), HistoryEntry{});
    entries.front().id = "c";
    entries.front().root_path = "/data/日本";
    needs.note_history(entries);
    EXPECT_EQ(needs.take_new(), (std::vector<char32_t>{U'日', U'本'}));
}

using NameCharsOfFrames = testing::AppFrames;

// Frames run until the scan of a real folder ends plus three more frames, or until 10 s pass. A
// character reported by the scan or by a late frame is counted each time. Each must come out
// exactly once, whether it comes from a file name or a folder name.
TEST_F(NameCharsOfFrames, AScannedFoldersNamesAskForTheirCharactersOnce) {
    testing::TempDir folder;
    testing::write_text(folder.path() / "Ωμέγα.txt", "x");
    testing::write_text(folder.path() / "日本/ș.bin", "y");
    std::unique_ptr<App> app = make_app(folder.path());
    std::map<char32_t, int> asked;
    const auto end = Clock::now() + std::chrono::seconds(10);
    int frames_after = 3;
    while (Clock::now() < end && frames_after > 0) {
        const Frame frame = run_frame(*app, Clock::now());
        for (const char32_t code : frame.new_name_chars) {
            ++asked[code];
        }
        if (!app->active().scanning) {
            --frames_after;
        }
    }
    for (const char32_t code : {U'Ω', U'μ', U'έ', U'γ', U'α', U'日', U'本', U'ș'}) {
        EXPECT_EQ(asked[code], 1) << static_cast<unsigned>(code);
    }
}

}  // namespace
}  // namespace moss
