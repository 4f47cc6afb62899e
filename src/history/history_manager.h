// The scan history on disk and its list in memory: a folder holding "index.json" and one saved
// scan file per entry, named by the entry's id.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_error.h"
#include "history/history_index.h"
#include "history/saved_scan.h"
#include "platform/known_folders.h"
#include "tree/tree.h"
#include "util/result.h"

namespace moss {

class HistoryManager {
  public:
    // Opens the history in the per-user data folder, creating the folder when missing. An index
    // that cannot be read is a failure and is left untouched: the history stays off for the run.
    static Result<HistoryManager, HistoryError> open(const EnvLookup& env = process_env);
    // The same with the history folder given.
    static Result<HistoryManager, HistoryError> open_in(std::filesystem::path history_dir);

    const std::filesystem::path& history_dir() const { return history_dir_; }
    const std::filesystem::path& index_path() const { return index_path_; }
    const std::vector<HistoryEntry>& entries() const { return index_.entries; }

    // The saved scan file of an id; none when the id is not a plain file name.
    std::optional<std::filesystem::path> scan_path(std::string_view id) const;

    // The first entry whose id equals `id` byte for byte.
    const HistoryEntry* find_entry(std::string_view id) const;

    // Saves a finished scan and puts its entry first. The file is complete before the entry is
    // added; when it cannot be written, nothing is added and no file is left behind.
    Result<void, HistoryError> add_scan(const std::filesystem::path& root_path, const Tree& tree,
                                        const std::vector<SkippedEntry>& skipped,
                                        const std::optional<FilesystemInfo>& fs_info,
                                        DriveType drive_type, double scan_duration);

    // Reads the saved scan of an entry id; an id that is not a plain file name is refused.
    Result<SavedScan, HistoryError> load_scan(std::string_view id) const;

    // Removes the entry, saves the index, then removes its file when there is one.
    Result<void, HistoryError> delete_entry(std::string_view id);

    // Removes every entry's file (failures ignored), empties the list and saves the index.
    Result<void, HistoryError> clear_all();

  private:
    HistoryManager(std::filesystem::path history_dir, HistoryIndex index)
        : history_dir_(std::move(history_dir)),
          index_path_(history_dir_ / "index.json"),
          index_(std::move(index)) {}

    std::filesystem::path history_dir_;
    std::filesystem::path index_path_;
    HistoryIndex index_;
};

}  // namespace moss
