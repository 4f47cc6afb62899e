/*
 * Turns the interface font files and the FontSet's refusals into lines for standard error. reasons
 * gives the single unread message when a file was not read whole, and otherwise every refusal
 * recorded for that weight. interface_font_notes puts the file name in front of each reason and
 * says what draws in its place.
 */
#include "gui/interface_font_notes.h"

#include <algorithm>

namespace moss {

namespace {

constexpr const char* kUnread =
    "it cannot be read, does not hold together, or its line is out of all proportion to its em";

// Why the face of that weight is not used; empty when it is.
std::vector<std::string> reasons(bool bold, bool read, const FontSet& fonts) {
    if (!read) {
        return {kUnread};
    }
    std::vector<std::string> found;
    for (const FontSet::Refusal& refusal : fonts.refused) {
        // Only refusals of the weight asked for; a weight with none gives an empty list and so no
        // note.
        if (refusal.bold == bold) {
            found.push_back(refusal.reason);
        }
    }
    return found;
}

}  // namespace

std::vector<std::string> interface_font_notes(const InterfaceFontFiles& files,
                                              const FontSet& fonts) {
    std::vector<std::string> notes;
    std::vector<std::string> regular_reasons;
    if (files.regular) {
        regular_reasons = reasons(false, files.regular_read, fonts);
        for (const std::string& reason : regular_reasons) {
            notes.push_back("Interface font " + *files.regular + " is not used: " + reason +
                            "; the built-in font draws the interface\n");
        }
    }
    if (files.bold) {
        for (const std::string& reason : reasons(true, files.bold_read, fonts)) {
            // Where no bold face is installed the regular file stands in, and its line says it.
            if (files.bold == files.regular &&
                std::find(regular_reasons.begin(), regular_reasons.end(), reason) !=
                    regular_reasons.end()) {
                continue;
            }
            notes.push_back("Bold interface font " + *files.bold + " is not used: " + reason +
                            "; bold text is drawn in the regular font\n");
        }
    }
    return notes;
}

}  // namespace moss
