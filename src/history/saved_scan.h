// The saved scan file: one finished scan stored whole, so that it can be reopened without scanning.
// Little-endian, no padding: the magic "MGRN", format version 3, then the fields of `SavedScan`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scanner/filesystem_info.h"
#include "history/history_error.h"
#include "history/output_buffer.h"
#include "scanner/scan_types.h"
#include "tree/tree.h"
#include "util/result.h"

namespace moss {

inline constexpr char kSavedScanMagic[4] = {'M', 'G', 'R', 'N'};
inline constexpr std::uint32_t kSavedScanVersion = 3;

struct SavedScan {
    std::filesystem::path root_path;
    WallTime scan_time;
    std::uint64_t total_size = 0;
    std::uint64_t total_disk_size = 0;
    std::uint64_t file_count = 0;
    std::uint64_t dir_count = 0;
    std::optional<DriveType> drive_type;
    Tree tree;
    double scan_duration = 0.0;  // seconds
    std::vector<SkippedEntry> skipped;
    std::optional<FilesystemInfo> fs_info;
};

// The same fields by reference, so that a tab's tree is written without being copied.
struct SavedScanView {
    const std::filesystem::path& root_path;
    WallTime scan_time;
    std::uint64_t total_size;
    std::uint64_t total_disk_size;
    std::uint64_t file_count;
    std::uint64_t dir_count;
    std::optional<DriveType> drive_type;
    const Tree& tree;
    double scan_duration;
    const std::vector<SkippedEntry>& skipped;
    const std::optional<FilesystemInfo>& fs_info;
};

SavedScanView view_of(const SavedScan& scan);

// Writes the file through `out` and flushes it. Encoding failures (a root path that is not UTF-8,
// a scan time before 1970, a failed write of a full buffer) are `Encoding`; a failed final flush
// is `Io`. A node modified before 1970 is written with no modified time.
Result<void, SavedScanError> write_saved_scan(OutputBuffer& out, const SavedScanView& scan);
Result<void, SavedScanError> write_saved_scan(OutputBuffer& out, const SavedScan& scan);

// Reads a saved scan file. Besides the encoding, the tree's links are checked: indexes inside the
// node list, parents and children that agree, no cycle.
Result<SavedScan, HistoryError> read_saved_scan(const std::filesystem::path& file);

// The same from bytes in memory.
Result<SavedScan, SavedScanError> decode_saved_scan(std::string_view bytes);

}  // namespace moss
