// Whether the set of toolkit windows on screen changed in the frame being built.
#pragma once

namespace moss {

// True when a toolkit window (popup, menu, tooltip, dialog, overlay, child area) began or stopped
// showing in this frame. A new window is measured in its first frame and drawn from its second,
// so such a frame wants another one at once. Call before the frame ends.
bool toolkit_windows_changed();

}  // namespace moss
