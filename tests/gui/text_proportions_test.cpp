// The proportions a face must have to draw the interface's texts: lines and advances of real text
// faces pass, those that draw dashes, blots or letters far apart do not, and the reason names the
// measure that is out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gui/text_proportions.h"

namespace moss {
namespace {

TEST(TextProportions, RealFacesPassAndAbsurdOnesAreNamed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double line;
        std::vector<LetterAdvance> advances;
        const char* reason;  // null: the face reads
    };
    const Case cases[] = {
        {"DejaVu Sans", 1.164, {{U'i', 0.278}, {U'W', 0.989}}, nullptr},
        {"a thin display face", 1.2, {{U'I', 0.09}}, nullptr},
        {"bounds themselves", 0.5, {{U'i', 0.05}, {U'W', 2.0}}, nullptr},
        {"upper line bound", 2.5, {}, nullptr},
        {"line of eight ems",
         8.0,
         {{U'a', 0.5}},
         "its line is 8 em high, where text faces have 0.5 to 2.5 em"},
        {"line of a quarter em", 0.25, {}, "its line is 0.25 em high"},
        {"no line", nan, {}, "its line is nan em high"},
        {"letters 32 ems apart",
         1.164,
         {{U'0', 0.6}, {U'A', 32.0}},
         "its \"A\" advances 32 em, where text faces' letters advance 0.05 to 2 em"},
        {"letters on one spot", 1.164, {{U'a', 0.0}}, "its \"a\" advances 0 em"},
        {"a backwards letter", 1.164, {{U'z', -0.5}}, "its \"z\" advances -0.5 em"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> why = out_of_text_proportions(c.line, c.advances);
        if (c.reason == nullptr) {
            EXPECT_FALSE(why.has_value()) << *why;
        } else {
            ASSERT_TRUE(why.has_value());
            EXPECT_TRUE(why->starts_with(c.reason)) << *why;
        }
    }
}

}  // namespace
}  // namespace moss
