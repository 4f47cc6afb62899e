// Shortcut keys on other keyboard layouts: the layout's character for a key and the key's place
// (the window system's key code, named after a US keyboard) give the shortcut key. The pairs are
// the ones the window system reports under each X layout.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/gui/logical_key.h"

namespace moss {
namespace {

struct Case {
    const char* layout;
    std::string character;  // empty: the layout gives none
    int key_code;
    Key expected;
};

TEST(LogicalKey, LayoutLettersDecideElseThePlaceDoes) {
    const Case cases[] = {
        {"us", "t", GLFW_KEY_T, Key::T},
        {"us", "w", GLFW_KEY_W, Key::W},
        {"us", "h", GLFW_KEY_H, Key::H},
        {"us", "r", GLFW_KEY_R, Key::R},
        {"us", "q", GLFW_KEY_Q, Key::Other},
        {"us", "1", GLFW_KEY_1, Key::Digit1},
        {"us", "9", GLFW_KEY_9, Key::Digit9},
        {"us", "[", GLFW_KEY_LEFT_BRACKET, Key::LeftBracket},
        {"us", "]", GLFW_KEY_RIGHT_BRACKET, Key::RightBracket},
        {"us", "", GLFW_KEY_ESCAPE, Key::Escape},
        {"us", "", GLFW_KEY_BACKSPACE, Key::Backspace},
        {"us", "", GLFW_KEY_ENTER, Key::Enter},
        {"us", "", GLFW_KEY_KP_ENTER, Key::Enter},
        {"us", "", GLFW_KEY_F5, Key::Other},
        // AZERTY: Z and W swap places; the number row gives symbols without Shift.
        {"fr", "z", GLFW_KEY_W, Key::Other},
        {"fr", "w", GLFW_KEY_Z, Key::W},
        {"fr", "t", GLFW_KEY_T, Key::T},
        {"fr", "&", GLFW_KEY_1, Key::Digit1},
        {"fr", "é", GLFW_KEY_2, Key::Digit2},
        {"fr", "ç", GLFW_KEY_9, Key::Digit9},
        {"fr", "^", GLFW_KEY_LEFT_BRACKET, Key::LeftBracket},
        {"fr", "$", GLFW_KEY_RIGHT_BRACKET, Key::RightBracket},
        // Dvorak: letters move everywhere; punctuation on a letter's place is no letter.
        {"dvorak", "p", GLFW_KEY_R, Key::Other},
        {"dvorak", "r", GLFW_KEY_O, Key::R},
        {"dvorak", "y", GLFW_KEY_T, Key::Other},
        {"dvorak", "t", GLFW_KEY_K, Key::T},
        {"dvorak", "d", GLFW_KEY_H, Key::Other},
        {"dvorak", "h", GLFW_KEY_J, Key::H},
        {"dvorak", ",", GLFW_KEY_W, Key::Other},
        {"dvorak", "w", GLFW_KEY_COMMA, Key::W},
        {"dvorak", "/", GLFW_KEY_LEFT_BRACKET, Key::LeftBracket},
        {"dvorak", "[", GLFW_KEY_MINUS, Key::Other},
        {"dvorak", "1", GLFW_KEY_1, Key::Digit1},
        // Russian: no Latin letters, so every shortcut keeps its US place.
        {"ru", "е", GLFW_KEY_T, Key::T},
        {"ru", "ц", GLFW_KEY_W, Key::W},
        {"ru", "р", GLFW_KEY_H, Key::H},
        {"ru", "к", GLFW_KEY_R, Key::R},
        {"ru", "х", GLFW_KEY_LEFT_BRACKET, Key::LeftBracket},
        {"ru", "ъ", GLFW_KEY_RIGHT_BRACKET, Key::RightBracket},
        {"ru", "1", GLFW_KEY_1, Key::Digit1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logical_key(c.character, c.key_code), c.expected)
            << c.layout << ": '" << c.character << "' on key " << c.key_code;
    }
}

// The toolkit's text fields read Ctrl+A, C, V, X, Y and Z by key code: each letter must be the
// key that carries it on the layout, with no second key taking its code.
TEST(ToolkitKeyCode, LettersAreWhereTheLayoutPutsThem) {
    struct CodeCase {
        const char* layout;
        std::string character;
        int key_code;
        int expected;
    };
    const CodeCase cases[] = {
        {"us", "a", GLFW_KEY_A, GLFW_KEY_A},
        {"us", "A", GLFW_KEY_A, GLFW_KEY_A},
        {"us", "", GLFW_KEY_ESCAPE, GLFW_KEY_ESCAPE},
        {"us", "", GLFW_KEY_LEFT_CONTROL, GLFW_KEY_LEFT_CONTROL},
        {"us", "1", GLFW_KEY_1, GLFW_KEY_1},
        // AZERTY: A and Q, Z and W swap places; the number row keeps its places.
        {"fr", "a", GLFW_KEY_Q, GLFW_KEY_A},
        {"fr", "q", GLFW_KEY_A, GLFW_KEY_Q},
        {"fr", "z", GLFW_KEY_W, GLFW_KEY_Z},
        {"fr", "w", GLFW_KEY_Z, GLFW_KEY_W},
        {"fr", "&", GLFW_KEY_1, GLFW_KEY_1},
        // Dvorak: C, V, X and Z sit elsewhere; the punctuation on Z's US place is no Z.
        {"dvorak", "c", GLFW_KEY_I, GLFW_KEY_C},
        {"dvorak", "j", GLFW_KEY_C, GLFW_KEY_J},
        {"dvorak", "x", GLFW_KEY_B, GLFW_KEY_X},
        {"dvorak", "z", GLFW_KEY_SLASH, GLFW_KEY_Z},
        {"dvorak", ";", GLFW_KEY_Z, -1},
        {"dvorak", "[", GLFW_KEY_MINUS, GLFW_KEY_MINUS},
        // Russian: the places, as Ctrl+A and Ctrl+C are pressed there.
        {"ru", "ф", GLFW_KEY_A, GLFW_KEY_A},
        {"ru", "с", GLFW_KEY_C, GLFW_KEY_C},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(toolkit_key_code(c.character, c.key_code), c.expected)
            << c.layout << ": '" << c.character << "' on key " << c.key_code;
    }
}

TEST(HeldKeyCodes, AKeyIsLetGoUnderTheCodeItWasPressedAs) {
    HeldKeyCodes held;
    // AZERTY's A pressed, the layout switched to US before its release.
    EXPECT_EQ(held.press(24, GLFW_KEY_A), GLFW_KEY_A);
    EXPECT_EQ(held.repeat(24, GLFW_KEY_Q), GLFW_KEY_A);
    EXPECT_EQ(held.release(24, GLFW_KEY_Q), GLFW_KEY_A);
    // Forgotten once let go; a release never seen pressed keeps the layout's code.
    EXPECT_EQ(held.release(24, GLFW_KEY_Q), GLFW_KEY_Q);
    EXPECT_EQ(held.repeat(38, GLFW_KEY_A), GLFW_KEY_A);
}

}  // namespace
}  // namespace moss
