#include "gui/fonts.h"

#include <imgui_freetype.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "gui/atlas_glyphs.h"
#include "gui/text_proportions.h"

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

// The faces are baked with FreeType: the toolkit's own reader trusts every offset in a font file.
// Light hinting rounds advances as the unhinted bake did, so text keeps its width; a face without
// hints of its own stays unhinted, as the auto-hinter would triple the cost of each CJK glyph
// added for names. Those glyphs are loaded the same way (FontFace::rasterize).
constexpr unsigned kBuilderFlags =
    ImGuiFreeTypeBuilderFlags_LightHinting | ImGuiFreeTypeBuilderFlags_NoAutoHint;

// The builder copies each glyph's bitmap, four bytes a texel, into blocks of 256 KiB without
// checking that it fits, packs the glyphs into a texture 512 to 4,096 texels wide and at most
// 32,768 high, and fails outright on a glyph it cannot place; a size that yields no glyph aborts
// it too. A face whose glyphs in the interface's ranges would do either is not baked, nor one
// whose glyphs would take more than the font texture holds (64 MiB): a sound face at three
// pixels a point takes less than half of that.
constexpr std::int64_t kMaxBakedGlyphTexels = 256 * 1024 / 4;
constexpr std::int64_t kNarrowestBakeTexels = 512;
constexpr auto kMaxBakeTexels = static_cast<std::int64_t>(kMaxFontTextureBytes / 4);

// Whether the builder bakes the face at every one of `sizes` × `pixels_per_point`.
template <std::size_t N>
bool fits_builder(const FontFace& face, const float (&sizes)[N], float pixels_per_point) {
    std::int64_t texels = 0;
    for (const float size : sizes) {
        std::int64_t glyphs = 0;
        for (const ImWchar* range = kRanges; range[0] != 0; range += 2) {
            const std::optional<BakedBoxes> boxes =
                face.baked_boxes(range[0], range[1], size * pixels_per_point);
            if (!boxes || boxes->largest > kMaxBakedGlyphTexels ||
                boxes->widest > kNarrowestBakeTexels) {
                return false;
            }
            glyphs += boxes->glyphs;
            texels += boxes->texels;
        }
        if (glyphs == 0) {
            return false;
        }
    }
    return texels <= kMaxBakeTexels;
}

// Every language's texts are written with these; a face that lacks one (a CJK face that is the
// only sans face on the system has none) would leave the interface blank where the toolkit's own
// font at least draws them, and one whose line or advances no text face has would draw them as
// dashes, blots or letters far apart.
std::optional<std::string> unreadable_letters(const FontFace& face) {
    std::vector<LetterAdvance> advances;
    for (const auto& [first, last] : {std::pair{U'0', U'9'}, {U'A', U'Z'}, {U'a', U'z'}}) {
        for (char32_t code = first; code <= last; ++code) {
            const std::optional<double> advance = face.advance_ems(code);
            if (!advance) {
                return std::string("it has no \"") + static_cast<char>(code) + "\"";
            }
            advances.push_back({code, *advance});
        }
    }
    return out_of_text_proportions(face.line_ems(), advances);
}

// Why the face is not baked for the interface: it would not draw its texts, or the builder would
// not take it. None when it is baked.
template <std::size_t N>
std::optional<std::string> interface_refusal(const FontFace& face, const float (&sizes)[N],
                                             float pixels_per_point) {
    if (std::optional<std::string> why = unreadable_letters(face)) {
        return why;
    }
    if (!fits_builder(face, sizes, pixels_per_point)) {
        return "the bake cannot take its glyphs at the sizes the window draws";
    }
    return std::nullopt;
}

// The face when it is offered and baked for the interface; otherwise null, with why it is not.
template <std::size_t N>
const FontFace* offered_face(const std::optional<FontFace>& face, const float (&sizes)[N],
                             float pixels_per_point, bool bold,
                             std::vector<FontSet::Refusal>& refused) {
    if (!face) {
        return nullptr;
    }
    if (std::optional<std::string> why = interface_refusal(*face, sizes, pixels_per_point)) {
        refused.push_back({bold, std::move(*why)});
        return nullptr;
    }
    return &*face;
}

