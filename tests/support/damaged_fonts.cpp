/*
 * Builds font files for tests by reading and rewriting the big-endian tables of TrueType and
 * OpenType data held in strings. Small helpers find tables through the table directory, glyph data
 * through loca and glyf, and character maps through cmap. On top of them, damaged_font breaks one
 * part of an existing font, hostile_face turns a DejaVu Sans file into faces with extreme values,
 * subset_face cuts a font down to a few characters, and cff_face builds a tiny CFF font from
 * nothing. sfnt assembles any set of tables into a file, in tag order and with checksums.
 */
#include "support/damaged_fonts.h"

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace moss::testing {

namespace {

namespace fs = std::filesystem;

// is_regular_file follows links, so a link to a regular file also counts; anything else at the
// path gives none.
std::optional<fs::path> existing(const char* path) {
    if (fs::is_regular_file(path)) {
        return fs::path(path);
    }
    return std::nullopt;
}

// High byte first. Reading through at() throws std::out_of_range past the end of the string
// instead of reading outside it.
std::uint32_t read_u32(const std::string& bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes.at(at))} << 24) |
           (std::uint32_t{static_cast<unsigned char>(bytes.at(at + 1))} << 16) |
           (std::uint32_t{static_cast<unsigned char>(bytes.at(at + 2))} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes.at(at + 3))};
}

// Returned as 32 bits, so that sums and products with other fields do not wrap at 16 bits.
std::uint32_t read_u16(const std::string& bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes.at(at))} << 8) |
           std::uint32_t{static_cast<unsigned char>(bytes.at(at + 1))};
}

void write_u32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        // Byte i takes bits 24 − 8i onward, high byte first; for example 0x01020304 is written as
        // 01 02 03 04. at() throws when the four bytes do not fit.
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<char>(value >> (24 - 8 * i));
    }
}

void write_u16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes.at(at) = static_cast<char>(value >> 8);
    bytes.at(at + 1) = static_cast<char>(value);
}

void append_u16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

void append_u32(std::string& out, std::uint32_t value) {
    append_u16(out, value >> 16);
    append_u16(out, value & 0xFFFF);
}

// Where the record of table `tag` lies in the table directory.
std::size_t table_record(const std::string& bytes, const char* tag) {
    // The table count sits at offset 4. The 16-byte records start at 12, right after the offset
    // table, and each begins with its four-character tag.
    const std::uint32_t count = read_u16(bytes, 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = 12 + i * 16;
        // Compares exactly four characters, so tags that end in a space, such as "cvt ", have to
        // be passed with the space.
        if (bytes.compare(record, 4, tag) == 0) {
            return record;
        }
    }
    throw std::runtime_error(std::string("no table ") + tag);
}

std::size_t table_offset(const std::string& bytes, const char* tag) {
    // A record holds tag, checksum, offset and length; the offset is at +8 and the length at +12.
    return read_u32(bytes, table_record(bytes, tag) + 8);
}

// Where the data of glyph number `glyph` starts and ends (long glyph places).
std::pair<std::size_t, std::size_t> glyph_data(const std::string& bytes, std::uint32_t glyph) {
    // A glyph's data runs from its own loca entry to the next one. Entries are taken as 4 bytes
    // each, so glyph 5 spans the values at loca + 20 and loca + 24; a font with short loca entries
    // would be misread.
    const std::size_t loca = table_offset(bytes, "loca");
    const std::size_t glyf = table_offset(bytes, "glyf");
    return {glyf + read_u32(bytes, loca + 4 * std::size_t{glyph}),
            glyf + read_u32(bytes, loca + 4 * (std::size_t{glyph} + 1))};
}

// The table put after everything else in the file (on a four-byte boundary), its record pointing
// there; the file ends with it.
void move_table_to_end(std::string& bytes, const char* tag, const std::string& table) {
    const std::size_t record = table_record(bytes, tag);
    // Pads with zeros to a four-byte boundary; a 1001-byte file grows to 1004. The new table goes
    // there.
    bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
    // The table's old bytes stay where they were, no longer referenced; only the record's offset
    // and length change.
    write_u32(bytes, record + 8, static_cast<std::uint32_t>(bytes.size()));
    write_u32(bytes, record + 12, static_cast<std::uint32_t>(table.size()));
    bytes += table;
}

// The largest power of two not above `count`, and its exponent, as font headers give them to
// readers that search.
std::pair<std::uint32_t, std::uint32_t> binary_search_hints(std::uint32_t count) {
    // Doubles while the next power still fits. For example, 13 gives (8, 3), and both 0 and 1 give
    // (1, 0).
    std::uint32_t power = 1;
    std::uint32_t exponent = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    return {power, exponent};
}

using CharMap = std::map<std::uint32_t, std::uint32_t>;  // character → glyph

