// The window's input between the window system and the toolkit. The toolkit reads the pointer,
// the buttons and the keys once per frame, so a press and its release that arrive together would
// otherwise show as one frame with the button down and the release a frame later, wherever the
// pointer is by then. The queue hands them out a frame at a time instead: each event with the
// pointer position it happened at, and at most one change per button and per key in a frame.
// Pure: the shell feeds it and applies what it hands out.
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "gui/frame.h"

namespace moss {

inline constexpr int kQueuedButtons = 5;
inline constexpr int kQueuedKeys = 512;

struct PointerPosition {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const PointerPosition&) const = default;
};

struct PointerMoved {
    PointerPosition at;
};
// The pointer left the window.
struct PointerLeft {};
struct ButtonChanged {
    int button = 0;
    bool down = false;
};
struct WheelTurned {
    float dx = 0.0f;  // notches
    float dy = 0.0f;
};
enum class KeyAction : std::uint8_t { Press, Release, Repeat };
struct KeyChanged {
    int key = -1;  // the window system's key code; outside 0..511 it has no held state
    KeyAction action = KeyAction::Press;
    KeyPress press;         // what the shortcuts read of a press or a repeat
    bool modifier = false;  // Ctrl, Shift, Alt or Super
};
struct CharacterTyped {
    unsigned code_point = 0;
};

using InputEvent =
    std::variant<PointerMoved, PointerLeft, ButtonChanged, WheelTurned, KeyChanged, CharacterTyped>;

// What the toolkit is given for one frame: the held state after this frame's events, and what
// happened in it.
struct FrameInput {
    std::optional<PointerPosition> pointer;  // none while the pointer is outside the window
    std::array<bool, kQueuedButtons> buttons{};
    std::array<bool, kQueuedKeys> keys{};
    float wheel_x = 0.0f;
    float wheel_y = 0.0f;
    std::vector<unsigned> characters;
    std::vector<KeyPress> key_presses;  // presses and repeats, in order
    bool took_events = false;           // at least one event went into this frame
};

class InputQueue {
  public:
    void push(const InputEvent& event);

    // The next frame's share of the queue, in order. It stops before the first event that would
    // change a button or key already changed in this frame, before a move that follows a click
    // or wheel turn of this frame (that one happened where the pointer was), and before a
    // modifier change that follows a key press, a typed character or a button press of this
    // frame (the toolkit reads the modifiers once per frame, and those were made under the
    // modifiers as they stood: Ctrl released straight after Ctrl+A must not turn it into A).
    FrameInput next_frame();

    // Events wait for a later frame.
    bool pending() const { return !events_.empty(); }

    // Whether the pointer's position is known once every queued event has been handed out.
    bool pointer_known_at_end() const { return pointer_known_at_end_; }

  private:
    std::deque<InputEvent> events_;
    FrameInput held_;  // pointer, buttons and keys as the toolkit last saw them
    bool pointer_known_at_end_ = false;
    std::array<bool, kQueuedButtons> buttons_at_end_{};
};

}  // namespace moss
