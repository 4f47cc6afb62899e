// Which shortcut key a physical key is on the user's keyboard layout. Pure: the shell passes the
// layout's character for the key (empty when the layout gives none) and the window system's key
// code, which names the key by its place on a US keyboard.
#pragma once

#include <string_view>

#include "gui/frame.h"

namespace moss {

// A layout that puts an ASCII letter on the key decides by that letter alone, so that AZERTY's Z
// is Z wherever it sits. Any other character (digits, brackets, AZERTY's unshifted number row,
// letters outside ASCII such as Cyrillic) leaves the choice to the key's place, so that Ctrl+1
// and Ctrl+T still work there; ASCII punctuation on a letter's place is no letter at all.
Key logical_key(std::string_view layout_character, int key_code);

}  // namespace moss
