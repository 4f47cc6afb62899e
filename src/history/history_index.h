// The history index, "index.json": the summary of every saved scan, newest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_error.h"
#include "scanner/filesystem_info.h"
#include "scanner/scan_types.h"
#include "util/result.h"

namespace moss {

// An index larger than this is taken as damaged. About 550 bytes per entry leave room for some
// 480,000 saved scans, far beyond any real history, while a damaged or hostile file still cannot
// make the start-up read several gigabytes (reading takes about eight times the file's size).
inline constexpr std::size_t INDEX_MAX_BYTES = std::size_t{256} << 20;

struct HistoryEntry {
    std::string id;  // names the saved scan file; any text when read from a file
    std::filesystem::path root_path;
    WallTime scan_time;
    std::uint64_t total_size = 0;
    std::uint64_t file_count = 0;
    std::uint64_t dir_count = 0;
    std::optional<DriveType> drive_type;
    std::optional<FilesystemInfo> fs_info;

    bool operator==(const HistoryEntry&) const = default;
};

struct HistoryIndex {
    std::vector<HistoryEntry> entries;  // newest first

    // Replaces the index file whole: `Io` for file failures, `Json` for a value that cannot be
    // written (a root path that is not UTF-8, a scan time before 1970). The text of a failed
    // write starts with the file's path.
    Result<void, HistoryError> save(const std::filesystem::path& index_path) const;

    // Reads an index file: `Io` when it cannot be read, `Json` when it breaks the reading rules.
    static Result<HistoryIndex, HistoryError> read(const std::filesystem::path& index_path);

    bool operator==(const HistoryIndex&) const = default;
};

// The file's text: pretty-printed with two spaces, every key present, no trailing newline.
Result<std::string, std::string> history_index_to_json(const HistoryIndex& index);

// An index from a file's text under the reading rules; the error is the reason.
Result<HistoryIndex, std::string> parse_history_index(std::string_view text);

}  // namespace moss
