// Short notifications stacked in the window's bottom-right corner; each lives five seconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/clock.h"
#include "gui/tab_records.h"

namespace moss {

enum class ToastKind : std::uint8_t { Info, Success, Warning, Error };

inline constexpr std::chrono::seconds kToastDuration{5};

struct Toast {
    std::string message;
    // When its time began; none until the frame after its push (see `Toasts::start_new`).
    std::optional<Instant> created;
    Clock::duration duration = kToastDuration;
    std::uint64_t id = 0;
    ToastKind kind = ToastKind::Info;
};

struct Toasts {
    std::vector<Toast> items;
    std::uint64_t next_id = 0;

    void push(std::string_view message, ToastKind kind);
    void push_string(std::string&& message, ToastKind kind);

    // Starts the time of every toast pushed since the last call. Called as a frame begins: the
    // step that pushed a toast may have blocked its own frame for seconds (waiting on another
    // instance's lock), so that frame's time would have it expire before it is ever seen.
    void start_new(Instant frame_start);

    // Drops every toast whose age has reached its duration; true while any remain, started or
    // not.
    bool expire(Instant now);
};

// Fade of a toast at its age: in over the first 0.2 s, out over the last 0.3 s.
struct ToastFade {
    float opacity = 0.0f;  // a, may be above 0 while alpha is already 0
    std::uint8_t alpha = 0;
};
ToastFade toast_fade(Clock::duration age, Clock::duration duration);

// Where a toast goes; toasts not started yet or with opacity 0 get none and take no room.
struct ToastPlacement {
    std::size_t index = 0;  // into Toasts::items
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
    ToastFade fade;
};

inline constexpr float kToastWidth = 300.0f;
inline constexpr float kToastMargin = 16.0f;
inline constexpr float kToastGap = 8.0f;
inline constexpr float kToastTextWrap = 240.0f;
inline constexpr float kToastFontSize = 13.0f;

// Stacks the toasts upward from the bottom-right corner of the rectangle (right, bottom edges
// given), oldest at the bottom. `text_height` measures a message wrapped at 240 px.
std::vector<ToastPlacement> layout_toasts(
    const Toasts& toasts, Instant now, float right, float bottom,
    const std::function<float(const std::string&)>& text_height);

// The smallest rectangle holding every placed toast; `placements` is not empty.
Rect toast_stack_rect(const std::vector<ToastPlacement>& placements);

}  // namespace moss
