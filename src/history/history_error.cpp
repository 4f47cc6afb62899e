/*
 * Builds the texts shown to the user for saved-scan and history failures, and prefixes a failure's
 * text with the file it concerns. A Serialization history error embeds the saved-scan error's
 * whole text.
 */
#include "history/history_error.h"

namespace moss {

std::string about_file(const std::filesystem::path& file, std::string_view text) {
    std::string named = file.string();
    named += ": ";
    named += text;
    return named;
}

std::string SavedScanError::display() const {
    switch (kind) {
        case Kind::InvalidMagic:
            return "Not a valid Mossgrange scan file";
        case Kind::UnsupportedVersion:
            return "Unsupported format version: " + std::to_string(version);
        case Kind::Encoding:
            return "Serialization error: " + message;
        case Kind::Io:
            return "IO error: " + message;
    }
    // Reached only for a kind outside the listed enumerators. There is no default label, so a
    // compiler can warn about an enumerator left unhandled.
    return {};
}

std::string HistoryError::display() const {
    switch (kind) {
        case Kind::NoDataDir:
            return "Could not determine application data directory";
        case Kind::Io:
            return "IO error: " + message;
        case Kind::Json:
            return "JSON error: " + message;
        case Kind::Serialization:
            // The result nests, for example "Serialization error: Unsupported format version: 3".
            return "Serialization error: " + scan_error.display();
        case Kind::NotFound:
            return "History entry not found: " + message;
    }
    return {};
}

}  // namespace moss
