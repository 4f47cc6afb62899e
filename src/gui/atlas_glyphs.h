// Glyphs added to fonts of an atlas that is already built: placed below what the build put there,
// the texture grown downwards when they need the room, without baking every face again.
#pragma once

#include <cstddef>
#include <span>

#include <imgui.h>

#include "gui/glyph_raster.h"

namespace moss {

// The font texture never grows beyond this (RGBA, four bytes a texel).
inline constexpr std::size_t kMaxFontTextureBytes = std::size_t{64} << 20;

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

class AtlasGlyphs {
  public:
    // Starts below everything a build placed; call after each build of the atlas.
    void start_below(const ImFontAtlas& atlas);

    // Adds each glyph its font lacks. Glyphs that would take the texture beyond
    // kMaxFontTextureBytes are left out, with every one after them (their fonts keep drawing
    // U+FFFD for them).
    TextureChange add(ImFontAtlas& atlas, std::span<const NewGlyph> glyphs);

    // A glyph was left out for want of room: none placed later would fit either.
    bool full() const { return full_; }

  private:
    int x_ = 0;
    int shelf_top_ = 0;
    int shelf_height_ = 0;
    bool full_ = false;
};

}  // namespace moss
