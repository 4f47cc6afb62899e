/*
 * Adds glyph bitmaps to the fonts of an ImGui atlas that is already built, packing them left to
 * right on shelves that start below the lowest glyph or custom rect the build placed. start_below
 * records that row after each build. add places the bitmaps, grows the alpha and RGBA texel
 * buffers downwards when the shelves pass the bottom, scales every V coordinate to the new height,
 * registers each glyph with AddGlyph and rebuilds the lookup tables. The shelf cursor and the full
 * flag persist from one add call to the next, so start_below must run before the first add after
 * every build; cut_back gives back rows the driver refused.
 */
#include "gui/atlas_glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace moss {

namespace {

// The texture grows by at least this many rows at a time, so that a run of new names does not
// send it whole again every time.
constexpr int kGrowthRows = 512;

// x and y are the bitmap's top-left texel, already past the padding; both stay 0 for an empty
// bitmap.
struct Placed {
    NewGlyph glyph;
    int x = 0;
    int y = 0;
    bool writes = true;  // the first glyph of its bitmap writes the texels
};

// Skips the copy when either buffer is null.
void copy_texels(const void* from, void* to, std::size_t bytes) {
    if (from != nullptr && to != nullptr) {
        std::memcpy(to, from, bytes);
    }
}

// A taller or shorter texture: the texels kept keep their place, texture coordinates scale
// with the height.
void resize_texture(ImFontAtlas& atlas, int height) {
    const auto width = static_cast<std::size_t>(atlas.TexWidth);
    const auto new_texels = width * static_cast<std::size_t>(height);
    // When the texture shrinks, only the rows that still fit are copied over.
    const auto kept_texels =
        std::min(width * static_cast<std::size_t>(atlas.TexHeight), new_texels);

    auto* alpha = static_cast<unsigned char*>(ImGui::MemAlloc(new_texels));
    copy_texels(atlas.TexPixelsAlpha8, alpha, kept_texels);
    std::fill(alpha + kept_texels, alpha + new_texels, 0);
    ImGui::MemFree(atlas.TexPixelsAlpha8);
    atlas.TexPixelsAlpha8 = alpha;
    if (atlas.TexPixelsRGBA32 != nullptr) {
        auto* rgba = static_cast<unsigned int*>(ImGui::MemAlloc(new_texels * 4));
        copy_texels(atlas.TexPixelsRGBA32, rgba, kept_texels * 4);
        // New RGBA texels are white with zero alpha, the same form blit writes.
        std::fill(rgba + kept_texels, rgba + new_texels, IM_COL32(255, 255, 255, 0));
        ImGui::MemFree(atlas.TexPixelsRGBA32);
        atlas.TexPixelsRGBA32 = rgba;
    }

    // V coordinates are fractions of the height, so the same texel rows need V scaled by old over
    // new height: growing from 1024 to 1536 rows turns a V1 of 0.5 (row 512) into 0.333, which is
    // still row 512.
    const float ratio = static_cast<float>(atlas.TexHeight) / static_cast<float>(height);
    for (ImFont* font : atlas.Fonts) {
        for (ImFontGlyph& glyph : font->Glyphs) {
            glyph.V0 *= ratio;
            glyph.V1 *= ratio;
        }
    }
    // The width never changes, so only the y parts of these coordinates are scaled.
    atlas.TexUvWhitePixel.y *= ratio;
    for (ImVec4& line : atlas.TexUvLines) {
        line.y *= ratio;
        line.w *= ratio;
    }
    atlas.TexHeight = height;
    atlas.TexUvScale =
        ImVec2(1.0f / static_cast<float>(atlas.TexWidth), 1.0f / static_cast<float>(height));
}

// Copies a bitmap row by row into both buffers; the caller grows the texture first, so the rect
// always lies inside it.
void blit(ImFontAtlas& atlas, const GlyphBitmap& bitmap, int x, int y) {
    const auto width = static_cast<std::size_t>(atlas.TexWidth);
    for (int row = 0; row < bitmap.height; ++row) {
        const std::size_t at =
            static_cast<std::size_t>(y + row) * width + static_cast<std::size_t>(x);
        const std::uint8_t* from = bitmap.alpha.data() + static_cast<std::size_t>(row) *
                                                             static_cast<std::size_t>(bitmap.width);
        std::memcpy(atlas.TexPixelsAlpha8 + at, from, static_cast<std::size_t>(bitmap.width));
        if (atlas.TexPixelsRGBA32 != nullptr) {
            for (int column = 0; column < bitmap.width; ++column) {
                atlas.TexPixelsRGBA32[at + static_cast<std::size_t>(column)] =
                    IM_COL32(255, 255, 255, from[column]);
            }
        }
    }
}

}  // namespace

