/*
 * Runs headless toolkit frames for window tests. The constructor starts a context whose fonts come
 * from the system sans faces or from the defaults. Each `run` copies the pointer, held buttons,
 * typed text and queued key presses into the toolkit's input and the Frame, then runs the body
 * between NewFrame and Render. The free functions then read the draw lists of windows active in
 * the last frame, taking bounding boxes of vertices in one exact colour and comparing them within
 * kPaintedTolerance. app_in_home points the XDG config and data folders under a temporary home
 * before creating the App.
 */
#include "gui/ui_driver_support.h"

#include "gui/headless_context_support.h"
#include "platform/gui/font_lookup.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iterator>
#include <memory>

namespace moss::testing {

UiDriver::UiDriver(ImVec2 display, bool system_faces) {
    if (system_faces) {
        const FontLookup lookup;
        fonts_ = start_headless_context(display, lookup.sans_font(false), lookup.sans_font(true));
    } else {
        fonts_ = start_headless_context(display);
    }
}

UiDriver::~UiDriver() {
    // The driver owns the context it started, so each one ends it on destruction.
    ImGui::DestroyContext();
}

Frame UiDriver::run(const std::function<void(Frame&)>& body) {
    // Without a time, each frame advances the clock by 16 ms from the last one.
    now += std::chrono::milliseconds(16);
    return run(body, now);
}

Frame UiDriver::run(const std::function<void(Frame&)>& body, Instant at) {
    now = at;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = pointer_;
    for (int b = 0; b < ImGuiMouseButton_COUNT; ++b) {
        io.MouseDown[b] = held_[b];
    }
    // Typed text is handed to the toolkit once and then cleared, so it is typed only in this
    // frame.
    io.AddInputCharactersUTF8(typed_.c_str());
    typed_.clear();
    Frame frame;
    frame.now = at;
    frame.wall_now = std::chrono::system_clock::now();
    frame.fonts = &fonts_;
    // The key list is moved into the frame, and the moved-from vector is cleared so it is
    // certainly empty for the next frame.
    frame.key_presses = std::move(keys_);
    keys_.clear();
    ImGui::NewFrame();
    body(frame);
    ImGui::Render();
    return frame;
}

// The press and the release each run a frame 16 ms apart. The pointer stays at `at` afterwards.
void UiDriver::click(ImVec2 at, const std::function<void(Frame&)>& body, ImGuiMouseButton button) {
    move_pointer(at);
    hold(button, true);
    run(body);
    hold(button, false);
    run(body);
}

TextureLoader fake_texture_loader() {
    // The texture has an empty toolkit id, the image's size and the name. No renderer is involved.
    return [](RgbaImage image, std::string name) -> TextureHandle {
        return std::make_shared<const Texture>(ImTextureID{}, image.width, image.height,
                                               std::move(name), nullptr);
    };
}

// Both variables are overwritten before the App is created, so its settings and history land under
// `home`.
std::unique_ptr<App> app_in_home(const TempDir& home) {
    ::setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    CreationContext context{ImGui::GetStyle(), fake_texture_loader()};
    return create_app(context, std::nullopt);
}

void UiDriver::hold_toolkit_key(ImGuiKey key, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    // Any free slot of the key array stands for the key.
    io.KeyMap[key] = 300 + key;
    io.KeysDown[300 + key] = down;
}

namespace {

// The box starts at the first accepted vertex and grows with each later one. If no vertex is
// accepted, it stays empty.
void add_matching(const ImDrawList& list, const std::function<bool(const ImDrawVert&)>& take,
                  std::optional<ImRect>& box) {
    for (const ImDrawVert& vertex : list.VtxBuffer) {
        if (!take(vertex)) {
            continue;
        }
        if (!box) {
            box = ImRect(vertex.pos, vertex.pos);
        } else {
            box->Add(vertex.pos);
        }
    }
}

void add_matching(const ImDrawList& list, ImU32 color, std::optional<ImRect>& box) {
    // Only vertices in exactly that packed colour count, alpha included.
    add_matching(
        list, [color](const ImDrawVert& vertex) { return vertex.col == color; }, box);
}

}  // namespace

std::optional<ImRect> vertex_box(const ImDrawList& list,
                                 const std::function<bool(const ImDrawVert&)>& take) {
    std::optional<ImRect> box;
    add_matching(list, take, box);
    return box;
}

std::optional<ImRect> painted_box_anywhere(ImU32 color) {
    std::optional<ImRect> box;
    for (ImGuiWindow* window : GImGui->Windows) {
        // Windows that exist but were not submitted in the current frame are skipped.
        if (window->LastFrameActive == ImGui::GetFrameCount() && window->DrawList != nullptr) {
            add_matching(*window->DrawList, color, box);
        }
    }
    return box;
}

::testing::AssertionResult painted_near(const ImRect& painted, const ImRect& expected) {
    // Each of the four edges is compared on its own. For example, a painted Min.x of 10.002
    // against 10.0 is 0.002 off, within 1/256 ≈ 0.0039.
    const float gaps[] = {painted.Min.x - expected.Min.x, painted.Min.y - expected.Min.y,
                          painted.Max.x - expected.Max.x, painted.Max.y - expected.Max.y};
    if (std::all_of(std::begin(gaps), std::end(gaps),
                    [](float gap) { return std::abs(gap) <= kPaintedTolerance; })) {
        return ::testing::AssertionSuccess();
    }
    // Nine digits show the float coordinates in full, so a near miss is visible in the message.
    return ::testing::AssertionFailure()
           << std::setprecision(9) << "painted (" << painted.Min.x << ", " << painted.Min.y
           << ") to (" << painted.Max.x << ", " << painted.Max.y << "), expected ("
           << expected.Min.x << ", " << expected.Min.y << ") to (" << expected.Max.x << ", "
           << expected.Max.y << ") within " << kPaintedTolerance;
}

bool window_drawn(const char* window_name) {
    ImGuiWindow* window = ImGui::FindWindowByName(window_name);
    return window != nullptr && window->LastFrameActive == ImGui::GetFrameCount();
}

std::optional<ImRect> painted_box(const char* window_name, ImU32 color) {
    ImGuiWindow* window = ImGui::FindWindowByName(window_name);
    // A missing window and one not drawn this frame both give nullopt, just as a window with no
    // matching vertex does.
    if (window == nullptr || window->DrawList == nullptr ||
        window->LastFrameActive != ImGui::GetFrameCount()) {
        return std::nullopt;
    }
    std::optional<ImRect> box;
    add_matching(*window->DrawList, color, box);
    return box;
}

}  // namespace moss::testing