ImFont* add_face(ImFontAtlas& atlas, const FontFace* face, float pixels, float pixels_per_point) {
    ImFont* font = nullptr;
    if (face != nullptr) {
        // The atlas owns a copy of the checked bytes, as it reads them at every build.
        const std::string_view bytes = face->bytes();
        void* data = IM_ALLOC(bytes.size());
        std::memcpy(data, bytes.data(), bytes.size());
        ImFontConfig config;
        config.PixelSnapH = true;
        font = atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()), pixels, &config,
                                          kRanges);
    } else {
        ImFontConfig config;
        config.SizePixels = pixels;
        font = atlas.AddFontDefault(&config);
    }
    // Baked at the screen's density, drawn at its size in points.
    font->Scale = 1.0f / pixels_per_point;
    return font;
}

// Every size of the faces (the toolkit's own font where `regular` is null, no bold sizes where
// `bold` is) baked into the cleared atlas.
FontSet bake(ImFontAtlas& atlas, float pixels_per_point, const FontFace* regular,
             const FontFace* bold) {
    atlas.Clear();
    FontSet fonts;
    fonts.pixels_per_point = pixels_per_point;
    for (float size : kRegularFontSizes) {
        ImFont* font = add_face(atlas, regular, size * pixels_per_point, pixels_per_point);
        fonts.entries.push_back(
            {size, false, font, listed(kNameFontSizes, size), regular == nullptr});
        if (size == kDefaultFontSize) {
            fonts.default_font = font;
        }
    }
    if (bold != nullptr) {
        for (float size : kBoldFontSizes) {
            fonts.entries.push_back(
                {size, true, add_face(atlas, bold, size * pixels_per_point, pixels_per_point),
                 listed(kBoldNameFontSizes, size)});
        }
    }
    return fonts;
}

// The build went through and gave every face glyphs: the toolkit leaves a face with none unloaded.
bool built_whole(ImFontAtlas& atlas, const FontSet& fonts) {
    return atlas.Build() &&
           std::all_of(fonts.entries.begin(), fonts.entries.end(),
                       [](const FontSet::Entry& entry) { return entry.font->IsLoaded(); });
}

// Whether the face bakes on its own; a bake fails as a whole, so this tells which face failed.
bool bakes_alone(const FontFace& face) {
    ImFontAtlas atlas;
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = kBuilderFlags;
    const FontSet fonts = bake(atlas, 1.0f, &face, nullptr);
    return built_whole(atlas, fonts);
}

}  // namespace

const ImWchar* interface_glyph_ranges() {
    return kRanges;
}

bool reads_interface_glyphs(const FontFace& face) {
    for (const ImWchar* range = kRanges; range[0] != 0; range += 2) {
        if (!face.reads_glyphs(range[0], range[1])) {
            return false;
        }
    }
    return true;
}

FontSet build_fonts(ImFontAtlas& atlas, float pixels_per_point,
                    const std::optional<FontFace>& regular, const std::optional<FontFace>& bold) {
    if (!(pixels_per_point > 0.0f)) {
        pixels_per_point = 1.0f;
    }
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = kBuilderFlags;
    std::vector<FontSet::Refusal> refused;
    const FontFace* regular_face =
        offered_face(regular, kRegularFontSizes, pixels_per_point, false, refused);
    const FontFace* bold_face = offered_face(bold, kBoldFontSizes, pixels_per_point, true, refused);
    FontSet fonts = bake(atlas, pixels_per_point, regular_face, bold_face);
    bool built = built_whole(atlas, fonts);
    if (!built) {
        for (const FontFace** face : {&regular_face, &bold_face}) {
            if (*face != nullptr && !bakes_alone(**face)) {
                refused.push_back({face == &bold_face, "its bake fails"});
                *face = nullptr;
            }
        }
        fonts = bake(atlas, pixels_per_point, regular_face, bold_face);
        built = built_whole(atlas, fonts);
    }
    if (!built) {
        for (const FontFace** face : {&regular_face, &bold_face}) {
            if (*face != nullptr) {
                refused.push_back({face == &bold_face, "its bake beside the other face fails"});
            }
        }
        fonts = bake(atlas, pixels_per_point, nullptr, nullptr);
        built = built_whole(atlas, fonts);
        assert(built && "the toolkit's own font always bakes: check the atlas builder's set-up");
    }
    fonts.refused = std::move(refused);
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
