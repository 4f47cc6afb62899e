#include "gui/fonts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace moss {

namespace {

constexpr ImWchar kRanges[] = {
    0x0020, 0x00FF,  // Basic Latin and Latin-1 (× included)
    0x0100, 0x017F,  // Latin Extended-A
    0x0400, 0x04FF,  // Cyrillic
    0x2000, 0x206F,  // General Punctuation (…, —, ‹›, •)
    0x2190, 0x2193,  // arrows (←, →)
    0x2212, 0x2212,  // minus sign
    0x2318, 0x2318,  // command key
    0xFFFD, 0xFFFD,  // replacement character
    0,
};

template <std::size_t N>
bool listed(const float (&sizes)[N], float size) {
    return std::find(std::begin(sizes), std::end(sizes), size) != std::end(sizes);
}

ImFont* add_face(ImFontAtlas& atlas, const std::optional<std::string>& file, float pixels,
                 float pixels_per_point) {
    ImFont* font = nullptr;
    if (file) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        font = atlas.AddFontFromFileTTF(file->c_str(), pixels, &config, kRanges);
    }
    if (font == nullptr) {
        ImFontConfig config;
        config.SizePixels = pixels;
        font = atlas.AddFontDefault(&config);
    }
    // Baked at the screen's density, drawn at its size in points.
    font->Scale = 1.0f / pixels_per_point;
    return font;
}

}  // namespace

const ImWchar* interface_glyph_ranges() {
    return kRanges;
}

FontSet build_fonts(ImFontAtlas& atlas, float pixels_per_point,
                    const std::optional<std::string>& regular_file,
                    const std::optional<std::string>& bold_file) {
    if (!(pixels_per_point > 0.0f)) {
        pixels_per_point = 1.0f;
    }
    atlas.Clear();
    FontSet fonts;
    fonts.pixels_per_point = pixels_per_point;
    for (float size : kRegularFontSizes) {
        ImFont* font = add_face(atlas, regular_file, size * pixels_per_point, pixels_per_point);
        fonts.entries.push_back({size, false, font, listed(kNameFontSizes, size)});
        if (size == kDefaultFontSize) {
            fonts.default_font = font;
        }
    }
    if (bold_file) {
        for (float size : kBoldFontSizes) {
            fonts.entries.push_back(
                {size, true, add_face(atlas, bold_file, size * pixels_per_point, pixels_per_point),
                 listed(kBoldNameFontSizes, size)});
        }
    }
    return fonts;
}

ImFont* font_at(const FontSet& fonts, float size, bool bold) {
    const FontSet::Entry* best = nullptr;
    for (int pass = 0; pass < 2 && best == nullptr; ++pass) {
        const bool want_bold = pass == 0 ? bold : false;
        for (const FontSet::Entry& entry : fonts.entries) {
            if (entry.bold != want_bold) {
                continue;
            }
            if (best == nullptr || std::fabs(entry.size - size) < std::fabs(best->size - size)) {
                best = &entry;
            }
        }
    }
    return best != nullptr ? best->font : ImGui::GetFont();
}

ImFont* font_at(const FontSet* fonts, float size, bool bold) {
    return fonts != nullptr ? font_at(*fonts, size, bold) : ImGui::GetFont();
}

}  // namespace moss
