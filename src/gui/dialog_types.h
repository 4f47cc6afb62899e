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

}  // namespace moss
