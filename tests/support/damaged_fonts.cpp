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

void write_u16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes.at(at) = static_cast<char>(value >> 8);
    bytes.at(at + 1) = static_cast<char>(value);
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
        case FontDamage::FlatLine:
            return "a line one unit high";
        case FontDamage::LineOfManyEms:
            return "a line of many ems";
        case FontDamage::FlatTypographicLine:
            return "a typographic line one unit high";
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
        case FontDamage::FlatLine:
            return with_line(std::move(bytes), 1, 0);
        case FontDamage::LineOfManyEms:
            return with_line(std::move(bytes), 32000, 0);
        case FontDamage::FlatTypographicLine: {
            const std::size_t os2 = read_u32(bytes, table_record(bytes, "OS/2") + 8);
            constexpr std::uint32_t kUseTypographicMetrics = 1u << 7;
            write_u16(bytes, os2 + 62, read_u16(bytes, os2 + 62) | kUseTypographicMetrics);
            write_u16(bytes, os2 + 68, 1);
            write_u16(bytes, os2 + 70, 0);
            break;
        }
    }
    return bytes;
}

std::string with_line(std::string bytes, int ascender, int descender) {
    const std::size_t hhea = read_u32(bytes, table_record(bytes, "hhea") + 8);
    write_u16(bytes, hhea + 4, static_cast<std::uint32_t>(ascender) & 0xFFFF);
    write_u16(bytes, hhea + 6, static_cast<std::uint32_t>(descender) & 0xFFFF);
    return bytes;
}

std::string with_glyph_drawn_twice(std::string bytes, unsigned glyph, unsigned component,
                                   int offset) {
    const std::size_t loca = read_u32(bytes, table_record(bytes, "loca") + 8);
    const std::size_t glyf = read_u32(bytes, table_record(bytes, "glyf") + 8);
    const std::size_t start = glyf + read_u32(bytes, loca + 4 * std::size_t{glyph});
    const std::size_t end = glyf + read_u32(bytes, loca + 4 * (std::size_t{glyph} + 1));
    if (end < start + 26) {
        throw std::runtime_error("the glyph's data is too short for a composite");
    }
    constexpr std::uint32_t kWords = 0x0001, kOffsets = 0x0002, kMore = 0x0020;
    write_u16(bytes, start, 0xFFFF);  // contours: −1, a composite
    for (std::size_t at = start + 2; at < start + 10; at += 2) {
        write_u16(bytes, at, 0);  // its box, which readers work out anew
    }
    const std::uint32_t flags[] = {kWords | kOffsets | kMore, kWords | kOffsets};
    const int x[] = {0, offset};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = start + 10 + 8 * i;
        write_u16(bytes, at, flags[i]);
        write_u16(bytes, at + 2, component);
        write_u16(bytes, at + 4, static_cast<std::uint32_t>(x[i]) & 0xFFFF);
        write_u16(bytes, at + 6, 0);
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
