#include "platform/gui/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace moss {

namespace {

// A sample of the scripts and symbols the texts use, so that a face covering them wins.
constexpr FcChar32 kRequiredChars[] = {
    'A',
    0x0105 /* ą */,
    0x0416 /* Ж */,
    0x044F /* я */,
    0x2026 /* … */,
    0x2014 /* — */,
    0x2212 /* − */,
    0x00AB /* « */,
    0x00BB /* » */,
    0x2190 /* ← */,
    0x00D7 /* × */,
};

struct PatternDestroy {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDestroy>;

}  // namespace

std::optional<std::string> find_sans_font(bool bold) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> result;
    PatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcCharSet* chars = FcCharSetCreate();
    for (FcChar32 c : kRequiredChars) {
        FcCharSetAddChar(chars, c);
    }
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars);
    FcCharSetDestroy(chars);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult match_result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &match_result));
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch &&
        file != nullptr) {
        const std::string path(reinterpret_cast<const char*>(file));
        // stb_truetype reads TrueType and OpenType outlines only.
        if (path.ends_with(".ttf") || path.ends_with(".otf") || path.ends_with(".TTF") ||
            path.ends_with(".OTF")) {
            result = path;
        }
    }
    FcConfigDestroy(config);
    return result;
}

}  // namespace moss