// The lowest row in use is the greatest glyph V1 times the height in texels, or the bottom of a
// custom rect, rounded up to a whole row.
void AtlasGlyphs::start_below(const ImFontAtlas& atlas) {
    float bottom = 0.0f;
    for (const ImFont* font : atlas.Fonts) {
        for (const ImFontGlyph& glyph : font->Glyphs) {
            bottom = std::max(bottom, glyph.V1 * static_cast<float>(atlas.TexHeight));
        }
    }
    for (const ImFontAtlasCustomRect& rect : atlas.CustomRects) {
        bottom = std::max(bottom, static_cast<float>(rect.Y + rect.Height));
    }
    built_height_ = atlas.TexHeight;
    x_ = 0;
    shelf_top_ = static_cast<int>(std::ceil(bottom));
    shelf_height_ = 0;
    full_ = false;
}

// Limited both by the byte budget at four bytes a texel and by the driver's longest side. For a
// width of 2048 that is 64 MiB over 8192 bytes, or 8192 rows.
int AtlasGlyphs::max_height(const ImFontAtlas& atlas) const {
    const auto row_bytes = static_cast<std::size_t>(atlas.TexWidth) * 4;
    return static_cast<int>(std::min(kMaxFontTextureBytes / row_bytes,
                                     static_cast<std::size_t>(std::max(max_side_, 1))));
}

TexelSize AtlasGlyphs::room(const ImFontAtlas& atlas) const {
    if (full_ || atlas.TexWidth <= 0) {
        return {0, 0};
    }
    // One padding is subtracted from each side, because every glyph keeps a free texel left of it
    // and above it.
    const int padding = std::max(atlas.TexGlyphPadding, 1);
    return {std::max(atlas.TexWidth - padding, 0),
            std::max(max_height(atlas) - shelf_top_ - padding, 0)};
}

// Marks the texture full even when there is nothing to cut.
void AtlasGlyphs::cut_back(ImFontAtlas& atlas, int height) {
    full_ = true;
    height = std::max(height, built_height_);
    if (atlas.TexPixelsAlpha8 == nullptr || height >= atlas.TexHeight) {
        return;
    }
    const auto rows = static_cast<float>(atlas.TexHeight);
    // The half row allows for rounding in V1 times the height; a glyph ending below that row is
    // removed.
    const float last_row = static_cast<float>(height) + 0.5f;
    for (ImFont* font : atlas.Fonts) {
        ImVector<ImFontGlyph>& glyphs = font->Glyphs;
        const ImFontGlyph* kept_end = std::remove_if(
            glyphs.begin(), glyphs.end(),
            [rows, last_row](const ImFontGlyph& glyph) { return glyph.V1 * rows > last_row; });
        const auto kept = static_cast<int>(kept_end - glyphs.begin());
        // The lookup table is rebuilt only for fonts that lost glyphs.
        if (kept < glyphs.Size) {
            glyphs.shrink(kept);
            font->BuildLookupTable();
        }
    }
    resize_texture(atlas, height);
}

