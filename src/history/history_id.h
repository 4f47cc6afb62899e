// Ids of history entries, which name their saved scan files.
#pragma once

#include <string>
#include <string_view>

#include "util/result.h"

namespace moss {

// A random version-4 UUID in lower-case hyphenated form (36 characters); fails with the system's
// error text when no random bytes can be had.
Result<std::string, std::string> new_history_id();

// The index may be edited by hand: an id is used as a file name only when it is a plain one
// (not empty, not "." or "..", no "/" and no NUL).
bool is_plain_file_name(std::string_view id);

}  // namespace moss
