#include "platform/gui/input_queue.h"

#include <algorithm>

namespace moss {
namespace {

bool any_held(const std::array<bool, kQueuedButtons>& buttons) {
    return std::any_of(buttons.begin(), buttons.end(), [](bool down) { return down; });
}

bool in_range(int index, int count) {
    return index >= 0 && index < count;
}

// One frame being filled: the state so far and what it may still take.
struct FrameFill {
    FrameInput& frame;
    std::array<bool, kQueuedButtons> button_changed{};
    std::array<bool, kQueuedKeys> key_changed{};
    bool placed = false;  // a click or a wheel turn happened at this frame's pointer position
    // A key press, a typed character or a button press happened under this frame's modifiers.
    bool modifiers_used = false;

    // Each returns false when the event must wait for the next frame.
    bool operator()(const PointerMoved& event) {
        if (placed) {
            return false;
        }
        frame.pointer = event.at;
        return true;
    }
    bool operator()(const PointerLeft&) {
        if (placed) {
            return false;
        }
        // A drag that leaves the window goes on; the position stays the last one seen.
        if (!any_held(frame.buttons)) {
            frame.pointer.reset();
        }
        return true;
    }
    bool operator()(const ButtonChanged& event) {
        if (!in_range(event.button, kQueuedButtons) || frame.buttons[event.button] == event.down) {
            return true;
        }
        if (button_changed[event.button]) {
            return false;
        }
        button_changed[event.button] = true;
        frame.buttons[event.button] = event.down;
        placed = true;
        modifiers_used = modifiers_used || event.down;
        return true;
    }
    bool operator()(const WheelTurned& event) {
        frame.wheel_x += event.dx;
        frame.wheel_y += event.dy;
        placed = true;
        return true;
    }
    bool operator()(const KeyChanged& event) {
        if (event.action != KeyAction::Repeat && in_range(event.key, kQueuedKeys)) {
            const bool down = event.action == KeyAction::Press;
            if (frame.keys[event.key] != down) {
                if (key_changed[event.key] || (event.modifier && modifiers_used)) {
                    return false;
                }
                key_changed[event.key] = true;
                frame.keys[event.key] = down;
            }
        }
        if (event.action != KeyAction::Release) {
            frame.key_presses.push_back(event.press);
            modifiers_used = modifiers_used || !event.modifier;
        }
        return true;
    }
    bool operator()(const CharacterTyped& event) {
        frame.characters.push_back(event.code_point);
        modifiers_used = true;
        return true;
    }
};

}  // namespace

void InputQueue::push(const InputEvent& event) {
    if (std::holds_alternative<PointerMoved>(event)) {
        pointer_known_at_end_ = true;
    } else if (std::holds_alternative<PointerLeft>(event)) {
        pointer_known_at_end_ = pointer_known_at_end_ && any_held(buttons_at_end_);
    } else if (const auto* button = std::get_if<ButtonChanged>(&event)) {
        if (in_range(button->button, kQueuedButtons)) {
            buttons_at_end_[button->button] = button->down;
        }
    }
    events_.push_back(event);
}

FrameInput InputQueue::next_frame() {
    FrameInput frame;
    frame.pointer = held_.pointer;
    frame.buttons = held_.buttons;
    frame.keys = held_.keys;
    FrameFill fill{frame};
    while (!events_.empty() && std::visit(fill, events_.front())) {
        events_.pop_front();
        frame.took_events = true;
    }
    held_.pointer = frame.pointer;
    held_.buttons = frame.buttons;
    held_.keys = frame.keys;
    return frame;
}

}  // namespace moss
