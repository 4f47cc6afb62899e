/*
 * Holds the toast queue and works out timing and stacking. `push` gives each toast the next id and
 * the default duration. `start_new` stamps a start time on toasts that lack one, and `expire`
 * erases those whose age has reached their duration. `layout_toasts` uses `toast_fade` to turn the
 * survivors into placements. A toast with no start time is kept by `expire` but skipped by layout,
 * so it takes no room until a later frame starts its clock. `toast_stack_rect` bounds the
 * placements for the single drawing window.
 */
#include "gui/toasts.h"

#include <algorithm>
#include <cmath>

namespace moss {

void Toasts::push(std::string_view message, ToastKind kind) {
    push_string(std::string(message), kind);
}

void Toasts::push_string(std::string&& message, ToastKind kind) {
    Toast toast;
    toast.message = std::move(message);
    toast.duration = kToastDuration;
    // Ids rise by one per push within this queue.
    toast.id = next_id++;
    toast.kind = kind;
    items.push_back(std::move(toast));
}

void Toasts::start_new(Instant frame_start) {
    for (Toast& toast : items) {
        if (!toast.created) {
            toast.created = frame_start;
        }
    }
}

bool Toasts::expire(Instant now) {
    std::erase_if(items, [now](const Toast& toast) {
        // Unstarted toasts never match, so they stay until a frame starts them.
        return toast.created && now - *toast.created >= toast.duration;
    });
    return !items.empty();
}

ToastFade toast_fade(Clock::duration age, Clock::duration duration) {
    using Seconds = std::chrono::duration<double>;
    const float t = static_cast<float>(Seconds(age).count());
    float a;
    // Fade-in: t = 0.1 s gives a = 0.5. Otherwise r is the time left, and r = 0.15 s gives a =
    // 0.5; past the duration r is negative and a is 0.
    if (t < 0.2f) {
        a = t / 0.2f;
    } else {
        const float r = static_cast<float>(Seconds(duration).count()) - t;
        a = r >= 0.3f ? 1.0f : std::max(r / 0.3f, 0.0f);
    }
    // The clamp keeps a negative age at alpha 0; the cast truncates, so a = 0.5 gives 127.
    const float alpha = std::clamp(255.0f * a, 0.0f, 255.0f);
    return ToastFade{a, static_cast<std::uint8_t>(alpha)};
}

std::vector<ToastPlacement> layout_toasts(
    const Toasts& toasts, Instant now, float right, float bottom,
    const std::function<float(const std::string&)>& text_height) {
    std::vector<ToastPlacement> placements;
    float offset = 0.0f;
    for (std::size_t i = 0; i < toasts.items.size(); ++i) {
        const Toast& toast = toasts.items[i];
        if (!toast.created) {
            continue;
        }
        const ToastFade fade = toast_fade(now - *toast.created, toast.duration);
        // Written as !(> 0) so NaN is dropped too; skipped toasts add nothing to offset.
        if (!(fade.opacity > 0.0f)) {
            continue;
        }
        // At least 48 px tall; otherwise the text plus 14 px above and 14 px below.
        const float height = std::max(48.0f, text_height(toast.message) + 28.0f);
        ToastPlacement placement;
        placement.index = i;
        placement.x = right - kToastMargin - kToastWidth;
        // Stacks upward: with bottom 600, a first card of 48 lands at y 536 and offset becomes 56;
        // a next card of 60 lands at 600 − 16 − 60 − 56 = 468.
        placement.y = bottom - kToastMargin - height - offset;
        placement.height = height;
        placement.fade = fade;
        placements.push_back(placement);
        offset += height + kToastGap;
    }
    return placements;
}

Rect toast_stack_rect(const std::vector<ToastPlacement>& placements) {
    // Starts from the first placement, so the vector must not be empty.
    Rect rect{placements.front().x, placements.front().y, placements.front().x + kToastWidth,
              placements.front().y + placements.front().height};
    for (const ToastPlacement& place : placements) {
        rect.min_x = std::min(rect.min_x, place.x);
        rect.min_y = std::min(rect.min_y, place.y);
        rect.max_x = std::max(rect.max_x, place.x + kToastWidth);
        rect.max_y = std::max(rect.max_y, place.y + place.height);
    }
    return rect;
}

}  // namespace moss
