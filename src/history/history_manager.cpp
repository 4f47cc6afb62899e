#include "history/history_manager.h"

#include <algorithm>

#include "config/project_folders.h"
#include "history/history_id.h"
#include "history/leftover_files.h"
#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/file_ops.h"
#include "platform/wall_clock.h"

namespace moss {

Result<HistoryManager, HistoryError> HistoryManager::open(const EnvLookup& env) {
    auto folders = resolve_project_folders("mossgrange", "Mossgrange", env);
    if (!folders) {
        return Unexpected(HistoryError::no_data_dir());
    }
    return open_in(folders->data_dir / "history");
}

Result<HistoryManager, HistoryError> HistoryManager::open_in(std::filesystem::path history_dir) {
    if (auto created = create_folders(history_dir); !created) {
        return Unexpected(HistoryError::io(created.error()));
    }
    const std::filesystem::path index_path = history_dir / "index.json";
    HistoryIndex index;
    if (has_readable_metadata(index_path)) {
        auto read = HistoryIndex::read(index_path);
        if (!read) {
            return Unexpected(read.error());
        }
        index = std::move(*read);
    }
    HistoryManager history(std::move(history_dir), std::move(index));
    // A day is far longer than any save takes, so only what a killed save left goes.
    remove_leftover_temporary_files(history.history_dir_,
                                    wall_clock_now() - std::chrono::hours(24));
    return history;
}

void HistoryManager::reload_index() {
    auto read = HistoryIndex::read(index_path_);
    if (read) {
        index_ = std::move(*read);
    } else if (!has_readable_metadata(index_path_)) {
        index_.entries.clear();
    }
    // An index that cannot be read now keeps the copy in memory, which the save then writes.
    std::vector<HistoryEntry> missing;
    for (const HistoryEntry& entry : unsaved_) {
        if (find_entry(entry.id) == nullptr) {
            missing.push_back(entry);
        }
    }
    index_.entries.insert(index_.entries.begin(), missing.begin(), missing.end());
}

template <class Change>
Result<void, HistoryError> HistoryManager::change_index(Change&& change) {
    auto lock = FileLock::acquire(history_dir_ / "index.lock", kLockWait);
    if (!lock) {
        return Unexpected(HistoryError::io(lock.error()));
    }
    reload_index();
    if (auto changed = change(index_); !changed) {
        return changed;
    }
    auto saved = index_.save(index_path_);
    if (saved) {
        unsaved_.clear();
    }
    return saved;
}

std::optional<std::filesystem::path> HistoryManager::scan_path(std::string_view id) const {
    if (!is_plain_file_name(id)) {
        return std::nullopt;
    }
    return history_dir_ / (std::string(id) + ".bin");
}

const HistoryEntry* HistoryManager::find_entry(std::string_view id) const {
    auto found = std::find_if(index_.entries.begin(), index_.entries.end(),
                              [id](const HistoryEntry& entry) { return entry.id == id; });
    return found == index_.entries.end() ? nullptr : &*found;
}

Result<void, HistoryError> HistoryManager::add_scan(const std::filesystem::path& root_path,
                                                    const Tree& tree,
                                                    const std::vector<SkippedEntry>& skipped,
                                                    const std::optional<FilesystemInfo>& fs_info,
                                                    DriveType drive_type, double scan_duration) {
    const WallTime scan_time = wall_clock_now();
    auto id = new_history_id();
    if (!id) {
        return Unexpected(HistoryError::io(id.error()));
    }
    auto path = scan_path(*id);
    auto file = AtomicFile::create(*path);
    if (!file) {
        return Unexpected(HistoryError::io(file.error()));
    }
    OutputBuffer out(
        [&file](const char* data, std::size_t size) { return file->write(data, size); });
    const SavedScanView scan{root_path,
                             scan_time,
                             tree.total_size(),
                             tree.total_disk_size(),
                             tree.total_files(),
                             tree.total_dirs(),
                             drive_type,
                             tree,
                             scan_duration,
                             skipped,
                             fs_info};
    if (auto written = write_saved_scan(out, scan); !written) {
        if (written.error().kind == SavedScanError::Kind::Io) {
            return Unexpected(HistoryError::io(written.error().message));
        }
        return Unexpected(HistoryError::serialization(written.error()));
    }
    if (auto committed = file->commit(); !committed) {
        return Unexpected(HistoryError::io(committed.error()));
    }
    HistoryEntry entry{
        *id,        root_path, scan_time, tree.total_size(), tree.total_files(), tree.total_dirs(),
        drive_type, fs_info};
    // Reloading puts the unsaved entries first, the new one at the front.
    unsaved_.insert(unsaved_.begin(), entry);
    auto saved = change_index([](HistoryIndex&) { return Result<void, HistoryError>{}; });
    if (!saved && find_entry(entry.id) == nullptr) {
        index_.entries.insert(index_.entries.begin(), std::move(entry));
    }
    return saved;
}

Result<SavedScan, HistoryError> HistoryManager::load_scan(std::string_view id) const {
    auto path = scan_path(id);
    if (!path) {
        return Unexpected(
            HistoryError::io("history entry id is not a plain file name: " + std::string(id)));
    }
    return read_saved_scan(*path);
}

Result<void, HistoryError> HistoryManager::delete_entry(std::string_view id_view) {
    // The caller's text may live in the entry that is about to go.
    const std::string id(id_view);
    const auto has_id = [&id](const HistoryEntry& entry) { return entry.id == id; };
    auto changed = change_index([&](HistoryIndex& index) -> Result<void, HistoryError> {
        auto found = std::find_if(index.entries.begin(), index.entries.end(), has_id);
        if (found == index.entries.end()) {
            return Unexpected(HistoryError::not_found(id));
        }
        index.entries.erase(found);
        std::erase_if(unsaved_, has_id);
        return {};
    });
    if (!changed) {
        return changed;
    }
    // An id that is no plain file name names no file of ours. Only a file that is really gone
    // counts as deleted: a failed look at it (say, no access) must not hide a failed removal.
    auto path = scan_path(id);
    if (path) {
        if (auto removed = remove_file_unless_gone(*path); !removed) {
            return Unexpected(HistoryError::io(removed.error()));
        }
    }
    return {};
}

Result<void, HistoryError> HistoryManager::clear_all() {
    // Every file is tried and the list is emptied all the same, but the first file that stays
    // behind is reported, so that the user is not told the history is gone when it is not.
    std::optional<HistoryError> first_failure;
    auto changed = change_index([&](HistoryIndex& index) -> Result<void, HistoryError> {
        for (const HistoryEntry& entry : index.entries) {
            auto path = scan_path(entry.id);
            if (!path) {
                continue;
            }
            if (auto removed = remove_file_unless_gone(*path); !removed && !first_failure) {
                first_failure = HistoryError::io(removed.error());
            }
        }
        index.entries.clear();
        unsaved_.clear();
        remove_leftover_temporary_files(history_dir_, std::nullopt);
        return {};
    });
    if (!changed) {
        return changed;
    }
    if (first_failure) {
        return Unexpected(std::move(*first_failure));
    }
    return {};
}

}  // namespace moss