struct Subtable {
    std::uint32_t platform;
    std::uint32_t encoding;
    std::string bytes;
};

// Where the first (platform, encoding) subtable of the character map lies.
std::size_t subtable_offset(const std::string& bytes, std::uint32_t platform,
                            std::uint32_t encoding) {
    const std::size_t cmap = table_offset(bytes, "cmap");
    // After the cmap version comes the record count at +2; the 8-byte encoding records start at
    // +4, and each holds an offset counted from the start of cmap.
    const std::uint32_t count = read_u16(bytes, cmap + 2);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = cmap + 4 + 8 * i;
        if (read_u16(bytes, record) == platform && read_u16(bytes, record + 2) == encoding) {
            return cmap + read_u32(bytes, record + 4);
        }
    }
    throw std::runtime_error("no such character map");
}

// What a format 4 subtable maps.
CharMap read_format4(const std::string& bytes, std::size_t at) {
    // The format 4 layout: the segment count times two at +6, the end codes from +14, then a
    // reserved word, and then the start code, delta and range offset arrays, each as long as the
    // end codes.
    if (read_u16(bytes, at) != 4) {
        throw std::runtime_error("not a format 4 character map");
    }
    const std::size_t segments = read_u16(bytes, at + 6) / 2;
    const std::size_t ends = at + 14;
    // The extra 2 skips the reserved word that follows the end codes.
    const std::size_t starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments;
    const std::size_t ranges = deltas + 2 * segments;
    CharMap map;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint32_t end = read_u16(bytes, ends + 2 * s);
        const std::uint32_t delta = read_u16(bytes, deltas + 2 * s);
        const std::uint32_t range = read_u16(bytes, ranges + 2 * s);
        // 0xFFFF is left out: it is the closing sentinel segment, and stopping there also keeps c
        // from looping past the 16-bit range.
        for (std::uint32_t c = read_u16(bytes, starts + 2 * s); c <= end && c != 0xFFFF; ++c) {
            std::uint32_t glyph = c;
            if (range != 0) {
                // A range offset counts from its own place in the range array, so the glyph number
                // lies at that entry's address + range + 2 × (c − start).
                glyph = read_u16(
                    bytes, ranges + 2 * s + range + 2 * (c - read_u16(bytes, starts + 2 * s)));
                // A zero read from the glyph array means the character has no glyph, so it is
                // skipped before the delta is added.
                if (glyph == 0) {
                    continue;
                }
            }
            // The delta is added modulo 65536, and a result of 0 means no glyph, so it stays out
            // of the map. For example, c = 0x41 with delta 0xFFE3 maps to 0x24.
            if (const std::uint32_t mapped = (glyph + delta) & 0xFFFF; mapped != 0) {
                map[c] = mapped;
            }
        }
    }
    return map;
}

// Runs of characters whose glyphs follow each other: (first character, last, first glyph).
std::vector<std::array<std::uint32_t, 3>> runs(const CharMap& map) {
    std::vector<std::array<std::uint32_t, 3>> out;
    for (const auto& [code, glyph] : map) {
        // A run grows while both the code and the glyph step by one. For example {65→36, 66→37,
        // 68→39} gives (65, 66, 36) and (68, 68, 39).
        if (!out.empty() && out.back()[1] + 1 == code &&
            out.back()[2] + (code - out.back()[0]) == glyph) {
            out.back()[1] = code;
        } else {
            out.push_back({code, code, glyph});
        }
    }
    return out;
}

std::string format4(const CharMap& map) {
    auto segments = runs(map);
    // Format 4 must end with a segment for 0xFFFF. Its delta comes out as (0 − 0xFFFF) & 0xFFFF =
    // 1, so 0xFFFF maps to glyph 0, the missing glyph.
    segments.push_back({0xFFFF, 0xFFFF, 0});
    const auto count = static_cast<std::uint32_t>(segments.size());
    const auto [search, selector] = binary_search_hints(count);
    std::string out;
    append_u16(out, 4);
    // The length is the 14-byte header plus the reserved word plus four arrays of 2 × count bytes:
    // 16 + 8 × count.
    append_u16(out, 16 + 8 * count);
    append_u16(out, 0);  // language
    append_u16(out, 2 * count);
    // The search range is twice the power and the range shift is what remains; for example 5
    // segments give 8, 2 and 2.
    append_u16(out, 2 * search);
    append_u16(out, selector);
    append_u16(out, 2 * count - 2 * search);
    for (const auto& run : segments) {
        append_u16(out, run[1]);
    }
    append_u16(out, 0);  // reserved
    for (const auto& run : segments) {
        append_u16(out, run[0]);
    }
    for (const auto& run : segments) {
        // Each delta is the run's first glyph minus its first character, modulo 65536, so every
        // character in the run lands on its glyph.
        append_u16(out, (run[2] - run[0]) & 0xFFFF);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // All range offsets are zero, so readers use only the deltas.
        append_u16(out, 0);  // no glyph index array
    }
    return out;
}

