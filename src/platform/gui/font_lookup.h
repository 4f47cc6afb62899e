// Finds the interface's font files through fontconfig.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace moss {

// A face of a font file: the file and the face's number in it (0 unless it is a collection).
struct FontFileFace {
    std::string path;
    int index = 0;
    bool operator==(const FontFileFace&) const = default;
};

struct CoveringFont {
    FontFileFace face;
    std::vector<char32_t> covers;  // the asked-for characters it has, in the order asked
};

// Fontconfig's configuration, loaded once (some 50 files read), asked as often as needed.
class FontLookup {
  public:
    FontLookup();
    ~FontLookup();
    FontLookup(const FontLookup&) = delete;
    FontLookup& operator=(const FontLookup&) = delete;

    // Path of the sans-serif face (bold or regular) that covers the interface's scripts, or
    // nothing when fontconfig finds no usable file.
    std::optional<std::string> sans_font(bool bold) const;

    // The faces fontconfig offers for the characters, best first, each with those of them it
    // covers; only TrueType and OpenType files (collections included). Empty when fontconfig has
    // none or cannot be loaded.
    std::vector<CoveringFont> covering(std::span<const char32_t> chars) const;

  private:
    struct Config;
    std::unique_ptr<Config> config_;
};

}  // namespace moss
