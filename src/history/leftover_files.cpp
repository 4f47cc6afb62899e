/*
 * Finds files in the history folder by name alone and removes them through remove_unless_locked,
 * ignoring its result. The first kind is temporary files named "<target>.tmp-" plus six letters or
 * digits; the second is ".bin" files whose stem is no entry's id. Both walks list the folder once,
 * skip folders, and visit nothing when the folder cannot be opened.
 */
#include "history/leftover_files.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/fs_dir.h"

namespace moss {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kRandomPartSize = 6;

bool is_random_part(std::string_view part) {
    if (part.size() != kRandomPartSize) {
        return false;
    }
    for (const char c : part) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) {
            return false;
        }
    }
    return true;
}

// Calls `visit` with every name in the folder that is not a folder.
template <class Visit>
void for_each_file(const std::filesystem::path& folder_path, Visit&& visit) {
    auto folder = DirReader::open(folder_path.native());
    if (!folder) {
        return;
    }
    std::vector<char> buffer;
    std::string names;
    std::vector<RawEntry> entries;
    folder->read_all(buffer, names, entries);
    for (const RawEntry& entry : entries) {
        if (entry.type != EntryType::Directory) {
            visit(*folder, names.substr(entry.name_offset, entry.name_size));
        }
    }
}

}  // namespace

bool is_history_temporary_name(std::string_view name) {
    // The last mark is taken, so a target that itself holds ".tmp-" still parses:
    // "a.tmp-b.bin.tmp-x1Y2z3" splits into "a.tmp-b.bin" and "x1Y2z3".
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos ||
        !is_random_part(name.substr(mark + kTemporaryMark.size()))) {
        return false;
    }
    const std::string_view target = name.substr(0, mark);
    // The ".bin" must follow at least one byte: "abc.bin.tmp-a1B2c3" passes, ".bin.tmp-a1B2c3"
    // does not.
    return target == "index.json" || (target.size() > 4 && target.ends_with(".bin"));
}

void remove_leftover_temporary_files(const std::filesystem::path& history_dir,
                                     std::optional<WallTime> written_before) {
    for_each_file(history_dir, [&](DirReader& folder, const std::string& name) {
        if (!is_history_temporary_name(name)) {
            return;
        }
        // Without a cut-off every matching file is tried; with one, a file whose time cannot be
        // read, or that was written at or after the cut-off, stays.
        if (written_before) {
            auto meta = folder.stat_entry(name.c_str());
            if (!meta || meta->modified >= *written_before) {
                return;
            }
        }
        (void)remove_unless_locked(history_dir / name);
    });
}

void remove_unnamed_scan_files(const std::filesystem::path& history_dir,
                               const std::vector<HistoryEntry>& entries) {
    constexpr std::string_view kExtension = ".bin";
    for_each_file(history_dir, [&](DirReader&, const std::string& name) {
        // A bare ".bin" has no id and is skipped; temporary files end in their random part, not
        // ".bin", so this walk never touches them.
        if (name.size() <= kExtension.size() || !name.ends_with(kExtension)) {
            return;
        }
        const std::string_view id =
            std::string_view(name).substr(0, name.size() - kExtension.size());
        const bool named = std::any_of(entries.begin(), entries.end(),
                                       [id](const HistoryEntry& entry) { return entry.id == id; });
        if (!named) {
            (void)remove_unless_locked(history_dir / name);
        }
    });
}

}  // namespace moss