// Format 12 starts with a 16-bit format and a reserved word, then a 32-bit length, language and
// group count. Each 12-byte group is one run, as first character, last character and first glyph.
std::string format12(const CharMap& map) {
    const auto groups = runs(map);
    std::string out;
    append_u16(out, 12);
    append_u16(out, 0);
    append_u32(out, static_cast<std::uint32_t>(16 + 12 * groups.size()));
    append_u32(out, 0);  // language
    append_u32(out, static_cast<std::uint32_t>(groups.size()));
    for (const auto& group : groups) {
        append_u32(out, group[0]);
        append_u32(out, group[1]);
        append_u32(out, group[2]);
    }
    return out;
}

std::string cmap_table(const std::vector<Subtable>& subtables) {
    std::string out;
    append_u16(out, 0);
    append_u16(out, static_cast<std::uint32_t>(subtables.size()));
    // The subtables are packed in order after the 4-byte header and the 8-byte records; with two
    // subtables, the first starts at 20.
    std::size_t at = 4 + 8 * subtables.size();
    for (const Subtable& subtable : subtables) {
        append_u16(out, subtable.platform);
        append_u16(out, subtable.encoding);
        append_u32(out, static_cast<std::uint32_t>(at));
        at += subtable.bytes.size();
    }
    for (const Subtable& subtable : subtables) {
        out += subtable.bytes;
    }
    return out;
}

// Where the glyph numbers of a glyph's components lie in its data (none for a simple glyph).
std::vector<std::size_t> component_numbers(const std::string& bytes, std::size_t start,
                                           std::size_t end) {
    std::vector<std::size_t> numbers;
    // Only a contour count read as 0xFFFF (−1) counts as a composite; an empty glyph, with no
    // data, has no components either.
    if (end == start || read_u16(bytes, start) != 0xFFFF) {
        return numbers;
    }
    constexpr std::uint32_t kWords = 0x0001, kScale = 0x0008, kMore = 0x0020, kTwoScales = 0x0040,
                            kTwoByTwo = 0x0080;
    // Skips 10 bytes: the contour count and the four numbers of the bounding box.
    std::size_t at = start + 10;  // past the contour count and box
    std::uint32_t flags = kMore;
    while ((flags & kMore) != 0) {
        flags = read_u16(bytes, at);
        // Records where the glyph number lies, just after the flags word; callers read or
        // overwrite it there.
        numbers.push_back(at + 2);
        // Flags and glyph number take 4 bytes, and the two arguments take 4 more as words or 2 as
        // bytes. Then comes the transform: one scale adds 2, separate x and y scales 4, and a
        // two-by-two matrix 8.
        at += 4 + ((flags & kWords) != 0 ? 4 : 2);
        at += (flags & kScale) != 0       ? 2
              : (flags & kTwoScales) != 0 ? 4
              : (flags & kTwoByTwo) != 0  ? 8
                                          : 0;
    }
    return numbers;
}

// The first component of composite glyph `glyph` made the glyph itself (long glyph places).
void make_own_component(std::string& bytes, std::uint32_t glyph) {
    const auto [start, end] = glyph_data(bytes, glyph);
    const std::vector<std::size_t> components = component_numbers(bytes, start, end);
    if (components.empty()) {
        throw std::runtime_error("the glyph is no composite");
    }
    // The first component now names its own glyph, so drawing the glyph would lead straight back
    // into itself.
    write_u16(bytes, components.front(), glyph);
}

// A number in a CFF dictionary, always in five bytes so that offsets do not change the size.
std::string cff_operand(std::int32_t value) {
    // Byte 29 followed by a 32-bit integer is always five bytes, whatever the value. cff_table
    // relies on this to measure the top dictionary before its offsets are known.
    std::string out(1, static_cast<char>(29));
    append_u32(out, static_cast<std::uint32_t>(value));
    return out;
}

// A number in a Type 2 charstring (−1131 to 1131).
std::string charstring_number(int value) {
    // Values from −107 to 107 take one byte, value + 139; for example 50 becomes 189.
    if (value >= -107 && value <= 107) {
        return std::string(1, static_cast<char>(value + 139));
    }
    // Larger values use a lead byte of 247–250 for positive numbers or 251–254 for negative ones,
    // plus one byte of remainder. For example 400 gives rest 292, then bytes 248 and 36, and −400
    // gives 252 and 36.
    const int rest = (value > 0 ? value : -value) - 108;
    const int first = rest / 256 + (value > 0 ? 247 : 251);
    return {static_cast<char>(first), static_cast<char>(rest % 256)};
}

