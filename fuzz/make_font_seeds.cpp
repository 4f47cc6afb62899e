// Writes the seed faces of fuzz_font_face into the folder given: small faces made from the
// installed DejaVu Sans (fonts-dejavu-core), sound ones and the hostile kinds the window has met.
// Run by hand when the seeds are to change; the fuzzer itself only reads them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/damaged_fonts.h"
#include "support/temp_dir.h"

namespace testing = moss::testing;

int main(int argc, char** argv) {
    const auto dejavu = testing::dejavu_sans_file();
    if (argc != 2 || !dejavu) {
        std::fprintf(stderr, "usage: make_font_seeds FOLDER (with DejaVu Sans installed)\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The Latin letters and digits an interface face must draw, a few characters of each of the
    // other ranges, "À" a composite, and U+FFFD.
    const std::string sans = testing::subset_face(
        testing::read_text(*dejavu),
        U" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzÀ×Жж…←\uFFFD");
    using testing::HostileFace;
    const std::pair<const char*, std::string> seeds[] = {
        {"sans.ttf", sans},
        {"cff.otf", testing::cff_face(false)},
        {"cff_font_array.otf", testing::cff_face(true)},
        {"last_cmap_record_past_end.ttf",
         testing::hostile_face(sans, HostileFace::LastCmapRecordPastEnd)},
        {"self_component.ttf",
         testing::hostile_face(sans, HostileFace::SelfComponentBehindSecondCmap)},
        {"cmap_of_65535_records.ttf",
         testing::hostile_face(sans, HostileFace::CmapOf65535RecordsAtEnd)},
        {"no_interface_character.ttf",
         testing::hostile_face(sans, HostileFace::NoInterfaceCharacter)},
        {"glyphs_a_hundred_lines_high.ttf",
         testing::hostile_face(sans, HostileFace::GlyphsAHundredLinesHigh)},
        {"line_of_eight_ems.ttf", testing::hostile_face(sans, HostileFace::LineOfEightEms)},
        {"flat_line.ttf", testing::damaged_font(sans, testing::FontDamage::FlatLine)},
    };
    for (const auto& [name, bytes] : seeds) {
        testing::write_text(folder / name, bytes);
    }
    return 0;
}
