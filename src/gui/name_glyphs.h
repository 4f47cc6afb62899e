// Glyphs for the characters of names that the interface's ranges leave out, added to the faces
// names are drawn at when the characters first appear: from the interface's own face where it has
// them, otherwise from a face found for them. A character no face has stays U+FFFD.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "gui/atlas_glyphs.h"
#include "gui/fonts.h"
#include "gui/glyph_raster.h"
#include "platform/gui/font_lookup.h"

namespace moss {

struct GlyphSources {
    std::optional<FontFace> regular;
    std::optional<FontFace> bold;
    // Faces that cover characters, best first (fontconfig in the window).
    std::function<std::vector<CoveringFont>(std::span<const char32_t>)> find_fonts;
    // Reads a face found that way; none when it cannot be read.
    std::function<std::optional<FontFace>(const FontFileFace&)> load_face;
    // The files the interface's faces were looked for in.
    std::optional<std::string> regular_file;
    std::optional<std::string> bold_file;
};

// The interface's face in `file`: none when the file is missing or its structure or glyphs in the
// interface's ranges cannot be read whole. The bake and the names' glyphs read only these bytes.
std::optional<FontFace> read_interface_face(const std::optional<std::string>& file);

// The interface's faces from the files fontconfig finds for them, with its faces as fallbacks. A
// file left out by `read_interface_face` gets the toolkit's own font baked in its place.
GlyphSources system_glyph_sources(std::shared_ptr<const FontLookup> lookup);

enum class GlyphOrigin : std::uint8_t { Interface, Fallback, None };

// Sends the rows of a change to the window's font texture, or the whole atlas when it grew.
using SendTexture = std::function<TextureSent(const TextureChange&)>;

class NameGlyphs {
  public:
    // `max_texture_side`: the longest side of a texture the graphics driver makes.
    explicit NameGlyphs(GlyphSources sources, int max_texture_side = kAnyTextureSide)
        : sources_(std::move(sources)), placer_(max_texture_side) {}

    // Gives every face that draws names the glyphs of `chars` it lacks, until the texture is
    // full. The atlas is built first when it is not. Returns the texture rows to send again.
    TextureChange add(ImFontAtlas& atlas, const FontSet& fonts, std::span<const char32_t> chars);

    // After the atlas was cleared and its faces baked anew: every character added so far again.
    TextureChange restore(ImFontAtlas& atlas, const FontSet& fonts);

    // Sends what `add` changed. When the driver will not make the texture the atlas grew to,
    // the atlas goes back to the texture it kept (glyphs below it are drawn as U+FFFD again and
    // no more are added until the next bake) and the rows it lacks are sent into that one.
    // False when the driver refused.
    bool send(ImFontAtlas& atlas, const TextureChange& change, const SendTexture& send_texture);
    // Sends the whole atlas after a bake and `restore`. When the driver will not make it, the
    // glyphs restored below the build's own rows are dropped and the rest is sent again.
    bool send_bake(ImFontAtlas& atlas, const SendTexture& send_texture);

    // Where the glyph of a character asked for came from; none when it was never asked for or
    // the interface's ranges hold it.
    std::optional<GlyphOrigin> origin_of(char32_t code) const;

  private:
    // Faces by number: 0 and 1 the interface's regular and bold, then the fallbacks found.
    struct Choice {
        GlyphOrigin origin = GlyphOrigin::None;
        int regular_face = -1;
        int bold_face = -1;
    };

    void choose(std::span<const char32_t> chars);
    // The first fallback face read so far that has the character; -1 for none.
    int loaded_fallback_with(char32_t code) const;
    TextureChange place(ImFontAtlas& atlas, const FontSet& fonts, std::span<const char32_t> codes);
    TextureChange place_batch(ImFontAtlas& atlas, const FontSet& fonts,
                              std::span<const char32_t> codes);
    const FontFace* face(int number) const;
    int fallback_number(const FontFileFace& file);

    GlyphSources sources_;
    std::vector<FontFileFace> fallback_files_;
    std::vector<std::optional<FontFace>> fallbacks_;
    std::unordered_map<char32_t, Choice> choices_;
    std::vector<char32_t> added_;  // every character given glyphs, in order
    AtlasGlyphs placer_;
    bool placer_ready_ = false;  // placing below what the atlas's last build put there
};

}  // namespace moss