std::string cff_index(const std::vector<std::string>& items) {
    std::string out;
    // The count comes first; an empty index consists of the zero count alone.
    append_u16(out, static_cast<std::uint32_t>(items.size()));
    if (items.empty()) {
        return out;
    }
    // Offsets are two bytes each and start at 1, with one more offset than there are items. For
    // {"\x0E", box} they read 1, 2 and 2 + the box's size.
    out += static_cast<char>(2);  // offset size
    std::uint32_t offset = 1;
    append_u16(out, offset);
    for (const std::string& item : items) {
        offset += static_cast<std::uint32_t>(item.size());
        append_u16(out, offset);
    }
    for (const std::string& item : items) {
        out += item;
    }
    return out;
}

// The CFF table: glyph 0 empty, glyph 1 a box; with `font_array`, a top dictionary that names a
// font dictionary array and a selector 480 MiB on but no registry.
std::string cff_table(bool font_array) {
    constexpr std::int32_t kFarAway = 0x1E000000;
    // The box starts at (50, 0) and is drawn 400 units right, 600 up, 400 back, then closed by
    // endchar.
    const std::string box = charstring_number(50) + charstring_number(0) + '\x15' +   // rmoveto
                            charstring_number(400) + charstring_number(0) + '\x05' +  // rlineto
                            charstring_number(0) + charstring_number(600) + '\x05' +
                            charstring_number(-400) + charstring_number(0) + '\x05' +
                            '\x0E';  // endchar
    const std::string charstrings = cff_index({"\x0E", box});
    const std::string private_dict = charstring_number(0) + '\x14';  // defaultWidthX 0
    const std::string name = cff_index({"MossTest"});
    // Built twice: once with zero offsets to learn its size, once with the real offsets.
    const auto top = [&](std::int32_t charstrings_at, std::int32_t private_at) {
        std::string dict = cff_operand(charstrings_at) + '\x11' +
                           cff_operand(static_cast<std::int32_t>(private_dict.size())) +
                           cff_operand(private_at) + '\x12';
        if (font_array) {
            dict += cff_operand(kFarAway) + "\x0C\x24" + cff_operand(kFarAway) + "\x0C\x25";
        }
        return dict;
    };
    const std::string empty_index(2, '\0');  // strings, global subroutines
    // Version 1.0, a 4-byte header, and 4-byte offsets.
    const std::string header = {1, 0, 4, 4};
    // Because every operand is five bytes, the size of a top dictionary built with zeros equals
    // the real one. CharStrings therefore start after the header, the name index, the top index
    // and the two empty indexes.
    const auto charstrings_at = static_cast<std::int32_t>(
        header.size() + name.size() + cff_index({top(0, 0)}).size() + 2 * empty_index.size());
    // The private dictionary follows the charstrings; its size and offset go into the top
    // dictionary.
    const auto private_at = charstrings_at + static_cast<std::int32_t>(charstrings.size());
    return header + name + cff_index({top(charstrings_at, private_at)}) + empty_index +
           empty_index + charstrings + private_dict;
}

std::string sfnt(const char* version, std::map<std::string, std::string> tables) {
    // std::map hands the tables over in tag order, which is the order the table directory has to
    // be sorted in.
    const auto count = static_cast<std::uint32_t>(tables.size());
    const auto [search, selector] = binary_search_hints(count);
    std::string out(version, 4);
    append_u16(out, count);
    // The search fields are counted in 16-byte records; for example 6 tables give 64, 2 and 32.
    append_u16(out, 16 * search);
    append_u16(out, selector);
    append_u16(out, 16 * count - 16 * search);
    // The table data starts after the 12-byte header and all of the 16-byte records.
    std::size_t at = out.size() + 16 * tables.size();
    std::string data;
    for (auto& [tag, table] : tables) {
        std::uint32_t sum = 0;
        const std::size_t length = table.size();
        // Each table is padded to four bytes, and its checksum is the sum of the padded words, but
        // the record keeps the unpadded length.
        table.resize((length + 3) / 4 * 4, '\0');
        for (std::size_t i = 0; i < table.size(); i += 4) {
            sum += read_u32(table, i);
        }
        out += tag;
        append_u32(out, sum);
        append_u32(out, static_cast<std::uint32_t>(at + data.size()));
        append_u32(out, static_cast<std::uint32_t>(length));
        data += table;
    }
    return out + data;
}

}  // namespace

