/*
 * Tests the UTF-8 helpers. lossy_utf8 replaces each ill-formed part with U+FFFD, the counters work
 * in characters rather than bytes, and without_controls swaps control characters for the
 * replacement mark so a name fits on one line. without_controls writes into the caller's buffer
 * only when it changes something, and otherwise returns a view of its input.
 */
#include "util/utf8.h"

#include <gtest/gtest.h>

namespace moss {
namespace {

struct LossyCase {
    std::string input;
    std::string expected;
};

TEST(LossyUtf8, ReplacesEachIllFormedSubpart) {
    const LossyCase cases[] = {
        {"plain", "plain"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},  // Cyrillic stays
        {"a\xFFz", "a\xEF\xBF\xBDz"},                              // stray byte
        {"\xE2\x82", "\xEF\xBF\xBD"},                              // cut sequence: one U+FFFD
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF0\x9F\x93\x81", "\xF0\x9F\x93\x81"},                  // emoji stays
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lossy_utf8(c.input), c.expected) << c.input;
        // Whatever the input, the lossy result must pass the validity check.
        EXPECT_TRUE(is_valid_utf8(lossy_utf8(c.input)));
    }
}

TEST(Utf8, CountsScalarValuesNotBytes) {
    EXPECT_EQ(utf8_char_count("abc"), 3u);
    EXPECT_EQ(utf8_char_count("\xD0\x9F\xD1\x80"), 2u);
    EXPECT_EQ(utf8_char_count("\xE2\x80\xA6"), 1u);
    // Character 2 starts at byte 4, after two two-byte characters, and asking past the end gives
    // the length.
    EXPECT_EQ(utf8_offset_of_char("\xD0\x9F\xD1\x80x", 2), 4u);
    EXPECT_EQ(utf8_offset_of_char("ab", 5), 2u);
}

TEST(WithoutControls, NamesShownOnOneLine) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const LossyCase cases[] = {
        {"report.pdf", "report.pdf"},
        {"line\nbreak", "line" + r + "break"},
        {"\r\n", r + r},  // one mark per character
        {std::string("nul\0", 4), "nul" + r},
        {"tab\there", "tab" + r + "here"},
        {"\x1B[31mred", r + "[31mred"},  // an escape sequence loses its ESC
        {"del\x7F", "del" + r},
        {"next\xC2\x85line", "next" + r + "line"},         // C1 NEL, two bytes, one mark
        {"\xC2\xA0nbsp\xC2\xBF", "\xC2\xA0nbsp\xC2\xBF"},  // Latin-1 beyond C1 stays
        {"\xD0\x9F\n\xE6\x97\xA5", "\xD0\x9F" + r + "\xE6\x97\xA5"},
        {"\xE2\x80\xA8", "\xE2\x80\xA8"},  // U+2028 is not a break here
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string buffer;
        const std::string_view shown = without_controls(c.input, buffer);
        EXPECT_EQ(shown, c.expected) << c.input;
        // Each control becomes exactly one mark, so the character count never changes.
        EXPECT_EQ(utf8_char_count(shown), utf8_char_count(c.input)) << c.input;
        // The overload without a buffer yields the same text.
        EXPECT_EQ(without_controls(c.input), c.expected);
    }
}

TEST(WithoutControls, PlainNameIsReturnedWithoutCopying) {
    const std::string name = "holiday-photo-2019.jpeg";
    std::string buffer = "left over";
    const std::string_view shown = without_controls(name, buffer);
    // The data pointer is the same, so a name with no controls is not copied and the buffer keeps
    // its old contents.
    EXPECT_EQ(shown.data(), name.data());
    EXPECT_EQ(buffer, "left over");
}

}  // namespace
}  // namespace moss
