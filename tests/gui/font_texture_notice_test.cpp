// The graphics driver's refusal of a larger font texture, seen through whole headless frames of the
// App: told once a run, in an Error toast, in the interface's language.
#include <gtest/gtest.h>

#include <chrono>

#include "gui/app_frames_support.h"
#include "gui/mod.h"

namespace moss {
namespace {

using namespace std::chrono_literals;
using FontTextureRefusal = testing::AppFrames;

TEST_F(FontTextureRefusal, IsToldOnceARun) {
    store_settings(R"({"language": "German"})");
    auto app = make_app();
    const Instant start = Clock::now();
    run_frame(*app, start);
    run_frame(*app, start + 16ms);
    EXPECT_TRUE(app->toasts.items.empty());

    Frame refused = frame_at(start + 32ms);
    refused.font_texture_refused = true;
    run_frame(*app, refused);
    ASSERT_EQ(app->toasts.items.size(), 1u);
    EXPECT_EQ(app->toasts.items[0].kind, ToastKind::Error);
    EXPECT_EQ(app->toasts.items[0].message,
              "Der Grafiktreiber hat eine größere Schrifttextur abgelehnt: weitere Zeichen in "
              "Namen werden als � angezeigt.");

    // Refused again (at another density, say), before and after the toast's time ran out.
    Frame again = frame_at(start + 1s);
    again.font_texture_refused = true;
    run_frame(*app, again);
    EXPECT_EQ(app->toasts.items.size(), 1u);
    run_frame(*app, start + 10s);
    Frame later = frame_at(start + 11s);
    later.font_texture_refused = true;
    run_frame(*app, later);
    EXPECT_TRUE(app->toasts.items.empty());
}

}  // namespace
}  // namespace moss