std::string cff_face(bool font_array_without_registry) {
    CharMap printable;
    // Every printable ASCII character maps to glyph 1, the box; the space and every other
    // character have no glyph.
    for (std::uint32_t c = 0x21; c <= 0x7E; ++c) {
        printable[c] = 1;
    }
    std::string head;
    append_u32(head, 0x00010000);   // version
    append_u32(head, 0x00010000);   // revision
    append_u32(head, 0);            // checksum adjustment
    append_u32(head, 0x5F0F3CF5);   // magic number
    append_u16(head, 3);            // flags
    append_u16(head, 1000);         // units per em
    head += std::string(16, '\0');  // created, modified
    // The font's bounding box is 0, 0 to 450, 600, the far corner of the box glyph.
    for (const std::uint32_t bound : {0, 0, 450, 600}) {
        append_u16(head, bound);
    }
    append_u16(head, 0);  // style
    append_u16(head, 8);  // smallest readable size
    append_u16(head, 2);  // direction
    // The loca format field is still required, even though this CFF font has no loca or glyf
    // table.
    append_u16(head, 0);  // short glyph places
    append_u16(head, 0);  // glyph data format
    std::string hhea;
    append_u32(hhea, 0x00010000);
    for (const std::uint32_t value :
         {800u, 0xFF38u /* −200 */, 0u, 500u, 0u, 0u, 450u, 1u, 0u, 0u}) {
        append_u16(hhea, value);
    }
    hhea += std::string(10, '\0');  // reserved, metric data format
    // This field ends up at offset 34, where subset_face and with_every_advance read the number of
    // full metrics.
    append_u16(hhea, 2);            // horizontal metrics
    std::string hmtx;
    for (int glyph = 0; glyph < 2; ++glyph) {
        // Both glyphs advance 500 units with a left side bearing of 50.
        append_u16(hmtx, 500);
        append_u16(hmtx, 50);
    }
    std::string maxp;
    // Version 0.5, the short maxp used by CFF fonts, holding only the glyph count of 2.
    append_u32(maxp, 0x00005000);
    append_u16(maxp, 2);
    return sfnt("OTTO", {{"CFF ", cff_table(font_array_without_registry)},
                         {"cmap", cmap_table({{3, 1, format4(printable)}})},
                         {"head", head},
                         {"hhea", hhea},
                         {"hmtx", hmtx},
                         {"maxp", maxp}});
}

std::string subset_face(const std::string& bytes, std::u32string_view chars) {
    // Uses the Windows Unicode (3, 1) format 4 map; a requested character that is not in it makes
    // at() throw.
    const CharMap all = read_format4(bytes, subtable_offset(bytes, 3, 1));
    // Glyph numbers as they were, in their new order; glyph 0 stays the missing glyph.
    std::vector<std::uint32_t> kept = {0};
    std::map<std::uint32_t, std::uint32_t> renumbered = {{0, 0}};
    // A glyph gets the next new number the first time it is seen; later sightings change nothing.
    const auto keep = [&](std::uint32_t glyph) {
        if (renumbered.emplace(glyph, static_cast<std::uint32_t>(kept.size())).second) {
            kept.push_back(glyph);
        }
    };
    for (const char32_t c : chars) {
        keep(all.at(c));
    }
    // kept grows while this loop runs, so components of components are reached and kept as well.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto [start, end] = glyph_data(bytes, kept[i]);
        for (const std::size_t at : component_numbers(bytes, start, end)) {
            keep(read_u16(bytes, at));
        }
    }

    const std::size_t hhea_at = table_offset(bytes, "hhea");
    const std::size_t hmtx_at = table_offset(bytes, "hmtx");
    // The number of full metric records in the source font.
    const std::uint32_t metrics = read_u16(bytes, hhea_at + 34);
    std::string glyf;
    std::string loca;
    std::string hmtx;
    for (const std::uint32_t glyph : kept) {
        // Each kept glyph gets a long loca entry at its start, and the closing entry after the
        // loop marks the end of the last glyph.
        append_u32(loca, static_cast<std::uint32_t>(glyf.size()));
        const auto [start, end] = glyph_data(bytes, glyph);
        std::string data = bytes.substr(start, end - start);
        for (const std::size_t at : component_numbers(bytes, start, end)) {
            // Component glyph numbers are rewritten in the copy to the new numbering; at − start
            // is their place within the copied data.
            write_u16(data, at - start, renumbered.at(read_u16(bytes, at)));
        }
        glyf += data;
        // Glyphs past the last full metric share its advance.
        const std::uint32_t metric = std::min(glyph, metrics - 1);
        append_u16(hmtx, read_u16(bytes, hmtx_at + 4 * std::size_t{metric}));
        append_u16(hmtx, glyph < metrics ? read_u16(bytes, hmtx_at + 4 * std::size_t{glyph} + 2)
                                         : read_u16(bytes, hmtx_at + 4 * std::size_t{metrics} +
                                                               2 * (glyph - metrics)));
    }
    append_u32(loca, static_cast<std::uint32_t>(glyf.size()));

    const auto table = [&bytes](const char* tag) {
        return bytes.substr(table_offset(bytes, tag),
                            read_u32(bytes, table_record(bytes, tag) + 12));
    };
    const auto count = static_cast<std::uint32_t>(kept.size());
    std::string head = table("head");
    // The checksum adjustment is zeroed and not worked out again.
    write_u32(head, 8, 0);   // checksum adjustment
    // Offset 50 holds the loca format; 1 matches the four-byte entries written above.
    write_u16(head, 50, 1);  // long glyph places
    std::string hhea = table("hhea");
    // With a full metric for every kept glyph, the metric count equals the glyph count.
    write_u16(hhea, 34, count);
    std::string maxp = table("maxp");
    write_u16(maxp, 4, count);
    CharMap map;
    for (const char32_t c : chars) {
        map[c] = renumbered.at(all.at(c));
    }
    // The same format 4 map goes under both Unicode (0, 3) and Windows (3, 1).
    std::map<std::string, std::string> tables = {
        {"cmap", cmap_table({{0, 3, format4(map)}, {3, 1, format4(map)}})},
        {"glyf", glyf},
        {"head", head},
        {"hhea", hhea},
        {"hmtx", hmtx},
        {"loca", loca},
        {"maxp", maxp},
    };
    // The hinting programs and the OS/2 metrics, as they were.
    for (const char* tag : {"OS/2", "cvt ", "fpgm", "prep"}) {
        // Copied unchanged; table() throws when the source font lacks one of them.
        tables[tag] = table(tag);
    }
    // The string is given four characters explicitly, so the embedded zero bytes of the TrueType
    // version survive.
    return sfnt("\0\1\0\0", std::move(tables));
}

