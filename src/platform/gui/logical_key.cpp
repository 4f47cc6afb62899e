/*
 * Maps a key's layout character and US-place code to a shortcut Key and a toolkit key code, both
 * by one rule: an ASCII letter decides, other ASCII on a letter's place is no key, anything else
 * keeps the place. HeldKeyCodes then keeps each held key's press code for its repeats and release.
 */
#include "platform/gui/logical_key.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace moss {
namespace {

bool ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One byte only: a UTF-8 letter such as Cyrillic is longer and falls through to the place.
bool is_layout_letter(std::string_view layout_character) {
    return layout_character.size() == 1 && ascii_letter(layout_character[0]);
}

// Dvorak's comma sits where US has W: it is no letter.
bool punctuation_on_letter_place(std::string_view layout_character, int key_code) {
    // Any ASCII character that is not a letter counts here, digits included.
    const bool letter_place = key_code >= GLFW_KEY_A && key_code <= GLFW_KEY_Z;
    return letter_place && layout_character.size() == 1 &&
           static_cast<unsigned char>(layout_character[0]) < 0x80;
}

// Only T, W, H and R are shortcut letters; every other letter is Other.
Key letter_key(char c) {
    switch (c) {
        case 't':
        case 'T':
            return Key::T;
        case 'w':
        case 'W':
            return Key::W;
        case 'h':
        case 'H':
            return Key::H;
        case 'r':
        case 'R':
            return Key::R;
        default:
            return Key::Other;
    }
}

Key key_at_place(int key_code) {
    switch (key_code) {
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_BACKSPACE:
            return Key::Backspace;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        case GLFW_KEY_T:
            return Key::T;
        case GLFW_KEY_W:
            return Key::W;
        case GLFW_KEY_H:
            return Key::H;
        case GLFW_KEY_R:
            return Key::R;
        case GLFW_KEY_LEFT_BRACKET:
            return Key::LeftBracket;
        case GLFW_KEY_RIGHT_BRACKET:
            return Key::RightBracket;
        default:
            break;
    }
    if (key_code >= GLFW_KEY_1 && key_code <= GLFW_KEY_9) {
        // Relies on Digit1 to Digit9 following each other in Key, for example GLFW_KEY_4 gives
        // Digit1 plus 3.
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (key_code - GLFW_KEY_1));
    }
    return Key::Other;
}

}  // namespace

Key logical_key(std::string_view layout_character, int key_code) {
    if (is_layout_letter(layout_character)) {
        return letter_key(layout_character[0]);
    }
    if (punctuation_on_letter_place(layout_character, key_code)) {
        return Key::Other;
    }
    return key_at_place(key_code);
}

int toolkit_key_code(std::string_view layout_character, int key_code) {
    if (is_layout_letter(layout_character)) {
        // Setting bit 0x20 lowers an ASCII letter, so 'Q' becomes 'q' and the code GLFW_KEY_A +
        // 16, GLFW_KEY_Q.
        const char lower = static_cast<char>(layout_character[0] | 0x20);
        return GLFW_KEY_A + (lower - 'a');
    }
    if (punctuation_on_letter_place(layout_character, key_code)) {
        return -1;
    }
    return key_code;
}

int HeldKeyCodes::press(int scancode, int code) {
    // A second press of the same scan code overwrites the code it was held as.
    codes_[scancode] = code;
    return code;
}

int HeldKeyCodes::repeat(int scancode, int code) const {
    const auto held = codes_.find(scancode);
    // A repeat with no press seen falls back to what the layout gives now.
    return held != codes_.end() ? held->second : code;
}

int HeldKeyCodes::release(int scancode, int code) {
    const auto held = codes_.find(scancode);
    if (held == codes_.end()) {
        return code;
    }
    const int pressed_as = held->second;
    // Forgetting the key here lets its next press take the layout's code afresh.
    codes_.erase(held);
    return pressed_as;
}

}  // namespace moss
