// Whether the toolkit's windows and the pointer's hover over them have settled in the frame being
// built, or the next frame would draw something else without new input.
#pragma once

#include <vector>

namespace moss {

// What one frame left of the toolkit's windows, for the next frame's check.
struct WindowSettling {
    unsigned hovered_window = 0;     // the window the pointer hovered in that frame; 0 for none
    std::vector<unsigned> measured;  // windows that measured themselves and drew nothing yet
};

// True when the frame being built leaves the toolkit's windows unsettled: a window began or
// stopped showing, a window measures itself (it draws from the next frame), a window measured in
// the last frame now shows under the pointer (the toolkit gives it the hover only in the next
// frame, and until then items beneath it still count as hovered), or the hover went to another
// window since the last frame. `settling` is updated for the next frame. Call once per frame,
// once every window of the frame has begun.
bool toolkit_windows_unsettled(WindowSettling& settling);

}  // namespace moss