std::optional<fs::path> dejavu_sans_file() {
    // None when the font is not installed at this exact path.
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
    // Reached only for values outside the enumerators.
    return "?";
}

std::string damaged_font(std::string bytes, FontDamage damage) {
    // The glyf record is looked up for every kind of damage, so a font without glyf throws even
    // for None.
    const std::size_t glyf = table_record(bytes, "glyf");
    switch (damage) {
        case FontDamage::None:
            break;
        case FontDamage::GlyphPlacesPastEnd: {
            const std::size_t loca = table_offset(bytes, "loca");
            const std::size_t maxp = table_offset(bytes, "maxp");
            const std::uint32_t glyphs = read_u16(bytes, maxp + 4);
            // loca entries from glyph 200 up to the glyph count get large, climbing offsets; glyph
            // 200, for example, gets 0x70000000 + 12800. The entries are written as four bytes
            // each.
            for (std::uint32_t i = 200; i <= glyphs; ++i) {
                write_u32(bytes, loca + 4 * std::size_t{i}, 0x70000000u + 64u * i);
            }
            break;
        }
        case FontDamage::CutInGlyphTable:
            // Keeps everything up to half way through the glyf table: its offset plus half its
            // length.
            bytes.resize(read_u32(bytes, glyf + 8) + read_u32(bytes, glyf + 12) / 2);
            break;
        case FontDamage::TableLongerThanFile:
            // glyf's length becomes the whole file's size, so, added to its offset, it runs past
            // the file's end.
            write_u32(bytes, glyf + 12, static_cast<std::uint32_t>(bytes.size()));
            break;
        case FontDamage::CutInTableDirectory:
            // A directory of n records needs 12 + 16n bytes; removing 8 cuts the last record's
            // offset and length. With 17 tables, 276 bytes remain.
            bytes.resize(12 + 16 * read_u16(bytes, 4) - 8);
            break;
        case FontDamage::Empty:
            bytes.clear();
            break;
        case FontDamage::FlatLine:
            // An ascender of 1 and a descender of 0 make a line one unit tall.
            return with_line(std::move(bytes), 1, 0);
        case FontDamage::LineOfManyEms:
            return with_line(std::move(bytes), 32000, 0);
        case FontDamage::FlatTypographicLine: {
            const std::size_t os2 = table_offset(bytes, "OS/2");
            constexpr std::uint32_t kUseTypographicMetrics = 1u << 7;
            // Bit 7 of the selection flags at OS/2 offset 62 asks readers to use the typographic
            // metrics. Those are then set to ascender 1 and descender 0, at 68 and 70.
            write_u16(bytes, os2 + 62, read_u16(bytes, os2 + 62) | kUseTypographicMetrics);
            write_u16(bytes, os2 + 68, 1);
            write_u16(bytes, os2 + 70, 0);
            break;
        }
    }
    return bytes;
}

std::string with_line(std::string bytes, int ascender, int descender) {
    const std::size_t hhea = table_offset(bytes, "hhea");
    // The ascender is at hhea + 4 and the descender at + 6. Negative values are stored in two's
    // complement through the mask; −300 becomes 0xFED4.
    write_u16(bytes, hhea + 4, static_cast<std::uint32_t>(ascender) & 0xFFFF);
    write_u16(bytes, hhea + 6, static_cast<std::uint32_t>(descender) & 0xFFFF);
    return bytes;
}

