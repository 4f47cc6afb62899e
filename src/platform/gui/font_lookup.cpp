/*
 * Asks fontconfig for font files in two ways: the best sans-serif face for the interface, and the
 * ranked faces that cover a given set of characters. FontLookup loads the configuration once in
 * its constructor, and both queries reuse it; a load that fails leaves the pointer null, and both
 * queries then return nothing. Each query builds a pattern and lets fontconfig add its configured
 * and default values. It then matches or sorts, and keeps only outline files whose extension is
 * accepted.
 */
#include "platform/gui/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <memory>
#include <string_view>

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

// Fontconfig's objects, released by their own destroy function when dropped.
template <auto Destroy>
struct FcRelease {
    // Destroy is a function passed as a template argument, so the deleter holds no state;
    // unique_ptr calls it only for a non-null object.
    template <class T>
    void operator()(T* object) const {
        Destroy(object);
    }
};
using PatternPtr = std::unique_ptr<FcPattern, FcRelease<FcPatternDestroy>>;
using FontSetPtr = std::unique_ptr<FcFontSet, FcRelease<FcFontSetDestroy>>;
using ConfigPtr = std::unique_ptr<FcConfig, FcRelease<FcConfigDestroy>>;
using CharSetPtr = std::unique_ptr<FcCharSet, FcRelease<FcCharSetDestroy>>;

// The file's name in lower case ends with one of `extensions`.
bool has_extension(std::string path, std::initializer_list<std::string_view> extensions) {
    // Works on its own copy of the path, so the caller's string keeps its case: "/fonts/Foo.TTF"
    // is compared as "/fonts/foo.ttf" and matches ".ttf".
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(extensions.begin(), extensions.end(),
                       [&path](std::string_view extension) { return path.ends_with(extension); });
}

// TrueType and OpenType outlines only: single faces, and collections where a face's number is
// known.
bool single_face_outline_file(const std::string& path) {
    return has_extension(path, {".ttf", ".otf"});
}
bool readable_outline_file(const std::string& path) {
    // Collections (.ttc, .otc) are accepted here because covering passes each face's number along
    // with the path.
    return has_extension(path, {".ttf", ".otf", ".ttc", ".otc"});
}

}  // namespace

struct FontLookup::Config {
    ConfigPtr config{FcInitLoadConfigAndFonts()};
};

FontLookup::FontLookup() : config_(std::make_unique<Config>()) {}

FontLookup::~FontLookup() = default;

std::vector<CoveringFont> FontLookup::covering(std::span<const char32_t> chars) const {
    std::vector<CoveringFont> found;
    FcConfig* config = config_->config.get();
    // An empty request, or a configuration that failed to load, gives an empty list without asking
    // fontconfig.
    if (chars.empty() || config == nullptr) {
        return found;
    }
    PatternPtr pattern(FcPatternCreate());
    CharSetPtr wanted(FcCharSetCreate());
    if (!pattern || !wanted) {
        return found;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    for (const char32_t c : chars) {
        FcCharSetAddChar(wanted.get(), c);
    }
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    // Configured substitutions come first, then the defaults; the pattern goes through both before
    // it is sorted.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Trimmed: only the faces that add characters to those sorted before them.
    FontSetPtr sorted(FcFontSort(config, pattern.get(), FcTrue, nullptr, &result));
    if (!sorted) {
        return found;
    }
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* has = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr ||
            FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || has == nullptr) {
            continue;
        }
        const std::string path(reinterpret_cast<const char*>(file));
        if (!readable_outline_file(path)) {
            continue;
        }
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // Only the low 16 bits are kept as the face's number in its collection, because FreeType's
        // face index holds a variable font's named instance in the bits above. A face with no
        // index entry stays at 0.
        CoveringFont covering{{path, index & 0xFFFF}, {}};
        for (const char32_t c : chars) {
            if (FcCharSetHasChar(has, c)) {
                covering.covers.push_back(c);
            }
        }
        // A face in the trimmed sort may add only characters outside the request; faces with none
        // of the asked-for characters are dropped.
        if (!covering.covers.empty()) {
            found.push_back(std::move(covering));
        }
    }
    return found;
}

std::optional<std::string> FontLookup::sans_font(bool bold) const {
    FcConfig* config = config_->config.get();
    PatternPtr pattern(FcPatternCreate());
    CharSetPtr chars(FcCharSetCreate());
    if (config == nullptr || !pattern || !chars) {
        return std::nullopt;
    }
    // DejaVu Sans is named before the generic family, so it wins where it is installed; the weight
    // and the charset still steer the match toward a face that covers kRequiredChars.
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    for (FcChar32 c : kRequiredChars) {
        FcCharSetAddChar(chars.get(), c);
    }
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult match_result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config, pattern.get(), &match_result));
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match.get(), FC_FILE, 0, &file) == FcResultMatch &&
        file != nullptr) {
        // The interface's faces are baked from face 0 of their file.
        std::string path(reinterpret_cast<const char*>(file));
        // A best match that is a collection or another file type gives nothing; no later match is
        // tried.
        if (single_face_outline_file(path)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace moss
