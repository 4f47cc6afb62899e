/*
 * Checks a font face's line height and letter advances, both in ems, against fixed ranges. When a
 * value falls outside, it returns a readable reason naming that first value and its range; it
 * returns none when every value passes.
 */
#include "gui/text_proportions.h"

#include <cstdio>

namespace moss {

namespace {

std::string ems(double value) {
    char text[32];
    // "%.3g" keeps three significant digits, e.g. 3.0912 → "3.09", and 2.25 stays "2.25".
    std::snprintf(text, sizeof text, "%.3g", value);
    return text;
}

std::string range(double least, double most) {
    return ems(least) + " to " + ems(most) + " em";
}

}  // namespace

std::optional<std::string> out_of_text_proportions(double line_ems,
                                                   std::span<const LetterAdvance> advances) {
    // Written so that a NaN falls outside as well.
    if (!(line_ems >= kLeastTextLineEms && line_ems <= kMostTextLineEms)) {
        return "its line is " + ems(line_ems) + " em high, where text faces have " +
               range(kLeastTextLineEms, kMostTextLineEms);
    }
    // Only the first letter outside the range is reported.
    for (const LetterAdvance& letter : advances) {
        // Negated like the line check, so a NaN advance also fails.
        if (!(letter.ems >= kLeastLetterAdvanceEms && letter.ems <= kMostLetterAdvanceEms)) {
            // Codes outside ASCII show as '?', so the reason never carries a partial UTF-8 byte.
            const char shown = letter.code < 0x80 ? static_cast<char>(letter.code) : '?';
            return std::string("its \"") + shown + "\" advances " + ems(letter.ems) +
                   " em, where text faces' letters advance " +
                   range(kLeastLetterAdvanceEms, kMostLetterAdvanceEms);
        }
    }
    return std::nullopt;
}

}  // namespace moss
