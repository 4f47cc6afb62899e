// Glyphs added to fonts of an atlas that is already built: placed below what the build put there,
// the texture grown downwards when they need the room, without baking every face again.
#pragma once

#include <climits>
#include <cstddef>
#include <span>

#include <imgui.h>

#include "gui/glyph_raster.h"

namespace moss {

// The font texture never grows beyond this (RGBA, four bytes a texel).
inline constexpr std::size_t kMaxFontTextureBytes = std::size_t{64} << 20;
// No side of the texture known to be too long for the graphics driver.
inline constexpr int kAnyTextureSide = INT_MAX;

// Glyphs that point at one bitmap share its place in the texture.
struct NewGlyph {
    ImFont* font = nullptr;
    char32_t code = 0;
    const GlyphBitmap* bitmap = nullptr;
};

// Which rows of the texture changed; `grown` when it has a new size and must be sent whole.
struct TextureChange {
    bool grown = false;
    int first_row = 0;
    int end_row = 0;  // one past the last; equal to first_row when nothing changed

    bool any() const { return grown || end_row > first_row; }
};

// What the graphics driver made of a texture change sent to it.
struct TextureSent {
    // False when it would not make the grown texture: the one it had stays as it was.
    bool taken = true;
    int height = 0;  // the rows of the texture it holds afterwards
};

class AtlasGlyphs {
  public:
    // `max_side`: the longest side of a texture the graphics driver makes.
    explicit AtlasGlyphs(int max_side = kAnyTextureSide) : max_side_(max_side) {}

    // Starts below everything a build placed; call after each build of the atlas.
    void start_below(const ImFontAtlas& atlas);

    // Adds each glyph its font lacks. Glyphs that would take the texture beyond
    // kMaxFontTextureBytes or taller than the longest side are left out, with every one after
    // them (their fonts keep drawing U+FFFD for them).
    TextureChange add(ImFontAtlas& atlas, std::span<const NewGlyph> glyphs);

    // The largest bitmap that could still be placed: a larger one never will be.
    TexelSize room(const ImFontAtlas& atlas) const;

    // A glyph was left out for want of room: none placed later would fit either.
    bool full() const { return full_; }

    // The driver would not make the texture the atlas grew to and kept one of `height` rows:
    // glyphs placed below that are taken out again (their fonts draw U+FFFD for them), the
    // atlas is cut back to it (never into the rows the build filled), and the texture counts as
    // full until the next build.
    void cut_back(ImFontAtlas& atlas, int height);

  private:
    int max_height(const ImFontAtlas& atlas) const;

    int max_side_;
    int built_height_ = 0;  // the texture's rows as the build left it
    int x_ = 0;
    int shelf_top_ = 0;
    int shelf_height_ = 0;
    bool full_ = false;
};

}  // namespace moss
