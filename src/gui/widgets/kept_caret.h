// A text field's caret and selection, kept across frames in the toolkit's storage under the
// field's id and put back whenever the field is activated anew. The toolkit keeps one edit state,
// for the field edited last: a field that another one took over in the meantime would otherwise
// come back with its whole text selected, and the next key typed would replace it all.
#pragma once

#include <imgui.h>

namespace moss {

// What the field's callback needs in one frame.
struct CaretKeeper {
    ImGuiStorage* storage = nullptr;
    ImGuiID field = 0;
    // The field is activated in this frame by the keyboard focus, not by a click that places
    // the caret itself: the kept caret goes back.
    bool restore = false;
};

// Made just before the field is drawn, in the window that draws it; `field_was_active` as the
// frame began.
CaretKeeper caret_keeper(ImGuiID field, bool field_was_active);

// The field's callback: give the field ImGuiInputTextFlags_CallbackAlways and a CaretKeeper as
// the user data.
int keep_caret(ImGuiInputTextCallbackData* data);

}  // namespace moss
