// What the window shell hands the application for one frame, and what it asks back.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gui/fonts.h"
#include "gui/toasts.h"

namespace moss {

// The next repaint: at once, after a delay, or only on input (neither set).
struct RepaintRequest {
    bool now = false;
    std::optional<std::chrono::duration<double>> after;

    void request_now() { now = true; }
    void request_after(std::chrono::duration<double> delay) {
        after = after ? std::min(*after, delay) : delay;
    }
};

// The window as the shell sees it this frame, in logical pixels. A rectangle that the shell
// cannot report is absent.
struct WindowGeometry {
    std::optional<ImVec2> outer_position;
    std::optional<ImVec2> inner_size;
    bool fullscreen = false;
    bool maximized = false;
};

// The logical keys the shortcuts and dialogs read; every other key is Other.
enum class Key : std::uint8_t {
    Other,
    Escape,
    Backspace,
    Enter,
    T,
    W,
    H,
    R,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    LeftBracket,
    RightBracket,
};

// One press of a key (auto-repeats included) with the modifiers held at that moment.
struct KeyPress {
    Key key = Key::Other;
    bool ctrl = false;
    bool shift = false;
    bool operator==(const KeyPress&) const = default;
};

// A toolkit window placed in a layer this frame (see gui/layers.h).
struct LayeredWindow {
    std::uint8_t rank = 0;  // its layer and its place within the layer, bottom first
    unsigned window_id = 0;
};

// Pointer shapes the toolkit has none of; the shell draws them when a frame asks.
enum class ShellCursor : std::uint8_t { OpenHand, ClosedHand };

struct Frame {
    Instant now;                                     // monotonic, read once per frame
    std::chrono::system_clock::time_point wall_now;  // wall clock, read once per frame
    float pixels_per_point = 1.0f;
    WindowGeometry geometry;
    const FontSet* fonts = nullptr;
    RepaintRequest repaint;
    // Key presses of this frame, in order; only read, never taken out.
    std::vector<KeyPress> key_presses;
    // Paths dropped onto the window this frame, in the order given.
    std::vector<std::string> dropped_paths;
    // Files are being dragged over the window.
    bool files_hovering = false;
    std::vector<LayeredWindow> layered_windows;
    // A shape for the pointer this frame that wins over the toolkit's own cursor.
    std::optional<ShellCursor> cursor;
    // Characters of names that appeared this frame, each once per run: the shell adds their
    // glyphs to the fonts before the next frame.
    std::vector<char32_t> new_name_chars;
    // A dialog or the history overlay lies over the panels: nothing beneath shows a tooltip.
    bool panels_covered = false;
    // The graphics driver would not make the larger font texture that names' glyphs needed,
    // since the last frame.
    bool font_texture_refused = false;

    bool pressed(Key key) const {
        return std::any_of(key_presses.begin(), key_presses.end(),
                           [key](const KeyPress& press) { return press.key == key; });
    }
};

}  // namespace moss
