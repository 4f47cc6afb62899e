// The scan history on disk and its list in memory: a folder holding "index.json" and one saved
// scan file per entry, named by the entry's id.
//
// Several instances of the program may share the folder. Every change of the list takes the lock
// file "index.lock" there, reads the index anew, changes that list and writes it back before
// letting go, so that no instance overwrites another's entries. Where the lock file cannot be used
// (see FileLock), changes go on without it. An index that cannot be read is never written over:
// every change fails while it stays so.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_error.h"
#include "history/history_index.h"
#include "history/saved_scan.h"
#include "platform/file_lock.h"
#include "platform/known_folders.h"
#include "tree/tree.h"
#include "util/result.h"

namespace moss {

class HistoryManager {
  public:
    // Opens the history in the per-user data folder, creating the folder when missing. An index
    // that cannot be read is a failure and is left untouched: the history stays off for the run.
    // The failure's text names the file or folder at fault.
    // Once open, temporary files of saves killed more than a day ago are removed.
    static Result<HistoryManager, HistoryError> open(const EnvLookup& env = process_env);
    // The same with the history folder given.
    static Result<HistoryManager, HistoryError> open_in(std::filesystem::path history_dir);

    // Longest wait for another instance's change of the index.
    static constexpr std::chrono::seconds kLockWait{5};
    // Waits this long instead (tests use a short wait).
    void set_lock_wait(std::chrono::milliseconds wait) { lock_wait_ = wait; }

    const std::filesystem::path& history_dir() const { return history_dir_; }
    const std::filesystem::path& index_path() const { return index_path_; }
    const std::vector<HistoryEntry>& entries() const { return index_.entries; }

    // Why the index could not be read when a change last looked at it; none once it reads again.
    const std::optional<HistoryError>& index_failure() const { return index_failure_; }

    // The saved scan file of an id; none when the id is not a plain file name.
    std::optional<std::filesystem::path> scan_path(std::string_view id) const;

    // The first entry whose id equals `id` byte for byte.
    const HistoryEntry* find_entry(std::string_view id) const;

    // Saves a finished scan and puts its entry first. The file is complete before the entry is
    // added; when the file or the index cannot be written, the index cannot be read, or the
    // lock is not had in time, nothing is added and no file is left behind.
    Result<void, HistoryError> add_scan(const std::filesystem::path& root_path, const Tree& tree,
                                        const std::vector<SkippedEntry>& skipped,
                                        const std::optional<FilesystemInfo>& fs_info,
                                        DriveType drive_type, double scan_duration);

    // Reads the saved scan of an entry id; an id that is not a plain file name is refused.
    Result<SavedScan, HistoryError> load_scan(std::string_view id) const;

    // Removes the entry, saves the index, then removes its file when there is one.
    Result<void, HistoryError> delete_entry(std::string_view id);

    // Removes every entry's file, every temporary file no save is writing and every saved scan
    // file that no entry names (failures ignored), empties the list and saves the index. The
    // first entry's file that stays behind is reported.
    Result<void, HistoryError> clear_all();

  private:
    HistoryManager(std::filesystem::path history_dir, HistoryIndex index)
        : history_dir_(std::move(history_dir)),
          index_path_(history_dir_ / "index.json"),
          index_(std::move(index)) {}

    // Takes the lock for a change of the list and reads the index anew into it. The caller
    // saves the index before dropping the lock.
    Result<FileLock, HistoryError> lock_index();
    // The list as the index file holds it now; an index there that cannot be read is a failure.
    Result<void, HistoryError> reload_index();

    std::filesystem::path history_dir_;
    std::filesystem::path index_path_;
    HistoryIndex index_;
    std::optional<HistoryError> index_failure_;
    std::chrono::milliseconds lock_wait_ = kLockWait;
};

}  // namespace moss
