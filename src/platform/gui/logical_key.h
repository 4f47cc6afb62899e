// Which shortcut key a physical key is on the user's keyboard layout. Pure: the shell passes the
// layout's character for the key (empty when the layout gives none) and the window system's key
// code, which names the key by its place on a US keyboard.
#pragma once

#include <string_view>
#include <unordered_map>

#include "gui/frame.h"

namespace moss {

// A layout that puts an ASCII letter on the key decides by that letter alone, so that AZERTY's Z
// is Z wherever it sits. Any other character (digits, brackets, AZERTY's unshifted number row,
// letters outside ASCII such as Cyrillic) leaves the choice to the key's place, so that Ctrl+1
// and Ctrl+T still work there; ASCII punctuation on a letter's place is no letter at all.
Key logical_key(std::string_view layout_character, int key_code);

// The key code the toolkit is told of, by the same rule: a key with an ASCII letter on the layout
// is that letter's key, so that the text fields' Ctrl+A, C, V, X, Y and Z are the keys that carry
// those letters (AZERTY's A, Dvorak's C); ASCII punctuation on a letter's place is no letter key
// (-1, which the toolkit ignores); any other key keeps its place (Cyrillic layouts too).
int toolkit_key_code(std::string_view layout_character, int key_code);

// The toolkit code each held key was pressed as, by its scan code: its repeats and its release
// keep that code even when the layout changes while it is held (a group switch, a key remapped
// meanwhile), so that no key stays down in the toolkit.
class HeldKeyCodes {
  public:
    // `code` is what the layout makes of the key now; each returns the code to send.
    int press(int scancode, int code);
    int repeat(int scancode, int code) const;
    int release(int scancode, int code);

  private:
    std::unordered_map<int, int> codes_;
};

}  // namespace moss
