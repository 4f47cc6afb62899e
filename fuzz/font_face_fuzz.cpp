// Any bytes as a font file, along the path every face the window finds takes: the structure
// check, the FreeType face, glyphs for names with little room left in the texture, and for a face
// whose interface glyphs read whole, the bake of the interface with the builder the window uses.
// Nothing is read outside the bytes, no glyph is larger than its room, and every baked font is
// loaded.
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "gui/fonts.h"
#include "gui/glyph_raster.h"

namespace {

// Latin, a composite, Cyrillic, CJK, the replacement character and a space.
constexpr char32_t kNameChars[] = {U'A', U'g', U'À', U'Ж', U'日', 0xFFFD, U' '};
constexpr float kNamePixels[] = {11.0f, 27.0f};
// Some room left at the texture's end: a glyph larger than this is never rasterised.
constexpr moss::TexelSize kRoom{48, 40};

void check_names_glyphs(const moss::FontFace& face) {
    for (const char32_t code : kNameChars) {
        for (const float pixels : kNamePixels) {
            const std::optional<moss::GlyphBitmap> glyph = face.rasterize(code, pixels, kRoom);
            if (glyph && (glyph->width > kRoom.width || glyph->height > kRoom.height ||
                          glyph->alpha.size() != static_cast<std::size_t>(glyph->width) *
                                                     static_cast<std::size_t>(glyph->height))) {
                __builtin_trap();
            }
        }
    }
}

void check_bake(const std::optional<moss::FontFace>& face) {
    ImFontAtlas atlas;
    const moss::FontSet fonts = moss::build_fonts(atlas, 1.0f, face, face);
    if (!atlas.IsBuilt() || fonts.default_font == nullptr) {
        __builtin_trap();
    }
    for (const moss::FontSet::Entry& entry : fonts.entries) {
        if (entry.font == nullptr || !entry.font->IsLoaded()) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The parse runs the structure check before FreeType sees the bytes.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<moss::FontFace> face = moss::FontFace::parse(std::move(bytes));
    if (!face) {
        return 0;
    }
    check_names_glyphs(*face);
    if (moss::reads_interface_glyphs(*face)) {
        check_bake(face);
    }
    return 0;
}
