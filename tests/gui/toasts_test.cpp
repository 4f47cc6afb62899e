/*
 * Checks the toast queue and how its cards are timed and placed. push and push_string append
 * toasts with ids from next_id and a five-second duration. start_new gives a start time to toasts
 * that have none yet, and expire drops those whose age has reached their duration and returns
 * whether any remain. toast_fade turns age into alpha and opacity, and layout_toasts stacks the
 * cards that are started and visible.
 */
#include "gui/toasts.h"
#include "gui/toast_style.h"

#include <gtest/gtest.h>

namespace moss {
namespace {

using std::chrono::milliseconds;

const Instant kStart{std::chrono::seconds(1000)};

TEST(Toasts, PushGivesIncreasingIdsAndKeepsOrder) {
    Toasts toasts;
    toasts.push("Saved", ToastKind::Success);
    // The same message twice still makes two toasts, each with its own id.
    toasts.push("Saved", ToastKind::Success);
    std::string owned = "Gone";
    toasts.push_string(std::move(owned), ToastKind::Error);
    ASSERT_EQ(toasts.items.size(), 3u);
    EXPECT_EQ(toasts.items[0].id, 0u);
    EXPECT_EQ(toasts.items[1].id, 1u);
    EXPECT_EQ(toasts.items[2].id, 2u);
    EXPECT_EQ(toasts.next_id, 3u);
    EXPECT_EQ(toasts.items[2].message, "Gone");
    EXPECT_EQ(toasts.items[2].kind, ToastKind::Error);
    EXPECT_EQ(toasts.items[0].duration, std::chrono::seconds(5));
}

TEST(Toasts, ExpireAtExactlyFiveSeconds) {
    Toasts toasts;
    toasts.push("old", ToastKind::Info);
    toasts.start_new(kStart);
    toasts.push("new", ToastKind::Info);
    // Only the toast without a start time is stamped here: "old" keeps kStart and "new" gets
    // kStart plus one second.
    toasts.start_new(kStart + milliseconds(1000));
    // expire reports true while toasts remain; one nanosecond short of five seconds, no toast is
    // old enough to go.
    EXPECT_TRUE(toasts.expire(kStart + std::chrono::seconds(5) - std::chrono::nanoseconds(1)));
    EXPECT_EQ(toasts.items.size(), 2u);
    EXPECT_TRUE(toasts.expire(kStart + std::chrono::seconds(5)));
    ASSERT_EQ(toasts.items.size(), 1u);
    EXPECT_EQ(toasts.items[0].message, "new");
    // "new" started a second later, so at six seconds its age is exactly five and it goes too,
    // leaving the list empty and expire false.
    EXPECT_FALSE(toasts.expire(kStart + std::chrono::seconds(6)));
    EXPECT_TRUE(toasts.items.empty());
    // Ids are never reused.
    toasts.push("again", ToastKind::Info);
    EXPECT_EQ(toasts.items[0].id, 2u);
}

// A frame begins, one of its steps waits seconds on another instance's lock, then pushes its
// toast; the frame still draws with the time it began at, and the next frame begins after the
// wait. The toast must be seen for its whole five seconds from then on, and a toast already
// showing must keep its own time.
TEST(Toasts, AToastPushedAfterAWaitIsSeenForItsWholeTime) {
    const auto height = [](const std::string&) { return 15.0f; };
    // Collects the messages of cards painted at full alpha, which leaves out toasts fading in or
    // out and toasts not placed at all.
    const auto shown = [&](const Toasts& toasts, Instant now) {
        std::vector<std::string> messages;
        for (const ToastPlacement& place : layout_toasts(toasts, now, 1200, 800, height)) {
            if (place.fade.alpha == 255) {
                messages.push_back(toasts.items[place.index].message);
            }
        }
        return messages;
    };
    using Shown = std::vector<std::string>;
    Toasts toasts;
    toasts.push("earlier", ToastKind::Info);
    toasts.start_new(kStart - milliseconds(1000));

    toasts.start_new(kStart);
    // Pushed after this frame's start_new, the toast has no start time yet and takes no room in
    // the frame drawn at kStart.
    toasts.push("failed after the wait", ToastKind::Error);
    EXPECT_TRUE(toasts.expire(kStart));
    EXPECT_EQ(shown(toasts, kStart), Shown{"earlier"});

    // At 5.2 seconds later the earlier toast is 6.2 seconds old and expires, while start_new gives
    // the waiting toast its start only now.
    const Instant next = kStart + milliseconds(5200);
    toasts.start_new(next);
    EXPECT_TRUE(toasts.expire(next));
    ASSERT_EQ(toasts.items.size(), 1u) << "the earlier toast had its five seconds";
    // The fade-in ends at 200 ms and the fade-out begins at 4700 ms, so at these ages the card is
    // fully opaque.
    for (const int ms : {200, 2500, 4700}) {
        EXPECT_EQ(shown(toasts, next + milliseconds(ms)), Shown{"failed after the wait"}) << ms;
    }
    EXPECT_FALSE(toasts.expire(next + std::chrono::seconds(5)));
}

TEST(ToastFade, InOverPointTwoOutOverPointThree) {
    const auto duration = std::chrono::seconds(5);
    struct Case {
        int age_ms;
        std::uint8_t alpha;
    };
    // The fade is linear: 100 ms into the 200 ms fade-in gives 255 × 0.5 = 127.5, cut to 127, and
    // 150 ms before the end of the 300 ms fade-out gives the same.
    const Case cases[] = {
        {0, 0}, {100, 127}, {200, 255}, {2500, 255}, {4700, 255}, {4850, 127}, {5000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toast_fade(milliseconds(c.age_ms), duration).alpha, c.alpha) << c.age_ms;
    }
    // In the last ~1.2 ms the alpha is already 0 while the opacity is still above 0.
    const ToastFade late = toast_fade(duration - std::chrono::microseconds(500), duration);
    EXPECT_EQ(late.alpha, 0);
    EXPECT_GT(late.opacity, 0.0f);
}

TEST(ToastLayout, StacksUpwardFromTheBottomRight) {
    Toasts toasts;
    toasts.push("one line", ToastKind::Info);
    toasts.push("three\nlines\nhere", ToastKind::Success);
    toasts.push("one line", ToastKind::Error);
    toasts.start_new(kStart);
    auto height = [](const std::string& text) {
        return text.find('\n') == std::string::npos ? 15.0f : 45.0f;
    };
    const auto places = layout_toasts(toasts, kStart + std::chrono::seconds(1), 1200, 800, height);
    ASSERT_EQ(places.size(), 3u);
    // x is the width less a 16 px margin and the 300 px card. The first toast pushed sits lowest,
    // 16 px above the bottom.
    EXPECT_FLOAT_EQ(places[0].x, 1200 - 16 - 300);
    EXPECT_FLOAT_EQ(places[0].height, 48);
    EXPECT_FLOAT_EQ(places[0].y, 800 - 16 - 48);
    EXPECT_FLOAT_EQ(places[1].height, 45 + 28);
    // Each card rises above the one below by that card's height plus an 8 px gap: 48 + 8 = 56,
    // then 73 + 8 = 81.
    EXPECT_FLOAT_EQ(places[1].y, 800 - 16 - 73 - 56);
    EXPECT_FLOAT_EQ(places[2].y, 800 - 16 - 48 - (56 + 81));
}

TEST(ToastLayout, ToastsAtZeroOpacityOrNotStartedTakeNoRoom) {
    Toasts toasts;
    toasts.push("fresh", ToastKind::Info);
    toasts.push("older", ToastKind::Info);
    toasts.start_new(kStart);
    toasts.items[0].created = kStart + std::chrono::seconds(1);  // age 0: opacity 0
    toasts.push("not started", ToastKind::Info);
    auto height = [](const std::string&) { return 15.0f; };
    const auto places = layout_toasts(toasts, kStart + std::chrono::seconds(1), 1000, 700, height);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].index, 1u);
    // The lone placed toast takes the bottom slot, so skipped toasts leave no gap.
    EXPECT_FLOAT_EQ(places[0].y, 700 - 16 - 48);
}

TEST(ToastKind, ColoursAndIcons) {
    EXPECT_EQ(toast_kind_color(ToastKind::Info), Color32::hex(0x22D3EE));
    EXPECT_EQ(toast_kind_color(ToastKind::Success), Color32::hex(0x10B981));
    EXPECT_EQ(toast_kind_color(ToastKind::Warning), Color32::hex(0xFBBF24));
    EXPECT_EQ(toast_kind_color(ToastKind::Error), Color32::hex(0xF43F5E));
    EXPECT_EQ(toast_kind_icon(ToastKind::Info), Icon::Circle);
    EXPECT_EQ(toast_kind_icon(ToastKind::Success), Icon::Check);
    EXPECT_EQ(toast_kind_icon(ToastKind::Warning), Icon::Circle);
    EXPECT_EQ(toast_kind_icon(ToastKind::Error), Icon::X);
}

}  // namespace
}  // namespace moss
