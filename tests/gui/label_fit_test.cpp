// Labels cut to their drawn width, measured by a made-up face: every character 10 px, "W" and "Ш"
// 20 px (wide letters the character rules do not foresee).
#include "gui/widgets/label_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gui/treemap/cell_geometry.h"
#include "support/repeated_text.h"

namespace moss {
namespace {

using testing::repeated;

float made_up_width(std::string_view text) {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
            ++next;
        }
        const std::string_view c = text.substr(i, next - i);
        width += (c == "W" || c == "Ш") ? 20.0f : 10.0f;
        i = next;
    }
    return width;
}

TEST(FitLabel, CharacterRuleFirstThenDrawnWidth) {
    struct Case {
        std::string text;
        std::size_t max_chars;
        float room;
        LabelCut cut;
        std::string shown;
    };
    const Case cases[] = {
        {"abcdefghij", 20, 100, LabelCut::End, "abcdefghij"},   // exactly fits
        {"abcdefghijk", 20, 100, LabelCut::End, "abcdefghi…"},  // one too wide
        {"abcdefghijk", 5, 100, LabelCut::End, "abcd…"},        // the character rule decides
        {"WWWWWWWWWW", 10, 100, LabelCut::End, "WWWW…"},        // 10 characters, 200 px
        {"ШШШШШШШШ.txt", 12, 100, LabelCut::KeepExtension, "Ш…Ш.txt"},
        {"holiday-photo.jpeg", 30, 100, LabelCut::KeepExtension, "ho…to.jpeg"},
        {"abcdef", 20, 30, LabelCut::End, ""},  // three characters: the rule shows nothing
        {"abcdef", 20, 30, LabelCut::EndAnyLength, "ab…"},
        {"abcdef", 20, 5, LabelCut::EndAnyLength, ""},  // not even "…"
        {"/home/user/projects /", 99, 100, LabelCut::StartAnyLength, "…rojects /"},
        {"abc", 20, NAN, LabelCut::EndAnyLength, ""},
        {"", 20, 100, LabelCut::EndAnyLength, ""},
    };
    for (const Case& c : cases) {
        std::string buffer;
        const FittedLabel fitted =
            fit_label(c.text, c.max_chars, c.room, c.cut, made_up_width, buffer);
        EXPECT_EQ(fitted.text, c.shown) << c.text << " in " << c.room;
        EXPECT_EQ(fitted.width, made_up_width(c.shown)) << c.text;
        if (!c.shown.empty()) {
            EXPECT_LE(fitted.width, c.room) << c.text;
        }
    }
}

TEST(FitLabel, TextThatFitsIsNotCopied) {
    const std::string name = "report.pdf";
    std::string buffer = "untouched";
    const FittedLabel fitted =
        fit_label(name, 20, 200, LabelCut::KeepExtension, made_up_width, buffer);
    EXPECT_EQ(fitted.text.data(), name.data());
    EXPECT_EQ(buffer, "untouched");
    EXPECT_EQ(fit_to_width(name, 200, made_up_width, buffer).text.data(), name.data());
}

TEST(CellLabels, WideNamesAreCutToTheCellsRoom) {
    using K = CellLabel::Kind;
    struct Case {
        float w;
        std::string name;
        bool folder;
        K kind;
        std::string label;
    };
    const Case cases[] = {
        // 128-px cell: 120 px of room; the character budget (15) lets all through.
        {128, "report.pdf", false, K::NameAndSize, "report.pdf"},
        {128, repeated("W", 8), true, K::NameAndSize, "WWWWW…"},  // 160 px whole
        {128, repeated("Ш", 12) + ".txt", false, K::NameAndSize, "Ш…ШШ.txt"},
        // 60-px cell (budget 6, 52 px of room): a cut that keeps fewer than 4 letters gives way
        // to the size alone.
        {60, repeated("W", 20), true, K::SizeOnly, ""},
        {60, "WWW", true, K::SizeOnly, ""},  // whole, yet 60 px: cut below 4 letters
        {60, "abc", true, K::NameAndSize, "abc"},
    };
    for (const Case& c : cases) {
        const CellLabel label = plan_cell_label(c.w, 100, c.name, c.folder, 1536, made_up_width);
        EXPECT_EQ(label.kind, c.kind) << c.name;
        if (c.kind == K::NameAndSize) {
            EXPECT_EQ(label.name, c.label) << c.name;
            EXPECT_LE(label.name_width, cell_label_room(c.w)) << c.name;
            EXPECT_EQ(label.name_width, made_up_width(c.label)) << c.name;
        }
    }
}

}  // namespace
}  // namespace moss
