// Keyboard focus over the window's controls: Tab and Shift+Tab step through them in the order
// they are drawn, the arrows move to the nearest one in their direction, Space or Enter clicks
// the focused one. Shortcuts and text fields keep their keys.
#pragma once

#include <imgui.h>

namespace moss {

struct Frame;

// Whether Tab or an arrow key has moved the focus since the focus frame was last hidden. The
// toolkit also lights the frame up on Escape (leaving a child area or a popup, it focuses the
// area itself, a frame around a whole list); only these keys earn it.
struct KeyboardFocus {
    bool earned = false;
    // The toolkit window that held the focus when the last frame began; 0 for none.
    ImGuiID window = 0;
};

// Once, when the toolkit's context exists.
void turn_on_keyboard_navigation(ImGuiIO& io);

// At the start of every frame, before anything is drawn. The toolkit's own Tab only visits text
// fields and its Enter only starts editing one: here Tab is widened to every control, and Enter
// on a focused control clicks it in the next frame, which is asked for. The focus frame shows
// only once earned. When the window that held the focus was not drawn in the last frame (a new
// tab, a scan loaded in place of the welcome page), Tab starts again from the first control.
void steer_keyboard_focus(Frame& frame, KeyboardFocus& focus);

}  // namespace moss
