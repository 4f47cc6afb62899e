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
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                           // stray byte
        {"\xE2\x82", "\xEF\xBF\xBD"},                                 // cut sequence: one U+FFFD
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                     // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},     // surrogate
        {"\xF0\x9F\x93\x81", "\xF0\x9F\x93\x81"},                     // emoji stays
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lossy_utf8(c.input), c.expected) << c.input;
        EXPECT_TRUE(is_valid_utf8(lossy_utf8(c.input)));
    }
}

TEST(Utf8, CountsScalarValuesNotBytes) {
    EXPECT_EQ(utf8_char_count("abc"), 3u);
    EXPECT_EQ(utf8_char_count("\xD0\x9F\xD1\x80"), 2u);
    EXPECT_EQ(utf8_char_count("\xE2\x80\xA6"), 1u);
    EXPECT_EQ(utf8_offset_of_char("\xD0\x9F\xD1\x80x", 2), 4u);
    EXPECT_EQ(utf8_offset_of_char("ab", 5), 2u);
}

}  // namespace
}  // namespace moss
