// Single glyphs of a font file rasterised as the toolkit's FreeType atlas builder bakes them (the
// same size, hinting, box and advance), for glyphs added to a font after its atlas was built.
// Files are read through FreeType after their structure was checked, so that a damaged file is
// refused instead of read outside its bytes.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moss {

struct GlyphBitmap {
    int width = 0;  // texels
    int height = 0;
    std::vector<std::uint8_t> alpha;  // width × height, rows top to bottom
    // The quad relative to the pen on the baseline, in pixels; y grows downwards.
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float advance = 0.0f;
};

// The largest bitmap a caller can use, in texels.
struct TexelSize {
    int width = INT_MAX;
    int height = INT_MAX;
};

// What a bake's glyphs take, each box widened by a texel each way.
struct BakedBoxes {
    std::int64_t glyphs = 0;   // glyphs that load (those that do not are left out)
    std::int64_t widest = 0;   // texels across the widest box
    std::int64_t largest = 0;  // texels of the largest box
    std::int64_t texels = 0;   // texels of all of them
};

// One face of a font file held in memory. Copies share the bytes; reading glyphs from several
// threads at once is safe.
class FontFace {
  public:
    // None when the bytes hold no face number `index`, or one that does not hold together or
    // whose line height is out of all proportion to its em.
    static std::optional<FontFace> parse(std::string bytes, int index = 0);

    // The bytes the face was read from, as checked.
    std::string_view bytes() const;

    bool has_glyph(char32_t code) const;
    // The line a bake sizes the face by (ascent − descent), in ems.
    double line_ems() const;
    // The advance of the character's glyph as the file gives it, in ems; none when the face lacks
    // the character.
    std::optional<double> advance_ems(char32_t code) const;
    // Whether every glyph the face maps a character of [first, last] to can be read.
    bool reads_glyphs(char32_t first, char32_t last) const;
    // The glyph of a face baked at `pixel_height` (whole pixels, as the builder bakes). None when
    // the face lacks the character, its glyph cannot be read, or its bitmap would be larger than
    // `largest` or many lines high or wide: nothing is allocated for a glyph that could never be
    // placed.
    std::optional<GlyphBitmap> rasterize(char32_t code, float pixel_height,
                                         TexelSize largest = {}) const;
    // The bitmaps the glyphs of the characters of [first, last] bake to at `pixel_height`; none
    // when one of them loads as something other than an outline (the builder takes only those).
    std::optional<BakedBoxes> baked_boxes(char32_t first, char32_t last, float pixel_height) const;

  private:
    struct Parsed;
    explicit FontFace(std::shared_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}
    std::shared_ptr<Parsed> parsed_;
};

}  // namespace moss
