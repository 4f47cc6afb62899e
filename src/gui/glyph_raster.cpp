#include "gui/glyph_raster.h"

#include <algorithm>

// The toolkit keeps its copy of stb_truetype private to its library: this file compiles its own.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <imstb_truetype.h>
#pragma GCC diagnostic pop

namespace moss {

struct FontFace::Parsed {
    std::string bytes;
    stbtt_fontinfo info{};
};

std::optional<FontFace> FontFace::parse(std::string bytes, int index) {
    auto parsed = std::make_shared<Parsed>();
    parsed->bytes = std::move(bytes);
    const auto* data = reinterpret_cast<const unsigned char*>(parsed->bytes.data());
    if (parsed->bytes.size() < 12 || index < 0) {
        return std::nullopt;
    }
    const int offset = stbtt_GetFontOffsetForIndex(data, index);
    if (offset < 0 || static_cast<std::size_t>(offset) >= parsed->bytes.size() ||
        stbtt_InitFont(&parsed->info, data, offset) == 0) {
        return std::nullopt;
    }
    return FontFace(std::move(parsed));
}

bool FontFace::has_glyph(char32_t code) const {
    return stbtt_FindGlyphIndex(&parsed_->info, static_cast<int>(code)) != 0;
}

GlyphBitmap FontFace::rasterize(char32_t code, float pixel_height, int oversample) const {
    const stbtt_fontinfo& info = parsed_->info;
    oversample = std::clamp(oversample, 1, 8);
    const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
    const float scale = stbtt_ScaleForPixelHeight(&info, pixel_height);
    int advance = 0;
    int left_bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &left_bearing);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, scale * static_cast<float>(oversample), scale, &x0, &y0,
                            &x1, &y1);
    GlyphBitmap out;
    out.advance = scale * static_cast<float>(advance);
    if (x1 <= x0 || y1 <= y0) {
        return out;  // nothing to draw, as for a space
    }
    // The same box as the atlas builder's: the filter widens it by oversample − 1 texels.
    out.width = x1 - x0 + oversample - 1;
    out.height = y1 - y0;
    out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    stbtt_MakeGlyphBitmapSubpixel(&info, out.alpha.data(), x1 - x0, out.height, out.width,
                                  scale * static_cast<float>(oversample), scale, 0.0f, 0.0f, glyph);
    if (oversample > 1) {
        stbtt__h_prefilter(out.alpha.data(), out.width, out.height, out.width,
                           static_cast<unsigned>(oversample));
    }
    const float texel = 1.0f / static_cast<float>(oversample);
    const float shift = stbtt__oversample_shift(oversample);
    out.x0 = static_cast<float>(x0) * texel + shift;
    out.x1 = static_cast<float>(x0 + out.width) * texel + shift;
    out.y0 = static_cast<float>(y0);
    out.y1 = static_cast<float>(y0 + out.height);
    return out;
}

}  // namespace moss
