/*
 * Checks that one face of a font file lies inside its bytes, without reading any glyph.
 * font_file_whole finds the face's table directory through face_offset, makes sure the directory
 * fits, notes where the tables it needs lie and checks their lengths; when the face has location
 * and glyph tables, glyph_places_whole also walks every glyph's place. Every read goes through
 * Bytes, which answers none instead of reading past the end, so a failed read gives false.
 */
#include "gui/font_file_check.h"

#include <cstdint>
#include <optional>

namespace moss {

namespace {

// Packs four characters with the first one highest, so a tag compares directly with four bytes
// read by u32.
constexpr std::uint32_t tag(const char (&name)[5]) {
    return (std::uint32_t{static_cast<unsigned char>(name[0])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(name[1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(name[2])} << 8) |
           std::uint32_t{static_cast<unsigned char>(name[3])};
}

// Big-endian numbers read only where the bytes hold them.
class Bytes {
  public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> u16(std::uint64_t at) const { return read(at, 2); }
    std::optional<std::uint32_t> u32(std::uint64_t at) const { return read(at, 4); }
    bool holds(std::uint64_t at, std::uint64_t length) const {
        // Comparing `at` first keeps the subtraction from wrapping; an `at` equal to the size
        // holds only a zero length.
        return at <= bytes_.size() && length <= bytes_.size() - at;
    }

  private:
    std::optional<std::uint32_t> read(std::uint64_t at, int length) const {
        if (!holds(at, static_cast<std::uint64_t>(length))) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < length; ++i) {
            value = (value << 8) |
                    static_cast<unsigned char>(bytes_[at + static_cast<std::uint64_t>(i)]);
        }
        return value;
    }

    std::string_view bytes_;
};

struct Table {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// Where the face's table directory starts: past the collection's header for a collection.
std::optional<std::uint64_t> face_offset(const Bytes& bytes, int index) {
    const auto kind = bytes.u32(0);
    if (!kind || index < 0) {
        return std::nullopt;
    }
    if (*kind != tag("ttcf")) {
        // A file that is not a collection holds only face 0.
        return index == 0 ? std::optional<std::uint64_t>(0) : std::nullopt;
    }
    const auto faces = bytes.u32(8);
    if (!faces || static_cast<std::uint32_t>(index) >= *faces) {
        return std::nullopt;
    }
    // The collection lists one four-byte directory offset per face from byte 12; an offset past
    // the file fails at the version read.
    return bytes.u32(12 + 4 * static_cast<std::uint64_t>(index));
}

bool glyph_places_whole(const Bytes& bytes, const Table& loca, const Table& glyf,
                        std::uint32_t glyphs, bool long_offsets) {
    const std::uint64_t entry = long_offsets ? 4 : 2;
    // One entry more than glyphs, as the last entry closes the final glyph.
    const std::uint64_t entries = std::uint64_t{glyphs} + 1;
    if (loca.length < entries * entry) {
        return false;
    }
    std::uint64_t previous = 0;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const auto value =
            long_offsets ? bytes.u32(loca.offset + i * 4) : bytes.u16(loca.offset + i * 2);
        if (!value) {
            return false;
        }
        // Short entries hold half the place: a stored 10 is byte 20 of the glyph table.
        const std::uint64_t place = long_offsets ? *value : std::uint64_t{*value} * 2;
        // Equal places are allowed, giving a glyph with no bytes.
        if (place < previous || place > glyf.length) {
            return false;
        }
        previous = place;
    }
    return true;
}

}  // namespace

bool font_file_whole(std::string_view text, int index) {
    const Bytes bytes(text);
    const auto start = face_offset(bytes, index);
    if (!start) {
        return false;
    }
    const auto version = bytes.u32(*start);
    const auto count = bytes.u16(*start + 4);
    // A 12-byte header and then 16 bytes per record must lie in the file before any record is
    // read.
    if (!version || !count ||
        (*version != 0x00010000u && *version != tag("OTTO") && *version != tag("true")) ||
        !bytes.holds(*start + 12, std::uint64_t{*count} * 16)) {
        return false;
    }
    std::optional<Table> head, maxp, hhea, hmtx, cmap, loca, glyf, cff;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const std::uint64_t record = *start + 12 + i * 16;
        // The directory check above covers every record, so these reads cannot fail; a table that
        // reaches past the file refuses the whole face.
        const Table table{*bytes.u32(record + 8), *bytes.u32(record + 12)};
        if (!bytes.holds(table.offset, table.length)) {
            return false;
        }
        const std::uint32_t name = *bytes.u32(record);
        if (name == tag("head")) {
            head = table;
        } else if (name == tag("maxp")) {
            maxp = table;
        } else if (name == tag("hhea")) {
            hhea = table;
        } else if (name == tag("hmtx")) {
            hmtx = table;
        } else if (name == tag("cmap")) {
            cmap = table;
        } else if (name == tag("loca")) {
            loca = table;
        } else if (name == tag("glyf")) {
            glyf = table;
        } else if (name == tag("CFF ") || name == tag("CFF2")) {
            cff = table;
        }
    }
    // These least lengths cover each two-byte read below: head at 50, maxp at 4, hhea at 34.
    if (!head || head->length < 54 || !maxp || maxp->length < 6 || !hhea || hhea->length < 36 ||
        !hmtx || !cmap || cmap->length < 4) {
        return false;
    }
    const std::uint32_t metrics = *bytes.u16(hhea->offset + 34);
    if (metrics == 0 || hmtx->length < std::uint64_t{metrics} * 4) {
        return false;
    }
    if (loca && glyf) {
        const std::uint32_t format = *bytes.u16(head->offset + 50);
        return format <= 1 &&
               glyph_places_whole(bytes, *loca, *glyf, *bytes.u16(maxp->offset + 4), format == 1);
    }
    // Without both location and glyph tables, the outlines must come from a CFF or CFF2 table.
    return cff.has_value();
}

}  // namespace moss
