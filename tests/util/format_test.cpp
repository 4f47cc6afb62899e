#include "util/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "i18n/plural.h"

namespace moss {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

struct NumberCase {
    std::uint64_t value;
    std::string expected;
};

TEST(FormatSize, BinaryUnitsWithTwoDecimalsUnlessWhole) {
    const NumberCase cases[] = {
        {0, "0 B"},
        {1, "1 B"},
        {1023, "1023 B"},
        {1024, "1 KiB"},
        {1536, "1.50 KiB"},
        {1500, "1.46 KiB"},
        {1152, "1.12 KiB"},        // 1.125 exactly: half goes to the even digit
        {1408, "1.38 KiB"},        // 1.375 exactly: half goes to the even digit
        {2688, "2.62 KiB"},        // 2.625 exactly
        {1153, "1.13 KiB"},        // just above a half
        {1048575, "1024.00 KiB"},  // unit chosen before rounding
        {1048576, "1 MiB"},
        {10485760, "10 MiB"},
        {1073741823, "1024.00 MiB"},
        {1610612736, "1.50 GiB"},
        {1099511627776, "1 TiB"},
        {kMax, "16 EiB"},  // the double rounds up to 2^64
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_size(c.value), c.expected) << c.value;
    }
}

TEST(FormatCountGrouped, BlankBetweenGroupsOfThree) {
    const NumberCase cases[] = {
        {0, "0"},
        {100, "100"},
        {999, "999"},
        {1000, "1 000"},
        {1000000, "1 000 000"},
        {1234567, "1 234 567"},
        {kMax, "18 446 744 073 709 551 615"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_count_grouped(c.value), c.expected) << c.value;
    }
}

TEST(FormatCountWithWord, SplitsOnlyTheThousands) {
    const NumberCase cases[] = {
        {0, "0 files"},
        {1, "1 file"},
        {999, "999 files"},
        {1005, "1 005 files"},
        {2500, "2 500 files"},
        {5000, "5 000 files"},
        {1234567, "1234 567 files"},
        {12345678, "12345 678 files"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_count_with_word(c.value, plural_files_en), c.expected) << c.value;
    }
    // The word agrees with the whole count, not with the printed groups.
    EXPECT_EQ(format_count_with_word(1021, plural_files_ru), "1 021 файл");
    EXPECT_EQ(format_count_with_word(1012, plural_folders_pl), "1 012 folderów");
}

TEST(FormatCountShort, BaseThousandWithCorrectRounding) {
    const NumberCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1K"},
        {1499, "1K"},
        {1500, "2K"},
        {2500, "2K"},  // exact half to even
        {999999, "1000K"},
        {1000000, "1.0M"},
        {1250000, "1.2M"},  // exact half to even
        {1234567, "1.2M"},
        {1350000, "1.4M"},  // 1.35 lies just above the half in binary
        {1450000, "1.4M"},  // 1.45 lies just below the half in binary
        {999999999, "1000.0M"},
        {1000000000, "1.0G"},
        {1000000000000, "1.0T"},
        {kMax, "18446744.1T"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_count_short(c.value), c.expected) << c.value;
    }
}

struct CutCase {
    std::string text;
    std::size_t max_chars;
    std::string expected;
};

TEST(TruncateWithEllipsis, CutsByCharacters) {
    const CutCase cases[] = {
        {"ab", 3, ""},  // 3 or less always gives the empty text
        {"abcdef", 0, ""},
        {"", 5, ""},
        {"abcde", 4, "abc…"},
        {"abcde", 5, "abcde"},
        {"Путь", 4, "Путь"},  // 8 bytes, 4 characters
        {"Привет мир", 6, "Приве…"},
        {"a📁b📄cd", 5, "a📁b📄…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncate_with_ellipsis(c.text, c.max_chars), c.expected)
            << c.text << " " << c.max_chars;
    }
}

TEST(TruncateKeepExtension, KeepsExtensionAndStemEnds) {
    const CutCase cases[] = {
        {"holiday-photo-2019.jpeg", 12, "hol…019.jpeg"},
        {"report.pdf", 12, "report.pdf"},
        {"a.verylongextension", 8, "a.veryl…"},        // one-character stem
        {"abcdefghijklmnop", 8, "abcdefg…"},           // no dot
        {"stem.defghij", 8, "stem.de…"},               // extension as long as n
        {"longstem.defghij", 9, "longstem…"},          // budget of 0
        {"longstem.txt", 6, "longs…"},                 // budget of 1
        {".bashrc-with-long-name", 10, ".bashrc-w…"},  // empty stem
        {"archive.tar.gz", 10, "arc…tar.gz"},          // only the last dot counts
        {"отчёт-за-2019-год.pdf", 12, "отч…-год.pdf"},
        {"", 12, ""},
        {"abc.txt", 3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(truncate_keep_extension(c.text, c.max_chars), c.expected)
            << c.text << " " << c.max_chars;
    }
}

TEST(Truncate, UnchangedTextIsNotCopied) {
    const std::string name = "report.pdf";
    std::string buffer;
    EXPECT_EQ(truncate_with_ellipsis(name, 20, buffer).data(), name.data());
    EXPECT_EQ(truncate_keep_extension(name, 20, buffer).data(), name.data());
    EXPECT_TRUE(buffer.empty());

    // A cut text lives in the caller's buffer, which is reused by the next cut.
    EXPECT_EQ(truncate_keep_extension("holiday-photo-2019.jpeg", 12, buffer), "hol…019.jpeg");
    EXPECT_EQ(truncate_with_ellipsis("abcdefgh", 5, buffer), "abcd…");
    EXPECT_EQ(buffer, "abcd…");
}

TEST(CountCharsWithoutEllipsis, SkipsOnlyTheEllipsis) {
    EXPECT_EQ(count_chars_without_ellipsis("abc…"), 3u);
    EXPECT_EQ(count_chars_without_ellipsis(""), 0u);
    EXPECT_EQ(count_chars_without_ellipsis("…"), 0u);
    EXPECT_EQ(count_chars_without_ellipsis("При…вет"), 6u);
    EXPECT_EQ(count_chars_without_ellipsis("a...b"), 5u);
    // Another three-byte character sharing the ellipsis's first two bytes.
    EXPECT_EQ(count_chars_without_ellipsis("a\u2022b"), 3u);
}

}  // namespace
}  // namespace moss
