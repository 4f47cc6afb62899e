// The shell's input queue: what the toolkit is handed frame by frame when events arrive
// together, as a touchpad tap, a quick hand or a busy frame sends them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/gui/input_queue.h"

namespace moss {
namespace {

// The window system's key codes.
constexpr int kShift = 340;
// Codes as given by the window system; describe prints held keys by these numbers, so k341 means
// Ctrl is held.
constexpr int kCtrl = 341;
constexpr int kT = 84;
constexpr int kBackspace = 259;
constexpr int kEnd = 269;

// The helpers build one event each. Button 0 is the left button and 1 the right, matching the L
// and R in describe.
InputEvent move(float x, float y) {
    return PointerMoved{{x, y}};
}
InputEvent left(bool down) {
    return ButtonChanged{0, down};
}
InputEvent right(bool down) {
    return ButtonChanged{1, down};
}
// The last field is false for ordinary keys; only modifier() sets it, marking a Ctrl or Shift key
// of its own.
InputEvent key(int code, KeyAction action, Key logical = Key::Other, bool ctrl = false) {
    return KeyChanged{code, action, KeyPress{logical, ctrl, false}, false};
}
// A key pressed while Ctrl or Shift is held, and its release.
InputEvent with_ctrl(int code, Key logical = Key::Other) {
    return KeyChanged{code, KeyAction::Press, KeyPress{logical, true, false}, false};
}
InputEvent with_shift(int code) {
    return KeyChanged{code, KeyAction::Press, KeyPress{Key::Other, false, true}, false};
}
// A release carries an empty KeyPress, so it adds no shortcut press.
InputEvent up(int code) {
    return KeyChanged{code, KeyAction::Release, KeyPress{}, false};
}
InputEvent modifier(int code, bool down) {
    return KeyChanged{code, down ? KeyAction::Press : KeyAction::Release, KeyPress{}, true};
}

// One frame as a line: pointer, held buttons (L, R), held keys, wheel, typed characters and the
// shortcut presses.
std::string describe(const FrameInput& frame) {
    std::ostringstream out;
    if (frame.pointer) {
        out << "at " << frame.pointer->x << "," << frame.pointer->y;
    } else {
        out << "away";
    }
    if (frame.buttons[0]) {
        out << " L";
    }
    if (frame.buttons[1]) {
        out << " R";
    }
    // Keys are tracked by code below kQueuedKeys; the codes -1 and 9999 in the tests never appear
    // here.
    for (int k = 0; k < kQueuedKeys; ++k) {
        if (frame.keys[k]) {
            out << " k" << k;
        }
    }
    if (frame.wheel_y != 0.0f) {
        out << " wheel " << frame.wheel_y;
    }
    for (const unsigned c : frame.characters) {
        out << " '" << static_cast<char>(c) << "'";
    }
    for (const KeyPress& press : frame.key_presses) {
        // Logical keys print as their enum value. In the expected strings, Key::Other shows as
        // press0, which every letter and modifier press adds.
        out << " press" << static_cast<int>(press.key) << (press.ctrl ? "+ctrl" : "")
            << (press.shift ? "+shift" : "");
    }
    return out.str();
}

// Every frame until the queue is empty, described.
std::vector<std::string> frames_of(const std::vector<InputEvent>& events) {
    InputQueue queue;
    for (const InputEvent& event : events) {
        queue.push(event);
    }
    std::vector<std::string> frames;
    // The 50-frame cap ends the loop if the queue never reports itself drained, so a failing case
    // stops instead of hanging.
    while (queue.pending() && frames.size() < 50) {
        frames.push_back(describe(queue.next_frame()));
    }
    return frames;
}

// The same with the events arriving in several polls: each poll is handed out to its end before
// the next one arrives.
std::vector<std::string> frames_of_polls(const std::vector<std::vector<InputEvent>>& polls) {
    InputQueue queue;
    std::vector<std::string> frames;
    for (const std::vector<InputEvent>& poll : polls) {
        for (const InputEvent& event : poll) {
            queue.push(event);
        }
        // Each poll is drained before the next is pushed, which lets a case show what waits for
        // the following poll.
        while (queue.pending() && frames.size() < 50) {
            frames.push_back(describe(queue.next_frame()));
        }
    }
    return frames;
}

struct Case {
    const char* name;
    std::vector<InputEvent> events;
    std::vector<std::string> frames;
};

// Each case lists what successive next_frame calls return. A press and its release never share a
// frame, so the toolkit sees every click and double tap; moves between them collapse to the last
// position before the next button change.
TEST(InputQueue, EventsThatArriveTogetherAreHandedOutWhereAndWhenTheyHappened) {
    // The numeric values of Key::T and Key::Backspace, used to spell the expected press entries.
    const int T = static_cast<int>(Key::T);
    const int B = static_cast<int>(Key::Backspace);
    const Case cases[] = {
        {"a tap: press and release a frame apart, both where they happened, the move after",
         {move(10, 20), left(true), left(false), move(300, 400)},
         {"at 10,20 L", "at 10,20", "at 300,400"}},
        {"moves before a press count only by their last position",
         {move(1, 1), move(2, 2), move(3, 3), right(true), right(false)},
         {"at 3,3 R", "at 3,3"}},
        {"a double tap: four frames at the same spot",
         {move(5, 5), left(true), left(false), left(true), left(false)},
         {"at 5,5 L", "at 5,5", "at 5,5 L", "at 5,5"}},
        {"a press and a drag: the release comes where the drag ended",
         {move(0, 0), left(true), move(10, 0), move(20, 0), left(false)},
         {"at 0,0 L", "at 20,0"}},
        {"different buttons and keys may change together",
         {move(7, 7), key(kCtrl, KeyAction::Press), key(kT, KeyAction::Press, Key::T, true),
          key(kT, KeyAction::Release), key(kCtrl, KeyAction::Release)},
         {"at 7,7 k84 k341 press0 press" + std::to_string(T) + "+ctrl", "at 7,7"}},
        {"a key pressed and released together is seen held for one frame; its character with it",
         {key(kBackspace, KeyAction::Press, Key::Backspace), key(kBackspace, KeyAction::Release),
          key('A', KeyAction::Press), CharacterTyped{'a'}, key('A', KeyAction::Release)},
         {"away k259 press" + std::to_string(B), "away k65 'a' press0", "away"}},
        {"auto-repeat adds presses without changing what is held",
         {key(kBackspace, KeyAction::Press, Key::Backspace),
          key(kBackspace, KeyAction::Repeat, Key::Backspace),
          key(kBackspace, KeyAction::Repeat, Key::Backspace)},
         {"away k259 press" + std::to_string(B) + " press" + std::to_string(B) + " press" +
          std::to_string(B)}},
        {"the wheel turns where the pointer was; a later move waits",
         {move(4, 4), WheelTurned{0, -1}, WheelTurned{0, -1}, move(9, 9)},
         {"at 4,4 wheel -2", "at 9,9"}},
        {"leaving the window forgets the pointer", {move(1, 2), PointerLeft{}}, {"away"}},
        {"but a drag that leaves it keeps the last position",
         {move(3, 3), left(true), PointerLeft{}},
         {"at 3,3 L", "at 3,3 L"}},
        {"a release of a button that is not held and unknown buttons and keys change nothing",
         {move(1, 1), left(false), ButtonChanged{9, true}, key(-1, KeyAction::Press),
          key(9999, KeyAction::Release)},
         {"at 1,1 press0"}},
    };
    // The case name goes out with a failure, so the broken rule is named.
    for (const Case& c : cases) {
        EXPECT_EQ(frames_of(c.events), c.frames) << c.name;
    }
}

// Each shortcut press keeps the modifier flags it was made with, even when the modifier is let go
// in the same poll. The modifier's own release is then handed out in a later frame, after the
// chord.
TEST(InputQueue, AChordIsSeenWithTheModifiersItWasMadeWith) {
    const std::string B = std::to_string(static_cast<int>(Key::Backspace));
    struct ChordCase {
        const char* name;
        std::vector<std::vector<InputEvent>> polls;
        std::vector<std::string> frames;
    };
    // In the second case Ctrl arrives alone in a poll and gets a frame of its own (k341 press0);
    // the chord then follows with Ctrl still held.
    const ChordCase cases[] = {
        {"Ctrl+A with Ctrl let go before A, all in one poll",
         {{modifier(kCtrl, true), with_ctrl('A'), modifier(kCtrl, false), up('A')}},
         {"away k65 k341 press0 press0+ctrl", "away"}},
        {"the same when Ctrl came a poll earlier: its release waits for a frame of its own",
         {{modifier(kCtrl, true)}, {with_ctrl('A'), modifier(kCtrl, false), up('A')}},
         {"away k341 press0", "away k65 k341 press0+ctrl", "away"}},
        {"Shift+End likewise",
         {{modifier(kShift, true)}, {with_shift(kEnd), modifier(kShift, false), up(kEnd)}},
         {"away k340 press0", "away k269 k340 press0+shift", "away"}},
        {"Ctrl+Backspace, Backspace let go first",
         {{modifier(kCtrl, true)},
          {with_ctrl(kBackspace, Key::Backspace), up(kBackspace), modifier(kCtrl, false)}},
         {"away k341 press0", "away k259 k341 press" + B + "+ctrl", "away"}},
        {"Ctrl held over two letters: each letter in a frame of its own, Ctrl held in both",
         {{modifier(kCtrl, true), with_ctrl('C'), up('C'), with_ctrl('V'), up('V'),
           modifier(kCtrl, false)}},
         {"away k67 k341 press0 press0+ctrl", "away k86 k341 press0+ctrl", "away"}},
        {"a character typed as Ctrl goes down keeps a frame without Ctrl",
         {{key('X', KeyAction::Press), CharacterTyped{'x'}, modifier(kCtrl, true), up('X'),
           with_ctrl('A'), up('A'), modifier(kCtrl, false)}},
         {"away k88 'x' press0", "away k65 k341 press0 press0+ctrl", "away"}},
        {"Ctrl+A and a text typed straight after, all in one poll as a busy window gets them: "
         "the chord has a frame to itself, and the characters come after it, without Ctrl",
         {{modifier(kCtrl, true), with_ctrl('A'), modifier(kCtrl, false), up('A'),
           modifier(kShift, true), with_shift('8'), CharacterTyped{'*'}, modifier(kShift, false),
           up('8'), key('B', KeyAction::Press), CharacterTyped{'b'}, up('B')}},
         {"away k65 k341 press0 press0+ctrl", "away k56 k340 '*' press0 press0+shift",
          "away k66 'b' press0", "away"}},
        {"a Shift-click keeps Shift",
         {{modifier(kShift, true)}, {move(5, 5), left(true), modifier(kShift, false), left(false)}},
         {"away k340 press0", "at 5,5 L k340", "at 5,5"}},
    };
    // Polls are fed one at a time, so these cases also fix what a poll boundary changes.
    for (const ChordCase& c : cases) {
        EXPECT_EQ(frames_of_polls(c.polls), c.frames) << c.name;
    }
}

// took_events tells whether a frame consumed any queued event; pointer_known_at_end tells whether
// the queue, once drained, will leave the pointer at a known position.
TEST(InputQueue, SaysWhetherEventsWaitAndWhetherAFrameTookAny) {
    InputQueue queue;
    // An empty queue yields a frame that took nothing and leaves the pointer unknown.
    EXPECT_FALSE(queue.next_frame().took_events);
    EXPECT_FALSE(queue.pointer_known_at_end());
    queue.push(move(1, 1));
    queue.push(left(true));
    queue.push(left(false));
    // The answer already reflects queued events, before any frame is taken.
    EXPECT_TRUE(queue.pointer_known_at_end());
    EXPECT_TRUE(queue.next_frame().took_events);
    EXPECT_TRUE(queue.pending());
    const FrameInput release = queue.next_frame();
    EXPECT_TRUE(release.took_events);
    EXPECT_FALSE(release.buttons[0]);
    EXPECT_FALSE(queue.pending());
    // Nothing new: the held state stays as it was.
    const FrameInput idle = queue.next_frame();
    EXPECT_FALSE(idle.took_events);
    ASSERT_TRUE(idle.pointer.has_value());
    EXPECT_EQ(*idle.pointer, (PointerPosition{1, 1}));

    queue.push(PointerLeft{});
    // Leaving with no button held forgets the pointer. Below, leaving during a drag keeps the last
    // move, as in the drag case above.
    EXPECT_FALSE(queue.pointer_known_at_end());
    queue.push(move(2, 2));
    queue.push(left(true));
    queue.push(PointerLeft{});
    EXPECT_TRUE(queue.pointer_known_at_end()) << "a drag outside keeps its last position";
}

}  // namespace
}  // namespace moss
