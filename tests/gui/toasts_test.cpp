#include "gui/toasts.h"
#include "gui/toast_style.h"

#include <gtest/gtest.h>

namespace moss {
namespace {

using std::chrono::milliseconds;

const Instant kStart{std::chrono::seconds(1000)};

TEST(Toasts, PushGivesIncreasingIdsAndKeepsOrder) {
    Toasts toasts;
    toasts.push("Saved", ToastKind::Success, kStart);
    toasts.push("Saved", ToastKind::Success, kStart);
    std::string owned = "Gone";
    toasts.push_string(std::move(owned), ToastKind::Error, kStart + milliseconds(10));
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
    toasts.push("old", ToastKind::Info, kStart);
    toasts.push("new", ToastKind::Info, kStart + milliseconds(1000));
    EXPECT_TRUE(toasts.expire(kStart + std::chrono::seconds(5) - std::chrono::nanoseconds(1)));
    EXPECT_EQ(toasts.items.size(), 2u);
    EXPECT_TRUE(toasts.expire(kStart + std::chrono::seconds(5)));
    ASSERT_EQ(toasts.items.size(), 1u);
    EXPECT_EQ(toasts.items[0].message, "new");
    EXPECT_FALSE(toasts.expire(kStart + std::chrono::seconds(6)));
    EXPECT_TRUE(toasts.items.empty());
    // Ids are never reused.
    toasts.push("again", ToastKind::Info, kStart);
    EXPECT_EQ(toasts.items[0].id, 2u);
}

TEST(ToastFade, InOverPointTwoOutOverPointThree) {
    const auto duration = std::chrono::seconds(5);
    struct Case {
        int age_ms;
        std::uint8_t alpha;
    };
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
    toasts.push("one line", ToastKind::Info, kStart);
    toasts.push("three\nlines\nhere", ToastKind::Success, kStart);
    toasts.push("one line", ToastKind::Error, kStart);
    auto height = [](const std::string& text) {
        return text.find('\n') == std::string::npos ? 15.0f : 45.0f;
    };
    const auto places = layout_toasts(toasts, kStart + std::chrono::seconds(1), 1200, 800, height);
    ASSERT_EQ(places.size(), 3u);
    EXPECT_FLOAT_EQ(places[0].x, 1200 - 16 - 300);
    EXPECT_FLOAT_EQ(places[0].height, 48);
    EXPECT_FLOAT_EQ(places[0].y, 800 - 16 - 48);
    EXPECT_FLOAT_EQ(places[1].height, 45 + 28);
    EXPECT_FLOAT_EQ(places[1].y, 800 - 16 - 73 - 56);
    EXPECT_FLOAT_EQ(places[2].y, 800 - 16 - 48 - (56 + 81));
}

TEST(ToastLayout, ToastAtZeroOpacityTakesNoRoom) {
    Toasts toasts;
    toasts.push("fresh", ToastKind::Info, kStart);  // age 0: opacity 0
    toasts.push("older", ToastKind::Info, kStart - std::chrono::seconds(1));
    auto height = [](const std::string&) { return 15.0f; };
    const auto places = layout_toasts(toasts, kStart, 1000, 700, height);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].index, 1u);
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
