// Headless toolkit frames for window tests: a context with a built font atlas and no window, a
// pointer and a key list the test drives, and a look at what was painted.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "gui/fonts.h"
#include "gui/frame.h"
#include "gui/mod.h"
#include "gui/texture.h"
#include "support/temp_dir.h"

namespace moss::testing {

class UiDriver {
  public:
    // With `system_faces` the fonts are the sans faces the window itself would find.
    explicit UiDriver(ImVec2 display = ImVec2(1200, 800), bool system_faces = false);
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    // One frame at `now`: pointer and keys as set, `body` between NewFrame and Render. The key
    // list is emptied afterwards; the pointer stays where it is.
    Frame run(const std::function<void(Frame&)>& body);
    Frame run(const std::function<void(Frame&)>& body, Instant now);

    void move_pointer(ImVec2 at) { pointer_ = at; }
    void hold(ImGuiMouseButton button, bool down) { held_[button] = down; }
    void press_key(Key key, bool ctrl = false) { keys_.push_back(KeyPress{key, ctrl, false}); }
    // Holds the toolkit's own key (text fields read these) for the next frames.
    void hold_toolkit_key(ImGuiKey key, bool down);
    void type(const char* text) { typed_ += text; }

    // A press in one frame and the release in the next, at `at`, each frame running `body`.
    void click(ImVec2 at, const std::function<void(Frame&)>& body,
               ImGuiMouseButton button = ImGuiMouseButton_Left);

    const FontSet& fonts() const { return fonts_; }
    Instant now = Clock::now();

  private:
    FontSet fonts_;
    ImVec2 pointer_{-1000, -1000};
    bool held_[ImGuiMouseButton_COUNT] = {};
    std::vector<KeyPress> keys_;
    std::string typed_;
};

// A loader that makes textures without a renderer.
TextureLoader fake_texture_loader();

// The App as the window makes it, with textures of that loader and its settings and history in
// folders under `home`.
std::unique_ptr<App> app_in_home(const TempDir& home);

// The bounding box of the vertices of `list` that `take` accepts.
std::optional<ImRect> vertex_box(const ImDrawList& list,
                                 const std::function<bool(const ImDrawVert&)>& take);

// The same over every window drawn in the last frame, child windows included.
std::optional<ImRect> painted_box_anywhere(ImU32 color);

// True when the named top-level window was drawn in the last frame.
bool window_drawn(const char* window_name);

// The bounding box of every vertex painted in exactly `color` (straight RGBA, as the toolkit
// takes it) in the named window's draw list, from the last rendered frame.
std::optional<ImRect> painted_box(const char* window_name, ImU32 color);

// Anti-aliased fills and lines set their edges along normals the toolkit scales by the
// processor's reciprocal square-root estimate, whose last bits differ between processors: an
// opaque edge half a pixel in from the shape's may land 2e-4 px off. Painted coordinates are
// compared within this, far above that and far below the half or whole pixel a misplaced shape
// is off by.
inline constexpr float kPaintedTolerance = 1.0f / 256;

// Whether every edge of `painted` lies within kPaintedTolerance of the same edge of `expected`.
::testing::AssertionResult painted_near(const ImRect& painted, const ImRect& expected);

inline ImVec2 center(const ImRect& rect) {
    return ImVec2((rect.Min.x + rect.Max.x) / 2, (rect.Min.y + rect.Max.y) / 2);
}

}  // namespace moss::testing
