// The interface's fonts: one baked face per size and weight the window draws at.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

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

struct FontSet {
    struct Entry {
        float size = 0.0f;
        bool bold = false;
        ImFont* font = nullptr;
        bool takes_names = false;
    };
    std::vector<Entry> entries;
    ImFont* default_font = nullptr;  // regular at kDefaultFontSize
    float pixels_per_point = 1.0f;
};

// Bakes every size × pixels_per_point into the atlas (which is cleared first). Falls back to the
// toolkit's own font when no font file is found. The caller rebuilds the atlas texture afterwards.
FontSet build_fonts(ImFontAtlas& atlas, float pixels_per_point,
                    const std::optional<std::string>& regular_file,
                    const std::optional<std::string>& bold_file);

// The face nearest to `size` points (bold falls back to regular when no bold face exists).
ImFont* font_at(const FontSet& fonts, float size, bool bold = false);
// The same, or the toolkit's current face while no fonts were built (`fonts` null).
ImFont* font_at(const FontSet* fonts, float size, bool bold = false);

}  // namespace moss
