#include "history/leftover_files.h"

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

}  // namespace

bool is_history_temporary_name(std::string_view name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos ||
        !is_random_part(name.substr(mark + kTemporaryMark.size()))) {
        return false;
    }
    const std::string_view target = name.substr(0, mark);
    return target == "index.json" || (target.size() > 4 && target.ends_with(".bin"));
}

void remove_leftover_temporary_files(const std::filesystem::path& history_dir,
                                     std::optional<WallTime> written_before) {
    auto folder = DirReader::open(history_dir.native());
    if (!folder) {
        return;
    }
    std::vector<char> buffer;
    std::string names;
    std::vector<RawEntry> entries;
    folder->read_all(buffer, names, entries);
    for (const RawEntry& entry : entries) {
        const std::string name = names.substr(entry.name_offset, entry.name_size);
        if (entry.type == EntryType::Directory || !is_history_temporary_name(name)) {
            continue;
        }
        if (written_before) {
            auto meta = folder->stat_entry(name.c_str());
            if (!meta || meta->modified >= *written_before) {
                continue;
            }
        }
        (void)remove_unless_locked(history_dir / name);
    }
}

}  // namespace moss
