// The toasts in whole headless frames of the App: the toolkit windows they take, and the cards
// lying inside the window that paints them.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gui/mod.h"
#include "gui/toast_style.h"
#include "gui/ui_driver_support.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

using std::chrono::milliseconds;

constexpr const char* kToastWindow = "##toasts";

class ToastWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        app_ = testing::app_in_home(home_);
        frame(milliseconds(16));
        app_->toasts.items.clear();
    }

    void frame(milliseconds step) {
        ui_.run([this](Frame& f) { app_->update(f); }, ui_.now + step);
    }

    static int window_count() { return ImGui::GetCurrentContext()->Windows.Size; }

    static ImRect window_rect(const char* name) {
        const ImGuiWindow* window = ImGui::FindWindowByName(name);
        return window != nullptr ? window->Rect() : ImRect();
    }

    // Every card painted at full opacity in the kind's colour lies inside the toasts' window.
    static void expect_cards_inside_window(const char* when) {
        const ImRect window = window_rect(kToastWindow);
        for (const ToastKind kind : {ToastKind::Info, ToastKind::Error}) {
            const auto cards = testing::painted_box(kToastWindow, to_imgui(toast_kind_color(kind)));
            ASSERT_TRUE(cards.has_value()) << when;
            EXPECT_TRUE(window.Contains(*cards))
                << when << ": cards " << cards->Min.y << " to " << cards->Max.y << ", window "
                << window.Min.y << " to " << window.Max.y;
        }
    }

    testing::UiDriver ui_;
    testing::TempDir home_;
    std::unique_ptr<App> app_;
};

// A toast every 150 ms, some thirty on screen at a time, 200 shown and gone: the toolkit's list
// of windows, which every frame walks, keeps the length it had with the first toast.
TEST_F(ToastWindow, TheToolkitsWindowCountStaysFlatOver200Toasts) {
    app_->toasts.push("toast 0", ToastKind::Info);
    frame(milliseconds(16));
    frame(milliseconds(500));
    EXPECT_TRUE(testing::window_drawn(kToastWindow));
    const int with_one_toast = window_count();

    int most = with_one_toast;
    for (int i = 1; i < 200; ++i) {
        app_->toasts.push("toast " + std::to_string(i), i % 2 ? ToastKind::Error : ToastKind::Info);
        frame(milliseconds(150));
        most = std::max(most, window_count());
        if (i == 100) {
            expect_cards_inside_window("a full stack");
        }
    }
    frame(milliseconds(5000));
    frame(milliseconds(16));
    EXPECT_TRUE(app_->toasts.items.empty());
    EXPECT_EQ(most, with_one_toast);
    EXPECT_EQ(window_count(), with_one_toast);

    // The next toast alone: its window takes its own card's place and size, not the last stack's.
    app_->toasts.push("after the stack", ToastKind::Info);
    frame(milliseconds(16));
    frame(milliseconds(1000));
    auto card = testing::painted_box(kToastWindow, to_imgui(toast_kind_color(ToastKind::Info)));
    ASSERT_TRUE(card.has_value());
    card->Expand(0.5f);  // the opaque fill ends half a pixel inside the card's edge
    EXPECT_TRUE(testing::painted_near(*card, window_rect(kToastWindow)));
    EXPECT_EQ(window_count(), with_one_toast);
}

}  // namespace
}  // namespace moss
