/*
 * Checks Result, which holds either a value or an error: a function returns Unexpected for a
 * failure or a plain value for a success, and callers test the result as a bool.
 */
#include "util/result.h"

#include <gtest/gtest.h>

#include <string>

namespace moss {
namespace {

enum class ParseError { Empty, NotANumber };

// Only a one-character digit string succeeds, and an empty string is reported separately from
// other bad text.
Result<int, ParseError> parse_digit(const std::string& s) {
    if (s.empty()) return Unexpected(ParseError::Empty);
    if (s.size() != 1 || s[0] < '0' || s[0] > '9') return Unexpected(ParseError::NotANumber);
    return s[0] - '0';
}

TEST(Result, CarriesValueOrError) {
    auto ok = parse_digit("7");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, 7);
    auto empty = parse_digit("");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), ParseError::Empty);
    EXPECT_EQ(parse_digit("x").value_or(-1), -1);
}

TEST(Result, VoidResult) {
    // A default-built void Result counts as a success.
    Result<void, ParseError> fine;
    EXPECT_TRUE(fine.has_value());
    Result<void, ParseError> failed = Unexpected(ParseError::NotANumber);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), ParseError::NotANumber);
}

}  // namespace
}  // namespace moss
