// The outcome of one frame of a dialog, and the look of a confirmation's confirm button.
#pragma once

#include <cstdint>

namespace moss {

enum class DialogResult : std::uint8_t {
    Undecided = 0,  // shown again next frame
    Confirmed = 1,
    Cancelled = 2,
};

enum class ConfirmStyle : std::uint8_t {
    Accent,  // white on #06B6D4
    Danger,  // white on #F43F5E
};

// The text field the rename dialog edits. Each tab's is its own, as its name is; and each time
// the dialog opens, its field starts afresh with the whole name selected, keeping no caret,
// selection or undo of an earlier rename.
struct RenameField {
    std::uint64_t owner = 0;  // the tab's serial
    bool opening = true;      // the first frame of this opening of the dialog
};

}  // namespace moss
