// The interface's fonts: one baked face per size and weight the window draws at.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

#include "gui/glyph_raster.h"

namespace moss {

// Sizes (in points) that text is drawn at; other sizes use the nearest of these.
inline constexpr float kRegularFontSizes[] = {9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 24, 28};
inline constexpr float kBoldFontSizes[] = {11, 12, 13, 14, 16, 18};
inline constexpr float kDefaultFontSize = 14.0f;
// The faces names of files and folders are drawn at (lists, labels, tooltips, breadcrumbs, tabs,
// dialogs): only these take the glyphs that names need beyond the interface's ranges.
inline constexpr float kNameFontSizes[] = {10, 11, 12, 13, 14};
inline constexpr float kBoldNameFontSizes[] = {13, 14};

// Latin, Latin Extended-A, Cyrillic, General Punctuation and the symbols the texts use.
const ImWchar* interface_glyph_ranges();

// Whether every glyph the face maps a character of those ranges to can be read: only such a face
// is given to the bake, which must not meet a glyph that cannot be read.
bool reads_interface_glyphs(const FontFace& face);

struct FontSet {
    // A face offered for the interface that is not baked, and why.
    struct Refusal {
        bool bold = false;
        std::string reason;
    };
    struct Entry {
        float size = 0.0f;
        bool bold = false;
        ImFont* font = nullptr;
        bool takes_names = false;
        bool built_in = false;  // the toolkit's own font in place of a face
    };
    std::vector<Entry> entries;
    ImFont* default_font = nullptr;  // regular at kDefaultFontSize
    float pixels_per_point = 1.0f;
    std::vector<Refusal> refused;
};

// Bakes every size × pixels_per_point of the faces into the atlas (which is cleared first) with
// FreeType, and builds it. A face that is missing, whose bake fails, that lacks a Latin letter or
// digit, or whose line or letters are out of the proportions text faces have, gives way to the
// toolkit's own font (regular), or to the regular faces (bold). The caller rebuilds the atlas
// texture afterwards.
FontSet build_fonts(ImFontAtlas& atlas, float pixels_per_point,
                    const std::optional<FontFace>& regular, const std::optional<FontFace>& bold);

// The face nearest to `size` points (bold falls back to regular when no bold face exists).
ImFont* font_at(const FontSet& fonts, float size, bool bold = false);
// The same, or the toolkit's current face while no fonts were built (`fonts` null).
ImFont* font_at(const FontSet* fonts, float size, bool bold = false);

}  // namespace moss
