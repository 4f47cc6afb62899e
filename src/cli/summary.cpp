/*
 * Builds the framed summary of a scan: a rule of 59 double lines, one labelled line per total, a
 * skipped line only when something was skipped, the scan time, and the rule again. print_summary
 * writes it in one piece.
 */
#include <string>

#include "cli/console.h"
#include "cli/outputs.h"
#include "util/format.h"
#include "util/utf8.h"

namespace moss {

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    // The reserve counts bytes, so a multibyte piece reserves its byte length times `times`.
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Digits come out lowest first, and each is inserted at the front; the do-while gives "0" for
// zero. Example: 1203 yields 3, 0, 2, 1 and reads "1203". std::to_string has no overload for the
// 128-bit type.
std::string millis_text(ScanMillis millis) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(millis % 10)));
        millis /= 10;
    } while (millis != 0);
    return digits;
}

std::string summary_text(const Tree& tree, std::uint64_t skipped_count,
                         const std::filesystem::path& path, ScanMillis scan_ms) {
    const std::string rule = repeated("\u2550", 59) + "\n";
    std::string out = rule;
    out += "  Path:        " + without_controls(lossy_utf8(path.native())) + "\n";
    out += "  Total size:  " + format_size(tree.total_size()) + "\n";
    out += "  Disk size:   " + format_size(tree.total_disk_size()) + "\n";
    out += "  Files:       " + std::to_string(tree.total_files()) + "\n";
    out += "  Directories: " + std::to_string(tree.total_dirs()) + "\n";
    if (skipped_count != 0) {
        out += "  Skipped:     " + std::to_string(skipped_count) + " (mount points)\n";
    }
    out += "  Scan time:   " + millis_text(scan_ms) + "ms\n";
    out += rule;
    return out;
}

std::optional<int> print_summary(const Tree& tree, std::uint64_t skipped_count,
                                 const std::filesystem::path& path, ScanMillis scan_ms) {
    return print_out(summary_text(tree, skipped_count, path, scan_ms));
}

}  // namespace moss
