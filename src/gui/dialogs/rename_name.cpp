/*
 * Checks the rules in a fixed order, so the first one that fails gives the message.
 */
#include "gui/dialogs/rename_name.h"

namespace moss {

std::optional<std::string_view> rename_name_problem(std::string_view name) {
    if (name.empty()) {
        return kRenameEmptyName;
    }
    if (name.find('/') != std::string_view::npos) {
        return kRenameSlashInName;
    }
    // The name is a string_view, so it can hold a NUL byte, which this check refuses.
    if (name == "." || name == ".." || name.find('\0') != std::string_view::npos) {
        return kRenameInvalidName;
    }
    return std::nullopt;
}

}  // namespace moss
