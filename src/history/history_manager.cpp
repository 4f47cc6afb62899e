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
namespace {

// The index on disk, none when there is no file. Only a name that does not exist means no index:
// anything else that cannot be looked at may hold the user's entries. A failure names the file.
Result<std::optional<HistoryIndex>, HistoryError> read_index_if_any(
    const std::filesystem::path& index_path) {
    auto exists = path_exists(index_path);
    if (!exists) {
        return Unexpected(HistoryError::io(about_file(index_path, exists.error())));
    }
    if (!*exists) {
        return std::optional<HistoryIndex>();
    }
    auto read = HistoryIndex::read(index_path);
    if (!read) {
        HistoryError error = read.error();
        error.message = about_file(index_path, error.message);
        return Unexpected(std::move(error));
    }
    return std::optional<HistoryIndex>(std::move(*read));
}

}  // namespace

Result<HistoryManager, HistoryError> HistoryManager::open(const EnvLookup& env) {
    auto folders = resolve_project_folders("mossgrange", "Mossgrange", env);
    if (!folders) {
        return Unexpected(HistoryError::no_data_dir());
    }
    return open_in(folders->data_dir / "history");
}

Result<HistoryManager, HistoryError> HistoryManager::open_in(std::filesystem::path history_dir) {
    // The user who is told of the failure must know which file or folder to repair.
    if (auto created = create_folders(history_dir); !created) {
        return Unexpected(HistoryError::io(about_file(history_dir, created.error())));
    }
    auto read = read_index_if_any(history_dir / "index.json");
    if (!read) {
        return Unexpected(read.error());
    }
    HistoryManager history(std::move(history_dir), std::move(*read).value_or(HistoryIndex{}));
    // A day is far longer than any save takes, so only what a killed save left goes.
    remove_leftover_temporary_files(history.history_dir_,
                                    wall_clock_now() - std::chrono::hours(24));
    return history;
}

Result<void, HistoryError> HistoryManager::reload_index() {
    // An index that cannot be read is refused rather than written over: the entries it holds
    // are the user's to recover.
    auto read = read_index_if_any(index_path_);
    if (!read) {
        index_failure_ = read.error();
        return Unexpected(read.error());
    }
    index_failure_.reset();
    index_ = std::move(*read).value_or(HistoryIndex{});
    return {};
}

Result<FileLock, HistoryError> HistoryManager::lock_index() {
    auto lock = FileLock::acquire(history_dir_ / "index.lock", lock_wait_);
    if (!lock) {
        return Unexpected(HistoryError::io(lock.error()));
    }
    if (auto reloaded = reload_index(); !reloaded) {
        return Unexpected(reloaded.error());
    }
    return std::move(*lock);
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
        return Unexpected(HistoryError::io(about_file(*path, file.error())));
    }
    bool file_failed = false;
    OutputBuffer out([&file, &file_failed](const char* data, std::size_t size) {
        auto wrote = file->write(data, size);
        file_failed = file_failed || !wrote;
        return wrote;
    });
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
            return Unexpected(HistoryError::io(about_file(*path, written.error().message)));
        }
        SavedScanError error = written.error();
        // A write that failed while encoding is the file's fault, not the scan's.
        if (file_failed) {
            error.message = about_file(*path, error.message);
        }
        return Unexpected(HistoryError::serialization(std::move(error)));
    }
    // The long flush goes before the lock, which other instances may be waiting for.
    if (auto synced = file->sync(); !synced) {
        return Unexpected(HistoryError::io(about_file(*path, synced.error())));
    }
    // The file gets its name only under the lock and loses it again there when the index cannot
    // record it: a clearing elsewhere, which holds the lock, may then take any saved scan file
    // that no entry names for one that nobody will.
    auto lock = lock_index();
    if (!lock) {
        return Unexpected(lock.error());
    }
    if (auto committed = file->commit(); !committed) {
        return Unexpected(HistoryError::io(about_file(*path, committed.error())));
    }
    index_.entries.insert(index_.entries.begin(),
                          HistoryEntry{*id, root_path, scan_time, tree.total_size(),
                                       tree.total_files(), tree.total_dirs(), drive_type, fs_info});
    if (auto saved = index_.save(index_path_); !saved) {
        index_.entries.erase(index_.entries.begin());
        (void)remove_file_unless_gone(*path);
        return saved;
    }
    return {};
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
    auto lock = lock_index();
    if (!lock) {
        return Unexpected(lock.error());
    }
    auto found = std::find_if(index_.entries.begin(), index_.entries.end(),
                              [&id](const HistoryEntry& entry) { return entry.id == id; });
    if (found == index_.entries.end()) {
        return Unexpected(HistoryError::not_found(id));
    }
    index_.entries.erase(found);
    if (auto saved = index_.save(index_path_); !saved) {
        return saved;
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
    auto lock = lock_index();
    if (!lock) {
        return Unexpected(lock.error());
    }
    // Every file is tried and the list is emptied all the same, but the first file that stays
    // behind is reported, so that the user is not told the history is gone when it is not.
    std::optional<HistoryError> first_failure;
    for (const HistoryEntry& entry : index_.entries) {
        auto path = scan_path(entry.id);
        if (!path) {
            continue;
        }
        if (auto removed = remove_file_unless_gone(*path); !removed && !first_failure) {
            first_failure = HistoryError::io(removed.error());
        }
    }
    index_.entries.clear();
    remove_leftover_temporary_files(history_dir_, std::nullopt);
    // Without the lock, a file no entry names may be one that another instance is about to
    // record.
    if (lock->held()) {
        remove_unnamed_scan_files(history_dir_, index_.entries);
    }
    if (auto saved = index_.save(index_path_); !saved) {
        return saved;
    }
    if (first_failure) {
        return Unexpected(std::move(*first_failure));
    }
    return {};
}

}  // namespace moss
