// What the window shell hands the application for one frame, and what it asks back.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

#include "gui/fonts.h"
#include "gui/toasts.h"

namespace moss {

// The next repaint: at once, after a delay, or only on input (neither set).
struct RepaintRequest {
    bool now = false;
    std::optional<std::chrono::duration<double>> after;

    void request_now() { now = true; }
    void request_after(std::chrono::duration<double> delay) {
        after = after ? std::min(*after, delay) : delay;
    }
};

// The window as the shell sees it this frame, in logical pixels. A rectangle that the shell
// cannot report is absent.
struct WindowGeometry {
    std::optional<ImVec2> outer_position;
    std::optional<ImVec2> inner_size;
    bool fullscreen = false;
    bool maximized = false;
};

struct Frame {
    Instant now;
    float pixels_per_point = 1.0f;
    WindowGeometry geometry;
    const FontSet* fonts = nullptr;
    RepaintRequest repaint;
};

}  // namespace moss
