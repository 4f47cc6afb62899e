// The failures of the saved scan file and of the history, with the texts shown for them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace moss {

struct SavedScanError {
    enum class Kind : std::uint8_t {
        InvalidMagic,        // "Not a valid Mossgrange scan file"
        UnsupportedVersion,  // "Unsupported format version: {}"
        Encoding,            // "Serialization error: {}" with the encoder's or decoder's text
        Io,                  // "IO error: {}"
    };
    Kind kind;
    std::uint32_t version = 0;  // UnsupportedVersion only
    std::string message;        // Encoding and Io

    static SavedScanError invalid_magic() { return {Kind::InvalidMagic, 0, {}}; }
    static SavedScanError unsupported_version(std::uint32_t v) {
        return {Kind::UnsupportedVersion, v, {}};
    }
    static SavedScanError encoding(std::string text) {
        return {Kind::Encoding, 0, std::move(text)};
    }
    static SavedScanError io(std::string text) { return {Kind::Io, 0, std::move(text)}; }

    std::string display() const;
};

struct HistoryError {
    enum class Kind : std::uint8_t {
        NoDataDir,      // "Could not determine application data directory"
        Io,             // "IO error: {}"
        Json,           // "JSON error: {}"
        Serialization,  // "Serialization error: {}" with the saved scan error's own text
        NotFound,       // "History entry not found: {}" with the id
    };
    Kind kind;
    std::string message;  // Io and Json: the error text; NotFound: the id
    SavedScanError scan_error = SavedScanError::io({});  // Serialization only

    static HistoryError no_data_dir() { return {Kind::NoDataDir, {}}; }
    static HistoryError io(std::string text) { return {Kind::Io, std::move(text)}; }
    static HistoryError json(std::string text) { return {Kind::Json, std::move(text)}; }
    static HistoryError serialization(SavedScanError error) {
        return {Kind::Serialization, {}, std::move(error)};
    }
    static HistoryError not_found(std::string id) { return {Kind::NotFound, std::move(id)}; }

    std::string display() const;
};

// "<file>: <text>": a failure that concerns a file names it, so that the user knows where to look.
std::string about_file(const std::filesystem::path& file, std::string_view text);

}  // namespace moss
