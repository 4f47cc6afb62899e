#include "support/damaged_fonts.h"

#include <cstdint>
#include <stdexcept>

#include "support/temp_dir.h"

namespace moss::testing {

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> existing(const char* path) {
    if (fs::is_regular_file(path)) {
        return fs::path(path);
    }
    return std::nullopt;
}

std::uint32_t read_u32(const std::string& bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes.at(at))} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes.at(at + 1))} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes.at(at + 2))} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes.at(at + 3))};
}

std::uint32_t read_u16(const std::string& bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes.at(at))} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes.at(at + 1))};
}

void write_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>(value >> (24 - 8 * i));
    }
}

// Where the record of table `tag` lies in the table directory.
std::size_t table_record(const std::string& bytes, const char* tag) {
    const std::uint32_t count = read_u16(bytes, 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = 12 + i * 16;
        if (bytes.compare(record, 4, tag) == 0) {
            return record;
        }
    }
    throw std::runtime_error(std::string("no table ") + tag);
}

}  // namespace

std::optional<fs::path> dejavu_sans_file() {
    return existing("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

std::optional<fs::path> cjk_fallback_file() {
    return existing("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");
}

const char* damage_name(FontDamage damage) {
    switch (damage) {
        case FontDamage::None:
            return "intact";
        case FontDamage::GlyphPlacesPastEnd:
            return "glyph places past the end";
        case FontDamage::CutInGlyphTable:
            return "cut in the glyph table";
        case FontDamage::TableLongerThanFile:
            return "table longer than the file";
        case FontDamage::CutInTableDirectory:
            return "cut in the table directory";
        case FontDamage::Empty:
            return "empty";
    }
    return "?";
}

std::string damaged_font(std::string bytes, FontDamage damage) {
    const std::size_t glyf = table_record(bytes, "glyf");
    switch (damage) {
        case FontDamage::None:
            break;
        case FontDamage::GlyphPlacesPastEnd: {
            const std::size_t loca = read_u32(bytes, table_record(bytes, "loca") + 8);
            const std::size_t maxp = read_u32(bytes, table_record(bytes, "maxp") + 8);
            const std::uint32_t glyphs = read_u16(bytes, maxp + 4);
            for (std::uint32_t i = 200; i <= glyphs; ++i) {
                write_u32(bytes, loca + 4 * std::size_t{i}, 0x70000000u + 64u * i);
            }
            break;
        }
        case FontDamage::CutInGlyphTable:
            bytes.resize(read_u32(bytes, glyf + 8) + read_u32(bytes, glyf + 12) / 2);
            break;
        case FontDamage::TableLongerThanFile:
            write_u32(bytes, glyf + 12, static_cast<std::uint32_t>(bytes.size()));
            break;
        case FontDamage::CutInTableDirectory:
            bytes.resize(12 + 16 * read_u16(bytes, 4) - 8);
            break;
        case FontDamage::Empty:
            bytes.clear();
            break;
    }
    return bytes;
}

void write_private_fontconfig(const fs::path& file, const fs::path& fonts, const fs::path& cache) {
    write_text(file,
               "<?xml version=\"1.0\"?>\n"
               "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
               "<fontconfig>\n  <dir>" +
                   fonts.string() + "</dir>\n  <cachedir>" + cache.string() +
                   "</cachedir>\n</fontconfig>\n");
}

}  // namespace moss::testing
