/*
 * Tests the icon and flag pipeline: SVG text is tinted by replacing currentColor, rasterised to
 * RGBA at a pixel target derived from screen density and point size, and uploaded through a
 * TextureLoader into caches keyed by size, colour, density scale and icon. FakeLoader records the
 * name of each upload and counts releases through the callback it hands to each Texture. The cache
 * tests rely on TextureHandle being a shared pointer, so a texture the cache has dropped lives on
 * while a caller still holds it.
 */
#include "gui/icons.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/logo.h"
#include "platform/gui/svg_raster.h"

namespace moss {
namespace {

// Records uploads instead of talking to OpenGL, and counts releases.
struct FakeLoader {
    // One entry per successful upload, in order; the tests count uploads by its size, and a failed
    // upload adds nothing.
    std::vector<std::string> names;
    int released = 0;
    // When set, the loader returns nullptr before recording anything, so every upload fails.
    bool fail = false;

    TextureLoader loader() {
        // The lambda captures this, so the FakeLoader must outlive the cache and every texture
        // made through it, since each texture's release callback also writes through this pointer.
        return [this](RgbaImage image, std::string name) -> TextureHandle {
            if (fail) {
                return nullptr;
            }
            names.push_back(name);
            // The last argument runs when the texture is destroyed, that is, once the last handle
            // to it goes; the clearing test counts releases through it.
            return std::make_shared<const Texture>(ImTextureID{}, image.width, image.height,
                                                   std::move(name), [this] { ++released; });
        };
    }
};

const std::uint8_t* pixel(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    // Pixels are row-major RGBA, four bytes each. The row index is widened to size_t before the
    // multiply. For example, (24, 24) in a 48-pixel-wide image is byte (24 × 48 + 24) × 4 = 4704.
    return &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

// density_scale truncates a hundred times the density, clamping at 0 below and at UINT32_MAX
// above. target_pixels multiplies density by points and keeps the integer part: 1.5 × 14 = 21 and
// 1.25 × 16 = 20.
TEST(IconScale, IntegerPartOfHundredTimesDensity) {
    EXPECT_EQ(density_scale(1.0f), 100u);
    EXPECT_EQ(density_scale(1.25f), 125u);
    EXPECT_EQ(density_scale(1.5f), 150u);
    EXPECT_EQ(density_scale(-2.0f), 0u);
    EXPECT_EQ(density_scale(1e30f), UINT32_MAX);
    EXPECT_EQ(target_pixels(1.5f, 14), 21u);
    EXPECT_EQ(target_pixels(1.25f, 16), 20u);
    EXPECT_EQ(target_pixels(1.1f, 10), 11u);
}

// Every field takes part in equality. Changing any single one, whether the size, one step of the
// colour, the scale or the icon, gives an unequal key.
TEST(IconKey, AllFourFieldsCount) {
    const IconKey base{16, Color32::hex(0x94A3B8), 100, Icon::Check};
    IconKeyHash hash;
    EXPECT_EQ(base, (IconKey{16, Color32::hex(0x94A3B8), 100, Icon::Check}));
    EXPECT_EQ(hash(base), hash(IconKey{16, Color32::hex(0x94A3B8), 100, Icon::Check}));
    EXPECT_NE(base, (IconKey{17, Color32::hex(0x94A3B8), 100, Icon::Check}));
    EXPECT_NE(base, (IconKey{16, Color32::hex(0x94A3B9), 100, Icon::Check}));
    EXPECT_NE(base, (IconKey{16, Color32::hex(0x94A3B8), 125, Icon::Check}));
    EXPECT_NE(base, (IconKey{16, Color32::hex(0x94A3B8), 100, Icon::X}));
}

// Every currentColor is replaced, in both stroke and fill, with lowercase hex.
TEST(TintSvg, ReplacesCurrentColorInStrokeAndFill) {
    const std::string tinted = tint_svg(
        "<svg stroke=\"currentColor\"><path fill=\"currentColor\"/><g stroke=\"currentColor\"/>"
        "</svg>",
        Color32::hex(0x94A3B8));
    EXPECT_EQ(tinted,
              "<svg stroke=\"#94a3b8\"><path fill=\"#94a3b8\"/><g stroke=\"#94a3b8\"/></svg>");
    // Tinting RadioActive returns its drawing unchanged, so that icon carries its own colours.
    EXPECT_EQ(tint_svg(icon_svg(Icon::RadioActive), Color32::hex(0xFF0000)),
              icon_svg(Icon::RadioActive));
}

TEST(SvgToImage, PixelSizes) {
    struct Case {
        std::string_view svg;
        std::uint32_t target;
        std::uint32_t width;
        std::uint32_t height;
    };
    // The German flag has a 300 × 200 drawing. For target 20, the float product lands a hair above
    // 20 and the size is rounded up to 21 wide; the height, 200 × 20 / 300 ≈ 13.3, becomes 14.
    const Case cases[] = {
        {flag_svg(Language::German), 20, 21, 14},  // 300 × (20 / 300) is just above 20
        {flag_svg(Language::German), 24, 24, 16},
        {icon_svg(Icon::Check), 20, 20, 20},  // 16 points on a 1.25 screen
        {icon_svg(Icon::RadioHover), 21, 21, 21},
    };
    for (const Case& c : cases) {
        const auto image = svg_to_image(c.svg, c.target);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        EXPECT_EQ(image->pixels.size(), std::size_t{c.width} * c.height * 4);
    }
    EXPECT_EQ(svg_pixel_size(300, 200, 20), (PixelSize{21, 14}));
    EXPECT_FALSE(svg_pixel_size(300, 200, 0).has_value());
    // A 3:2 drawing at a target of UINT32_MAX gives no size at all.
    EXPECT_FALSE(svg_pixel_size(3, 2, UINT32_MAX).has_value());  // too wide to allocate
}

TEST(SvgToImage, RejectsBrokenOrEmptyDrawings) {
    EXPECT_FALSE(svg_to_image("not svg at all", 16).has_value());
    // An unclosed tag fails to parse; the next case parses but has zero size.
    EXPECT_FALSE(svg_to_image("<svg xmlns=\"http://www.w3.org/2000/svg\"", 16).has_value());
    EXPECT_FALSE(svg_to_image("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"0\" "
                              "height=\"0\"/>",
                              16)
                     .has_value());
}

TEST(SvgToImage, EveryIconAndFlagDraws) {
    // Icon values run from 1 through kIconCount. More than 10 pixels with alpha above 128 at 24
    // pixels shows that each icon drew something visible.
    for (int value = 1; value <= static_cast<int>(kIconCount); ++value) {
        const Icon icon = static_cast<Icon>(value);
        const auto image = svg_to_image(tint_svg(icon_svg(icon), Color32::hex(0x94A3B8)), 24);
        ASSERT_TRUE(image.has_value()) << icon_name(icon);
        int opaque = 0;
        for (std::size_t i = 3; i < image->pixels.size(); i += 4) {
            opaque += image->pixels[i] > 128;
        }
        EXPECT_GT(opaque, 10) << icon_name(icon);
    }
    for (Language language : kAllLanguages) {
        const auto image = svg_to_image(flag_svg(language), 60);
        ASSERT_TRUE(image.has_value()) << language_fmt_debug(language);
        // At target 60 a 3:2 flag is 60 × 40, so (30, 20) is its centre.
        EXPECT_EQ(pixel(*image, 30, 20)[3], 255) << language_fmt_debug(language);
        // The rounded corner is clipped away.
        EXPECT_LT(pixel(*image, 0, 0)[3], 128) << language_fmt_debug(language);
    }
}

TEST(SvgToImage, TintedIconHasTheRequestedColour) {
    const auto image = svg_to_image(tint_svg(icon_svg(Icon::Plus), Color32::hex(0x94A3B8)), 48);
    ASSERT_TRUE(image.has_value());
    // The centre of the 48-pixel Plus lies on its strokes, so it carries the tint at full alpha.
    const std::uint8_t* centre = pixel(*image, 24, 24);
    EXPECT_EQ(centre[0], 0x94);
    EXPECT_EQ(centre[1], 0xA3);
    EXPECT_EQ(centre[2], 0xB8);
    EXPECT_EQ(centre[3], 255);
}

TEST(SvgToImage, FlagBandsInPlace) {
    // With 20 rows, each horizontal band is about 6.7 rows high; rows 3, 10 and 17 fall in the
    // first, second and third band. The French and Portuguese bands are vertical, so they are
    // sampled at x 5, 15 and 25.
    const auto german = svg_to_image(flag_svg(Language::German), 30);  // 30 × 20
    ASSERT_TRUE(german.has_value());
    auto rgb = [](const std::uint8_t* p) {
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    };
    EXPECT_EQ(rgb(pixel(*german, 15, 3)), 0x000000u);
    EXPECT_EQ(rgb(pixel(*german, 15, 10)), 0xDD0000u);
    EXPECT_EQ(rgb(pixel(*german, 15, 17)), 0xFFCE00u);
    const auto french = svg_to_image(flag_svg(Language::French), 30);
    ASSERT_TRUE(french.has_value());
    EXPECT_EQ(rgb(pixel(*french, 5, 10)), 0x0055A4u);
    EXPECT_EQ(rgb(pixel(*french, 15, 10)), 0xFFFFFFu);
    EXPECT_EQ(rgb(pixel(*french, 25, 10)), 0xEF4135u);
    const auto portuguese = svg_to_image(flag_svg(Language::Portuguese), 30);
    ASSERT_TRUE(portuguese.has_value());
    EXPECT_EQ(rgb(pixel(*portuguese, 5, 10)), 0x006600u);
    EXPECT_EQ(rgb(pixel(*portuguese, 25, 10)), 0xFF0000u);
}

TEST(Logo, RendersAsOpaquePinwheelOnTransparentSquare) {
    const auto icon = svg_to_square_icon(LOGO_SVG, 64);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->width, 64u);
    EXPECT_EQ(icon->height, 64u);
    // This is 64 × 64 × 4 bytes.
    EXPECT_EQ(icon->pixels.size(), 16384u);
    const std::uint8_t* hub = pixel(*icon, 31, 32);
    EXPECT_EQ(hub[0], 0x05);
    EXPECT_EQ(hub[1], 0x96);
    EXPECT_EQ(hub[2], 0x69);
    EXPECT_EQ(hub[3], 255);
    EXPECT_EQ(pixel(*icon, 0, 0)[3], 0);
    EXPECT_EQ(pixel(*icon, 63, 63)[3], 0);
    int covered = 0;
    for (std::size_t i = 3; i < icon->pixels.size(); i += 4) {
        covered += icon->pixels[i] > 0;
    }
    // More than a fifth of the square, 819 pixels, has some coverage.
    EXPECT_GT(covered, 64 * 64 / 5);
}

TEST(IconTexture, CachedPerKeyAndNamed) {
    FakeLoader fake;
    IconCache cache(fake.loader());
    const TextureHandle first = icon_texture(cache, 1.0f, Icon::Check, 16, Color32::hex(0x94A3B8));
    ASSERT_NE(first, nullptr);
    // 0x94 is 148 and 0xA3 is 163, matching the last two parts of the name.
    EXPECT_EQ(first->name(), "check_16_100_148_163");
    EXPECT_EQ(first->width(), 16u);
    EXPECT_EQ(icon_texture(cache, 1.0f, Icon::Check, 16, Color32::hex(0x94A3B8)), first);
    EXPECT_NE(icon_texture(cache, 1.0f, Icon::Check, 16, Color32::hex(0xFFFFFF)), first);
    // Radio icons ignore the colour but still get an entry per colour.
    icon_texture(cache, 1.0f, Icon::RadioActive, 16, Color32::hex(0x000000));
    icon_texture(cache, 1.0f, Icon::RadioActive, 16, Color32::hex(0x111111));
    // There were four uploads: Check in two colours and RadioActive in two colours.
    EXPECT_EQ(fake.names.size(), 4u);
    const TextureHandle dense = icon_texture(cache, 1.5f, Icon::Search, 14, Color32::hex(0x94A3B8));
    ASSERT_NE(dense, nullptr);
    // 1.5 × 14 = 21 pixels wide.
    EXPECT_EQ(dense->width(), 21u);
    EXPECT_EQ(dense->name(), "search_14_150_148_163");
}

TEST(IconTexture, ClearingReleasesTexturesNoLongerHeld) {
    FakeLoader fake;
    IconCache cache(fake.loader());
    TextureHandle held = icon_texture(cache, 1.0f, Icon::X, 16, Color32::hex(0xFFFFFF));
    icon_texture(cache, 1.0f, Icon::Sun, 16, Color32::hex(0xFFFFFF));
    // Clearing drops the cache's own handles. Sun was held only by the cache and is released now;
    // X stays alive until held is reset.
    cache.clear();
    EXPECT_EQ(fake.released, 1);
    held.reset();
    EXPECT_EQ(fake.released, 2);
    // After clearing, the next request rasterises again.
    icon_texture(cache, 1.0f, Icon::X, 16, Color32::hex(0xFFFFFF));
    // The names are X, Sun, then X again.
    EXPECT_EQ(fake.names.size(), 3u);
}

TEST(IconTexture, FailedUploadIsNotCached) {
    FakeLoader fake;
    fake.fail = true;
    IconCache cache(fake.loader());
    EXPECT_EQ(icon_texture(cache, 1.0f, Icon::X, 16, Color32::hex(0xFFFFFF)), nullptr);
    // Nothing is stored after a failure, so the next request tries the upload again.
    EXPECT_TRUE(cache.textures.empty());
    EXPECT_EQ(icon_texture(cache, 1.0f, Icon::X, 0, Color32::hex(0xFFFFFF)), nullptr);
}

TEST(FlagTexture, SizedByPointsAndNamed) {
    FakeLoader fake;
    FlagCache cache(fake.loader());
    const TextureHandle flag = flag_texture(cache, 1.0f, Language::German, 20);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->name(), "flag_German_20");
    // 20 points at density 1 is the 21 × 14 German case traced in PixelSizes.
    EXPECT_EQ(flag->width(), 21u);
    EXPECT_EQ(flag->height(), 14u);
    EXPECT_EQ(flag_texture(cache, 1.0f, Language::German, 20), flag);
    // Density takes part in the key, so scale 2 makes a new texture.
    EXPECT_NE(flag_texture(cache, 2.0f, Language::German, 20), flag);
    const TextureHandle menu = flag_texture(cache, 1.0f, Language::Dutch, 24);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->width(), 24u);
    EXPECT_EQ(menu->height(), 16u);
}

}  // namespace
}  // namespace moss
