// What makes a new name unusable for a file or folder, with the line the rename dialog shows.
#pragma once

#include <optional>
#include <string_view>

namespace moss {

inline constexpr std::string_view kRenameEmptyName = "Имя не может быть пустым";
inline constexpr std::string_view kRenameInvalidName = "Недопустимое имя";
inline constexpr std::string_view kRenameSlashInName = "Имя не может содержать «/»";

// None for a name that can be given to a file; else the reason: empty; "." or ".." or a NUL
// byte; a "/" (which would move the file instead).
std::optional<std::string_view> rename_name_problem(std::string_view name);

}  // namespace moss
