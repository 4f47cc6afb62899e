#include "platform/gui/logical_key.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace moss {
namespace {

bool ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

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
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (key_code - GLFW_KEY_1));
    }
    return Key::Other;
}

}  // namespace

Key logical_key(std::string_view layout_character, int key_code) {
    if (layout_character.size() == 1 && ascii_letter(layout_character[0])) {
        return letter_key(layout_character[0]);
    }
    // Dvorak's comma sits where US has W: it is no letter, and no shortcut.
    const bool letter_place = key_code >= GLFW_KEY_A && key_code <= GLFW_KEY_Z;
    if (letter_place && layout_character.size() == 1 &&
        static_cast<unsigned char>(layout_character[0]) < 0x80) {
        return Key::Other;
    }
    return key_at_place(key_code);
}

}  // namespace moss
