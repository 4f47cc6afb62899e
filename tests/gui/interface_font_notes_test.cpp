// What standard error is told of the interface's faces: a line for each file found but not used,
// naming the file and the reason, and nothing for a face baked or a file never found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/interface_font_notes.h"

namespace moss {
namespace {

// Each case pairs the files that were looked for with the refusals a font set records, and expects
// one note per distinct file left unused. A regular path with a false flag gets the "cannot be
// read" note even when the set refuses nothing.
TEST(InterfaceFontNotes, NameEachFileNotUsedAndWhy) {
    const std::string sans = "/fonts/Sans.ttf";
    const std::string bold = "/fonts/Sans-Bold.ttf";
    FontSet refused_regular;
    // The false flag marks the regular face, as the expected note for this set shows.
    refused_regular.refused = {{false, "its line is 8 em high"}};
    FontSet refused_both;
    // Bold is listed first here so that a case can check the notes still come out regular first.
    refused_both.refused = {{true, "it has no \"0\""}, {false, "its bake fails"}};
    FontSet refused_alike;
    // One reason for both faces: when both faces share one file, the case expects a single regular
    // note, not two.
    refused_alike.refused = {{false, "its line is 8 em high"}, {true, "its line is 8 em high"}};
    FontSet refused_bold;
    refused_bold.refused = {{true, "the bake cannot take its glyphs"}};
    struct Case {
        const char* name;
        InterfaceFontFiles files;
        // Held by reference, so the sets above and `baked` must outlive the loop.
        const FontSet& fonts;
        std::vector<std::string> notes;
    };
    // A default set with no refusals stands for both faces baked.
    const FontSet baked;
    const Case cases[] = {
        {"both baked", {sans, true, bold, true}, baked, {}},
        {"no file found", {std::nullopt, false, std::nullopt, false}, baked, {}},
        {"regular out of proportion",
         {sans, true, bold, true},
         refused_regular,
         {"Interface font /fonts/Sans.ttf is not used: its line is 8 em high; the built-in font "
          "draws the interface\n"}},
        {"regular unreadable",
         {sans, false, bold, true},
         baked,
         {"Interface font /fonts/Sans.ttf is not used: it cannot be read, does not hold together, "
          "or its line is out of all proportion to its em; the built-in font draws the "
          "interface\n"}},
        {"both refused, regular first",
         {sans, true, bold, true},
         refused_both,
         {"Interface font /fonts/Sans.ttf is not used: its bake fails; the built-in font draws "
          "the interface\n",
          "Bold interface font /fonts/Sans-Bold.ttf is not used: it has no \"0\"; bold text is "
          "drawn in the regular font\n"}},
        {"one file for both, refused alike",
         {sans, true, sans, true},
         refused_alike,
         {"Interface font /fonts/Sans.ttf is not used: its line is 8 em high; the built-in font "
          "draws the interface\n"}},
        {"one file for both, unreadable",
         {sans, false, sans, false},
         baked,
         {"Interface font /fonts/Sans.ttf is not used: it cannot be read, does not hold together, "
          "or its line is out of all proportion to its em; the built-in font draws the "
          "interface\n"}},
        {"one file for both, only bold refused",
         {sans, true, sans, true},
         refused_bold,
         {"Bold interface font /fonts/Sans.ttf is not used: the bake cannot take its glyphs; bold "
          "text is drawn in the regular font\n"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the message, since the loop body is the same for all cases.
        SCOPED_TRACE(c.name);
        // The whole vector is compared, so the order and the count of notes both matter.
        EXPECT_EQ(interface_font_notes(c.files, c.fonts), c.notes);
    }
}

}  // namespace
}  // namespace moss
