// Who takes this frame's keys before any shortcut reads them. Read at the start of the frame,
// before anything is drawn.
#pragma once

namespace moss {

struct App;

// A text field is being edited, or the toolkit activates one in this frame (a focus asked for by
// code or by Tab lands now): the field, not a shortcut, owns the keys.
bool text_field_takes_keys();

// A popup menu of the toolkit (the language menu, the filter kind menu) is open, or was open when
// this frame's keys came; Escape closes it.
bool toolkit_menu_open();

// Escape and Backspace belong to something on screen: a text field, a dialog, the filter editor
// or a menu (the toolkit's, or the context menu). Only when none is open do they go back.
bool back_keys_taken(const App& app);

}  // namespace moss
