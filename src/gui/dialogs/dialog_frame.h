// The parts both dialogs share: the darkening backdrop, the centred window in the top layer and
// the two kinds of button. Colours are fixed; they do not follow the theme.
#pragma once

#include <string_view>

#include "gui/color.h"

namespace moss {

struct Frame;

inline constexpr Color32 kDialogFill = Color32::hex(0x1E293B);
inline constexpr Color32 kDialogMuted = Color32::hex(0x94A3B8);
inline constexpr Color32 kDialogError = Color32::hex(0xF43F5E);
inline constexpr Color32 kDialogAccent = Color32::hex(0x06B6D4);
inline constexpr Color32 kCancelText = Color32::hex(0xF8FAFC);
inline constexpr Color32 kCancelBorder = Color32::hex(0x475569);
inline constexpr float kButtonMinWidth = 80.0f;
inline constexpr float kButtonMinHeight = 28.0f;

// Paints the backdrop (once per frame, however many dialogs show) and begins the dialog window,
// centred in the window's content rectangle, `width` wide, its height following its content.
// Always pair with end_dialog.
void begin_dialog(Frame& frame, std::string_view title, float width);
void end_dialog();

// The pointer lies on a dialog's window (not on the backdrop beside it), as the toolkit found at
// the start of the frame: a click there belongs to the dialog, not to what lies beneath.
bool pointer_on_dialog();

// The Cancel button: light text on the window fill with a 1-px border. True when clicked.
bool dialog_cancel_button(std::string_view label);

// A filled button with white text and no border of its own. True when clicked.
bool dialog_confirm_button(std::string_view label, Color32 fill);

}  // namespace moss