std::string with_every_advance(std::string bytes, int advance) {
    const std::size_t hmtx = table_offset(bytes, "hmtx");
    const std::uint32_t metrics = read_u16(bytes, table_offset(bytes, "hhea") + 34);
    // Only the advances of the full metric records change; the trailing side bearings stay as they
    // were.
    for (std::size_t i = 0; i < metrics; ++i) {
        write_u16(bytes, hmtx + 4 * i, static_cast<std::uint32_t>(advance));
    }
    return bytes;
}

std::string with_line_in_both_tables(std::string bytes, int ascender, int descender) {
    const std::size_t os2 = table_offset(bytes, "OS/2");
    write_u16(bytes, os2 + 68, static_cast<std::uint32_t>(ascender) & 0xFFFF);  // typographic
    write_u16(bytes, os2 + 70, static_cast<std::uint32_t>(descender) & 0xFFFF);
    // The Windows ascent and descent at 74 and 76 are both stored as positive numbers, so the
    // descender is negated.
    write_u16(bytes, os2 + 74, static_cast<std::uint32_t>(ascender) & 0xFFFF);  // Windows
    write_u16(bytes, os2 + 76, static_cast<std::uint32_t>(-descender) & 0xFFFF);
    return with_line(std::move(bytes), ascender, descender);
}

std::string with_glyph_drawn_twice(std::string bytes, unsigned glyph, unsigned component,
                                   int offset) {
    const auto [start, end] = glyph_data(bytes, glyph);
    // 26 bytes are needed: the 10-byte header plus two components of 8 bytes each.
    if (end < start + 26) {
        throw std::runtime_error("the glyph's data is too short for a composite");
    }
    constexpr std::uint32_t kWords = 0x0001, kOffsets = 0x0002, kMore = 0x0020;
    write_u16(bytes, start, 0xFFFF);  // contours: −1, a composite
    for (std::size_t at = start + 2; at < start + 10; at += 2) {
        write_u16(bytes, at, 0);  // its box, which readers work out anew
    }
    // Both components use word arguments as x and y offsets; only the first says that another
    // component follows.
    const std::uint32_t flags[] = {kWords | kOffsets | kMore, kWords | kOffsets};
    const int x[] = {0, offset};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::size_t at = start + 10 + 8 * i;
        write_u16(bytes, at, flags[i]);
        write_u16(bytes, at + 2, component);
        // The first copy sits at x 0 and the second at x = offset, both at y 0.
        write_u16(bytes, at + 4, static_cast<std::uint32_t>(x[i]) & 0xFFFF);
        write_u16(bytes, at + 6, 0);
    }
    return bytes;
}

const char* hostile_face_name(HostileFace face) {
    switch (face) {
        case HostileFace::LastCmapRecordPastEnd:
            return "last character map record past the end";
        case HostileFace::SelfComponentBehindSecondCmap:
            return "glyph of itself behind a second character map";
        case HostileFace::CffFontArrayWithoutRegistry:
            return "CFF font dictionary array without a registry";
        case HostileFace::CmapOf65535RecordsAtEnd:
            return "character map of 65,535 records at the end";
        case HostileFace::NoInterfaceCharacter:
            return "no interface character";
        case HostileFace::GlyphsAHundredLinesHigh:
            return "glyphs a hundred lines high";
        case HostileFace::SizeProgramOfAnUnknownInstruction:
            return "size program of an unknown instruction";
        case HostileFace::GlyphWiderThanABakeTexture:
            return "glyph wider than a bake's texture";
        case HostileFace::GlyphsSevenLinesHigh:
            return "glyphs seven lines high";
        case HostileFace::LineOfEightEms:
            return "a line of eight ems";
        case HostileFace::LettersAdvancingThirtyTwoEms:
            return "letters advancing 32 ems";
        case HostileFace::TwoHorizontalMetrics:
            return "two horizontal metrics";
        case HostileFace::LineOfAQuarterEm:
            return "a line of a quarter em";
    }
    return "?";
}

const char* hostile_face_extension(HostileFace face) {
    // Only the CFF case produces OpenType outlines, so only it gets ".otf".
    return face == HostileFace::CffFontArrayWithoutRegistry ? ".otf" : ".ttf";
}

