// The three console outputs of a finished scan: the framed summary, the JSON document and the list
// of the largest items. Each has a pure text form and a print form that writes it to stdout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tree/tree.h"
#include "util/result.h"

namespace moss {

// Whole milliseconds of a scan; 128 bits so that no duration can overflow it.
using ScanMillis = unsigned __int128;

// Decimal digits of a scan time.
std::string millis_text(ScanMillis millis);

// `piece` written `times` times: the rules that frame the outputs.
std::string repeated(std::string_view piece, std::size_t times);

// One direct child of the scanned folder in the JSON document.
struct CliJsonEntry {
    std::string name;
    std::uint64_t size = 0;
    std::string size_human;
    std::uint64_t disk_size = 0;
    std::string disk_size_human;
    bool is_dir = false;
    std::optional<std::uint64_t> file_count;  // folders only
    std::optional<std::uint64_t> dir_count;   // folders only
    std::optional<std::string> error;         // only for a node in the Error state
};

struct CliJsonOutput {
    std::string path;
    std::uint64_t total_size = 0;
    std::string total_size_human;
    std::uint64_t total_disk_size = 0;
    std::string total_disk_size_human;
    std::uint64_t file_count = 0;
    std::uint64_t dir_count = 0;
    std::uint64_t skipped_count = 0;
    ScanMillis scan_time_ms = 0;
    // Absent when the tree is empty or its root has no children list.
    std::optional<std::vector<CliJsonEntry>> children;
};

// One item picked for the top output. Entries compare by size alone.
struct TopEntry {
    std::uint64_t size = 0;
    std::uint64_t disk_size = 0;
    std::size_t index = 0;
    bool is_dir = false;
};

// `path` is the path exactly as passed to the run; it is shown in its lossy text form. The summary
// and the top list show control characters of names as U+FFFD; JSON escapes them.
std::string summary_text(const Tree& tree, std::uint64_t skipped_count,
                         const std::filesystem::path& path, ScanMillis scan_ms);

CliJsonOutput build_cli_json(const Tree& tree, std::uint64_t skipped_count,
                             const std::filesystem::path& path, ScanMillis scan_ms);
// The pretty-printed document with its final newline, or the serialiser's message.
Result<std::string, std::string> json_text(const CliJsonOutput& output);

// The `n` largest nodes by size, largest first; equal sizes in the order they were met.
std::vector<TopEntry> select_top(const Tree& tree, std::size_t n);
std::string top_text(const Tree& tree, std::size_t n);

// Each gives the system's error number when standard output did not take the text.
std::optional<int> print_summary(const Tree& tree, std::uint64_t skipped_count,
                                 const std::filesystem::path& path, ScanMillis scan_ms);
std::optional<int> print_json(const Tree& tree, std::uint64_t skipped_count,
                              const std::filesystem::path& path, ScanMillis scan_ms);
std::optional<int> print_top(const Tree& tree, std::size_t n);

}  // namespace moss
