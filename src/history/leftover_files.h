// Files in the history folder that no entry names: the temporary files that killed saves leave
// (a saved scan or an index that was being written when the program died stays behind as
// "<name>.tmp-XXXXXX", as large as what had been written), and saved scan files whose entry never
// reached the index.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "history/history_index.h"
#include "scanner/scan_types.h"

namespace moss {

// "<id>.bin.tmp-XXXXXX" or "index.json.tmp-XXXXXX", XXXXXX being six letters or digits.
bool is_history_temporary_name(std::string_view name);

// Removes the history folder's temporary files that no running save holds, only those last
// written before `written_before` when it is given. Failures are ignored: the file stays.
void remove_leftover_temporary_files(const std::filesystem::path& history_dir,
                                     std::optional<WallTime> written_before);

// Removes the saved scan files ("<name>.bin") that none of `entries` names and no process holds.
// Only safe while the index lock is held. Failures are ignored: the file stays.
void remove_unnamed_scan_files(const std::filesystem::path& history_dir,
                               const std::vector<HistoryEntry>& entries);

}  // namespace moss