std::string hostile_face(const std::string& dejavu, HostileFace face) {
    std::string bytes = dejavu;
    const std::size_t cmap = table_offset(bytes, "cmap");
    // The number of encoding records in the DejaVu character map.
    const std::uint32_t records = read_u16(bytes, cmap + 2);
    switch (face) {
        case HostileFace::LastCmapRecordPastEnd:
            // The last record's subtable offset (its second field) is set so far out that the
            // subtable would lie past the end of the file.
            write_u32(bytes, cmap + 4 + 8 * (records - 1) + 4, 0x7FFFFF00u);
            break;
        case HostileFace::SelfComponentBehindSecondCmap: {
            const std::size_t bmp = subtable_offset(bytes, 3, 1);
            CharMap map = read_format4(bytes, bmp);
            const std::uint32_t agrave = map.at(0xC0);
            CharMap skewed = map;
            // The copied map sends À to A's glyph, so the format 12 (0, 4) map placed first never
            // leads to À's own glyph. Only the second, (3, 1), map does.
            skewed[0xC0] = map.at('A');
            move_table_to_end(bytes, "cmap",
                              cmap_table({{0, 4, format12(skewed)},
                                          {3, 1, bytes.substr(bmp, read_u16(bytes, bmp + 2))}}));
            // Runs after the move, on À's glyph, which must already be a composite or this throws.
            make_own_component(bytes, agrave);
            break;
        }
        case HostileFace::CffFontArrayWithoutRegistry:
            return cff_face(true);
        case HostileFace::CmapOf65535RecordsAtEnd: {
            std::string table =
                bytes.substr(cmap, read_u32(bytes, table_record(bytes, "cmap") + 12));
            // The record count becomes 65535 although the table has only its original records, so
            // the claimed records run past the end of the file.
            write_u16(table, 2, 0xFFFF);
            move_table_to_end(bytes, "cmap", table);
            break;
        }
        case HostileFace::NoInterfaceCharacter: {
            const CharMap map = read_format4(bytes, subtable_offset(bytes, 3, 1));
            move_table_to_end(bytes, "cmap",
                              cmap_table({{3, 1, format4({{0x4E00, map.at('A')}})}}));
            break;
        }
        case HostileFace::GlyphsAHundredLinesHigh:
            // Units per em sit at head + 18. The em becomes 16 units, with advances of 8 and a
            // line of 12 above and 4 below, while the outlines keep their original units.
            write_u16(bytes, table_offset(bytes, "head") + 18, 16);  // units per em
            return with_line(with_every_advance(std::move(bytes), 8), 12, -4);
        case HostileFace::SizeProgramOfAnUnknownInstruction:
            // Overwrites the first byte of the prep program.
            bytes.at(table_offset(bytes, "prep")) = '\x28';  // no instruction has this number
            break;
        case HostileFace::GlyphWiderThanABakeTexture: {
            // A few glyphs, so that the builder starts with its narrowest texture.
            const std::string few = subset_face(
                bytes, U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzж");
            const CharMap map = read_format4(few, subtable_offset(few, 3, 1));
            // ж becomes two copies of x, the second 30000 units to the right; the line is set to
            // 900 above and 300 below.
            return with_line(with_glyph_drawn_twice(few, map.at(0x436), map.at('x'), 30000), 900,
                             -300);
        }
        case HostileFace::GlyphsSevenLinesHigh:
            // A 300-unit em with advances of 150 and a line of 225 above and 75 below.
            write_u16(bytes, table_offset(bytes, "head") + 18, 300);  // units per em
            return with_line(with_every_advance(std::move(bytes), 150), 225, -75);
        case HostileFace::LineOfEightEms:
            // 8192 above and 8192 below the baseline in hhea and both OS/2 sets: 16384 units, 8
            // ems of 2048.
            return with_line_in_both_tables(std::move(bytes), 8192, -8192);
        case HostileFace::LettersAdvancingThirtyTwoEms: {
            const CharMap map = read_format4(bytes, subtable_offset(bytes, 3, 1));
            const std::size_t hmtx = table_offset(bytes, "hmtx");
            for (const char32_t first : {U'A', U'a'}) {
                for (char32_t code = first; code < first + 26; ++code) {
                    // Advance 65535 is about 32 ems of 2048 units. It is written at hmtx + 4 ×
                    // glyph, which takes for granted that each letter has a full metric record.
                    write_u16(bytes, hmtx + 4 * std::size_t{map.at(code)}, 0xFFFF);
                }
            }
            break;
        }
        case HostileFace::TwoHorizontalMetrics:
            // The metric count drops to 2, so glyphs from 2 onward share glyph 1's advance, and
            // the bytes that follow are read as side bearings.
            write_u16(bytes, table_offset(bytes, "hhea") + 34, 2);
            break;
        case HostileFace::LineOfAQuarterEm:
            // DejaVu Sans has 2,048 units to the em.
            return with_line_in_both_tables(std::move(bytes), 410, -102);
    }
    return bytes;
}

void write_private_fontconfig(const fs::path& file, const fs::path& fonts, const fs::path& cache) {
    // The configuration lists `fonts` as its only font folder and `cache` as its cache folder. The
    // paths go into the XML as they are, without escaping.
    write_text(file,
               "<?xml version=\"1.0\"?>\n"
               "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
               "<fontconfig>\n  <dir>" +
                   fonts.string() + "</dir>\n  <cachedir>" + cache.string() +
                   "</cachedir>\n</fontconfig>\n");
}

}  // namespace moss::testing