TextureChange AtlasGlyphs::add(ImFontAtlas& atlas, std::span<const NewGlyph> glyphs) {
    TextureChange change;
    if (atlas.TexPixelsAlpha8 == nullptr || atlas.TexWidth <= 0 || full_) {
        return change;
    }
    const int padding = std::max(atlas.TexGlyphPadding, 1);
    const int most_rows = max_height(atlas);
    // The shelf top before any placement becomes the first changed row, since the current shelf
    // may get new glyphs.
    const int first_row = shelf_top_;

    // Shelves left to right, top to bottom; each glyph keeps a free texel left of and above it,
    // so that filtering never reads a neighbour.
    std::vector<Placed> placed;
    placed.reserve(glyphs.size());
    std::unordered_map<const GlyphBitmap*, std::size_t> first_of;
    for (const NewGlyph& glyph : glyphs) {
        // Leaves out glyphs without a font or bitmap, codes beyond the 16-bit ImWchar range, and
        // glyphs the font already has.
        if (glyph.font == nullptr || glyph.bitmap == nullptr || glyph.code > 0xFFFF ||
            glyph.font->FindGlyphNoFallback(static_cast<ImWchar>(glyph.code)) != nullptr) {
            continue;
        }
        const GlyphBitmap& bitmap = *glyph.bitmap;
        // An empty bitmap, such as a blank, takes no texels but is still registered with zero
        // texture coordinates and its advance.
        if (bitmap.width <= 0 || bitmap.height <= 0) {
            placed.push_back({glyph, 0, 0});
            continue;
        }
        // Within one call, a bitmap already placed lends its place, and writes is false so its
        // texels are copied only once.
        if (const auto shared = first_of.find(glyph.bitmap); shared != first_of.end()) {
            const Placed& first = placed[shared->second];
            placed.push_back({glyph, first.x, first.y, false});
            continue;
        }
        const int width = bitmap.width + padding;
        const int height = bitmap.height + padding;
        // Too wide for any shelf: only this glyph is dropped, and the texture is not marked full.
        if (width > atlas.TexWidth) {
            continue;
        }
        if (x_ + width > atlas.TexWidth) {
            shelf_top_ += shelf_height_;
            x_ = 0;
            shelf_height_ = 0;
        }
        // Once a glyph has no room, the loop stops, so every glyph after it is left out too.
        if (shelf_top_ + height > most_rows) {
            full_ = true;
            break;
        }
        first_of.emplace(glyph.bitmap, placed.size());
        // With padding 1, a 10-texel bitmap at x_ 0 is placed at x 1, and x_ moves on to 11.
        placed.push_back({glyph, x_ + padding, shelf_top_ + padding});
        x_ += width;
        shelf_height_ = std::max(shelf_height_, height);
    }
    if (placed.empty()) {
        return change;
    }

    // Growth is at least kGrowthRows but capped at the most rows allowed. The check above keeps
    // the bottom within that cap: with 1024 rows and a bottom of 1030, the texture becomes 1536
    // rows.
    const int bottom = shelf_top_ + shelf_height_;
    if (bottom > atlas.TexHeight) {
        const int rows = std::max(bottom - atlas.TexHeight, kGrowthRows);
        resize_texture(atlas, std::min(atlas.TexHeight + rows, most_rows));
        change.grown = true;
    }
    change.first_row = first_row;
    change.end_row = bottom;

    // Read after any resize, so the scale matches the new height.
    const ImVec2 uv = atlas.TexUvScale;
    std::vector<ImFont*> fonts;
    for (const Placed& p : placed) {
        const GlyphBitmap& bitmap = *p.glyph.bitmap;
        ImFont* font = p.glyph.font;
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 0.0f;
        float v1 = 0.0f;
        if (bitmap.width > 0 && bitmap.height > 0) {
            if (p.writes) {
                blit(atlas, bitmap, p.x, p.y);
            }
            u0 = static_cast<float>(p.x) * uv.x;
            v0 = static_cast<float>(p.y) * uv.y;
            u1 = static_cast<float>(p.x + bitmap.width) * uv.x;
            v1 = static_cast<float>(p.y + bitmap.height) * uv.y;
        }
        // The baseline sits where the build put it for the font's own glyphs.
        const float baseline = std::floor(font->Ascent + 0.5f);
        font->AddGlyph(font->ConfigData, static_cast<ImWchar>(p.glyph.code), bitmap.x0,
                       bitmap.y0 + baseline, bitmap.x1, bitmap.y1 + baseline, u0, v0, u1, v1,
                       bitmap.advance);
        // Each font is collected once, so its lookup table is rebuilt once after all of its glyphs
        // are added.
        if (std::find(fonts.begin(), fonts.end(), font) == fonts.end()) {
            fonts.push_back(font);
        }
    }
    for (ImFont* font : fonts) {
        font->BuildLookupTable();
    }
    return change;
}

}  // namespace moss
