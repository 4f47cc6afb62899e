// Temporary files that killed saves leave in the history folder: a saved scan or an index that
// was being written when the program died stays behind as "<name>.tmp-XXXXXX", as large as what
// had been written, with no entry naming it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "scanner/scan_types.h"

namespace moss {

// "<id>.bin.tmp-XXXXXX" or "index.json.tmp-XXXXXX", XXXXXX being six letters or digits.
bool is_history_temporary_name(std::string_view name);

// Removes the history folder's temporary files that no running save holds, only those last
// written before `written_before` when it is given. Failures are ignored: the file stays.
void remove_leftover_temporary_files(const std::filesystem::path& history_dir,
                                     std::optional<WallTime> written_before);

}  // namespace moss
