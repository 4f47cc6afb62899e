/*
 * Lists the mounts this process sees by reading /proc/self/mountinfo whole and passing the text to
 * parse_mountinfo. That function walks the text line by line, splits each line on spaces, finds
 * the lone "-" that ends the optional fields, and keeps the mount point and filesystem type, both
 * passed through unescape_mount_field. canonical_path resolves a path on its own through realpath.
 */
#include "platform/fs_mounts.h"

#include <limits.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace moss {

namespace {

bool is_octal(char c) {
    return c >= '0' && c <= '7';
}

// Runs of spaces collapse, so no field is ever empty; other whitespace stays inside a field.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ') {
            ++pos;
        }
        if (pos > start) {
            fields.push_back(line.substr(start, pos - start));
        }
    }
    return fields;
}

}  // namespace

std::string unescape_mount_field(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Only a backslash followed by three octal digits is decoded. For example "\040" gives
        // 0*64+4*8+0 = 32, a space, and i then skips the digits; a shorter or non-octal run is
        // copied unchanged.
        if (field[i] == '\\' && i + 3 < field.size() && is_octal(field[i + 1]) &&
            is_octal(field[i + 2]) && is_octal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out.push_back(static_cast<char>(value));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

std::vector<MountEntry> parse_mountinfo(std::string_view text) {
    // id parent major:minor root mount-point options [optional...] - fstype source super-options
    std::vector<MountEntry> mounts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const auto fields = split_fields(text.substr(start, end - start));
        start = end + 1;
        if (fields.size() < 7) {
            continue;
        }
        // Fields 0 to 5 are fixed, so the search for the separator starts at 6; a line with no
        // "-", or with nothing after it, is dropped.
        std::size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-") {
            ++dash;
        }
        if (dash + 1 >= fields.size()) {
            continue;
        }
        mounts.push_back({unescape_mount_field(fields[4]), unescape_mount_field(fields[dash + 1])});
    }
    return mounts;
}

std::vector<MountEntry> read_mount_table() {
    std::ifstream in("/proc/self/mountinfo", std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_mountinfo(text.str());
}

std::optional<std::string> canonical_path(const std::string& path) {
    // With a null buffer, realpath allocates its result with malloc, which the unique_ptr frees.
    std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
    if (!resolved) {
        return std::nullopt;
    }
    return std::string(resolved.get());
}

}  // namespace moss
