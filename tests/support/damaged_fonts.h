// Damaged copies of installed font files, small faces made whole, and a private fontconfig set-up
// that offers only the files of one folder, for tests of how damaged faces are refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace moss::testing {

// The installed faces the damaged copies are made from (Debian's fonts-dejavu-core and
// fonts-droid-fallback); none when the file is not there.
std::optional<std::filesystem::path> dejavu_sans_file();
std::optional<std::filesystem::path> cjk_fallback_file();

enum class FontDamage {
    None,
    // Every glyph's place in the glyph table from glyph 200 on points far past the file's end.
    GlyphPlacesPastEnd,
    // The file cut in the middle of its glyph table.
    CutInGlyphTable,
    // The glyph table's record in the table directory claims more bytes than the file holds.
    TableLongerThanFile,
    // The file cut inside its table directory.
    CutInTableDirectory,
    Empty,
    // The horizontal header's ascender 1 and descender 0: a line one unit high.
    FlatLine,
    // The horizontal header's ascender 32,000 units, descender 0: a line of many ems.
    LineOfManyEms,
    // The OS/2 table's typographic ascender 1 and descender 0, marked as the ones to use.
    FlatTypographicLine,
};

const char* damage_name(FontDamage damage);

// The bytes of a TrueType file (long glyph places) with the damage done to them.
std::string damaged_font(std::string bytes, FontDamage damage);

// Faces whose table directory, glyph places and the parts FreeType reads hold together, but with
// something a reader that trusts the file follows out of its bytes or round in a circle.
enum class HostileFace {
    // The offset of the last character map record is 0x7FFFFF00.
    LastCmapRecordPastEnd,
    // A (0,4) format 12 map takes À to the glyph of "A", a later (3,1) format 4 map to the glyph
    // of "À", whose first component is that glyph itself.
    SelfComponentBehindSecondCmap,
    // An OpenType face of CFF outlines whose top dictionary names a font dictionary array and a
    // selector far past the file's end, but no registry (so it is no CID face).
    CffFontArrayWithoutRegistry,
    // The character map claims 65,535 records and is the file's last table.
    CmapOf65535RecordsAtEnd,
    // The only character mapped is U+4E00: none of the interface's.
    NoInterfaceCharacter,
    // 16 units to the em and to the line, the glyphs still some 2,000 units high; every advance
    // half an em.
    GlyphsAHundredLinesHigh,
    // The program run at each size starts with an instruction that does not exist: no glyph
    // loads hinted, every one loads as an outline.
    SizeProgramOfAnUnknownInstruction,
    // A face of the Latin letters, the digits and "ж", the last drawn as two "x" 30,000 units
    // apart, with a line of 1,200 units: at 28 pixels some 700 pixels wide but only 20 high.
    GlyphWiderThanABakeTexture,
    // 300 units to the em and to the line, every advance half an em: each glyph up to seven lines
    // high, within what one glyph may take, but hundreds of MiB of texture together.
    GlyphsSevenLinesHigh,
    // Ascender 8,192 and descender −8,192 in the horizontal header and the OS/2 table: a line of
    // eight ems, within what a fallback face may have, that draws text as dashes.
    LineOfEightEms,
    // Every ASCII letter advancing 65,535 units: letters some 32 ems apart.
    LettersAdvancingThirtyTwoEms,
    // Two horizontal metrics for all the glyphs: every letter takes the advance of the second
    // glyph, none, and words collapse into blots.
    TwoHorizontalMetrics,
    // A line of a quarter of the em in the horizontal header and the OS/2 table: every glyph
    // drawn four times its size.
    LineOfAQuarterEm,
};

const char* hostile_face_name(HostileFace face);

// The face's bytes, made from DejaVu Sans' `dejavu` (the CFF face is made whole: none is
// installed).
std::string hostile_face(const std::string& dejavu, HostileFace face);
// The file name extension the face's kind takes (".ttf" or ".otf").
const char* hostile_face_extension(HostileFace face);

// The horizontal header's ascender and descender (font units) set to these.
std::string with_line(std::string bytes, int ascender, int descender);

// The same in the OS/2 table as well, both its typographic and its Windows line.
std::string with_line_in_both_tables(std::string bytes, int ascender, int descender);

// Every glyph's advance set to `advance` font units.
std::string with_every_advance(std::string bytes, int advance);

// The glyph number `glyph` replaced by a composite of glyph `component` twice, the second copy
// `offset` font units right of the first (long glyph places; the glyph's data must take at least
// 26 bytes).
std::string with_glyph_drawn_twice(std::string bytes, unsigned glyph, unsigned component,
                                   int offset);

// A TrueType face of the glyphs of `chars` in `bytes` alone (their components kept, the others
// dropped), with its hinting programs and OS/2 metrics, mapped by (0,3) and (3,1) format 4
// character maps: a few KiB. `bytes` is a TrueType file of long glyph places with a (3,1) format 4
// map holding every one of `chars`.
std::string subset_face(const std::string& bytes, std::u32string_view chars);

// An OpenType face of two CFF glyphs, a box drawn for every printable ASCII character. With
// `font_array_without_registry`, its top dictionary names a font dictionary array and a selector
// far past the file's end but no registry.
std::string cff_face(bool font_array_without_registry);

// A fontconfig set-up that knows only the fonts in `fonts` (its cache kept in `cache`), written to
// `file`; a process with FONTCONFIG_FILE set to it sees nothing else.
void write_private_fontconfig(const std::filesystem::path& file, const std::filesystem::path& fonts,
                              const std::filesystem::path& cache);

}  // namespace moss::testing
