// Keyboard focus over the window's controls: Tab and Shift+Tab step through them in the order
// they are drawn, the arrows move to the nearest one in their direction, Space or Enter clicks
// the focused one, which shows one mark whatever kind of control it is. Shortcuts and text fields
// keep their keys.
#pragma once

#include <imgui.h>

#include "gui/palette.h"

namespace moss {

struct Frame;

// Whether Tab or an arrow key has moved the focus since the focus frame was last hidden. The
// toolkit also lights the frame up on Escape (leaving a child area or a popup, it focuses the
// area itself, a frame around a whole list); only these keys earn it.
struct KeyboardFocus {
    bool earned = false;
    // The toolkit window that held the focus when the last frame began; 0 for none.
    ImGuiID window = 0;
    // The focused control as this frame's drawing began; 0 for none.
    ImGuiID control = 0;
};

// Once, when the toolkit's context exists.
void turn_on_keyboard_navigation(ImGuiIO& io);

// At the start of every frame, before anything is drawn. The toolkit's own Tab only visits text
// fields and its Enter only starts editing one: here Tab is widened to every control, and Enter
// on a focused control clicks it in the next frame, which is asked for. The focus frame shows
// only once earned. When the window that held the focus was not drawn in the last frame (a new
// tab, a scan loaded in place of the welcome page), Tab starts again from the first control.
void steer_keyboard_focus(Frame& frame, KeyboardFocus& focus);

// The focus mark's colours (focus_mark.h): the ring in the text colour, the strongest against
// every surface of the theme, and the line inside it in the panels' background, which keeps the
// ring apart from a fill as light as itself (a chip's accent under white).
struct FocusMarkColors {
    Color32 ring;
    Color32 line;
};
FocusMarkColors focus_mark_colors(const Palette& palette);

// At the end of every frame, after everything is drawn. A focused control that was not drawn in
// the whole frame (a breadcrumb that became the current folder, a cleared filter's chip, a row
// of the folder that was left) is forgotten, so that Tab starts again from the first control of
// its area instead of looking for the control after it, which it never finds. The one that was
// drawn gets the focus mark while the focus frame shows.
void finish_keyboard_focus(KeyboardFocus& focus, const Palette& palette);

}  // namespace moss
