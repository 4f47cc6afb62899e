// The proportions text faces have: a face whose line or letters fall outside them draws the
// interface's texts as dashes, blots or letters far apart, so it does not draw the interface.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace moss {

// Measured on some 1,100 installed faces that draw every Latin letter and digit: lines of 0.62 to
// 2.25 ems (a math face's 3.09 aside), letters and digits advancing 0.09 to 1.33 ems.
inline constexpr double kLeastTextLineEms = 0.5;
inline constexpr double kMostTextLineEms = 2.5;
inline constexpr double kLeastLetterAdvanceEms = 0.05;
inline constexpr double kMostLetterAdvanceEms = 2.0;

struct LetterAdvance {
    char32_t code = 0;  // an ASCII letter or digit
    double ems = 0.0;
};

// Why text in a face with this line (ascent − descent) and these advances, all in ems, would not
// read; none when it would.
std::optional<std::string> out_of_text_proportions(double line_ems,
                                                   std::span<const LetterAdvance> advances);

}  // namespace moss
