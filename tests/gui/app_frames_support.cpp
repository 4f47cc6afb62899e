/*
 * Drives the application headlessly for tests. SetUp points the config and data homes at a
 * temporary directory and starts a toolkit context with fonts. make_app builds an App whose
 * textures are plain records with no toolkit ID. run_frame wraps one update in the toolkit's frame
 * bracket. ScannedAppFrames builds on this: it scans a small folder first, then steps a fake clock
 * 16 ms per frame and follows each frame with the repaints it asks for.
 */
#include "app_frames_support.h"

#include "gui/headless_context_support.h"

#include <stdlib.h>

#include <algorithm>
#include <thread>

namespace moss::testing {

// Set before any App is made, so that settings and history land in the temporary home.
void AppFrames::SetUp() {
    ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    // The 1200 by 800 display size is what the pixel positions in the key tests assume.
    fonts_ = start_headless_context(ImVec2(1200, 800));
}

void AppFrames::TearDown() {
    ImGui::DestroyContext();
}

void AppFrames::store_settings(const std::string& json) {
    write_text(home_ / "config/mossgrange/config.json", json);
}

std::unique_ptr<App> AppFrames::make_app(std::optional<std::filesystem::path> start_folder,
                                         FolderDialog dialog) {
    CreationContext context{ImGui::GetStyle(), fake_loader(), [] {}, std::move(dialog)};
    return create_app(context, std::move(start_folder));
}

Frame AppFrames::frame_at(Instant now) const {
    Frame frame;
    frame.now = now;
    frame.wall_now = std::chrono::system_clock::now();
    frame.fonts = &fonts_;
    return frame;
}

Frame AppFrames::run_frame(App& app, Instant now, WindowGeometry geometry) {
    Frame frame = frame_at(now);
    frame.geometry = geometry;
    run_frame(app, frame);
    return frame;
}

// Only NewFrame and EndFrame are called, so nothing is rendered; the Frame passed in comes back
// carrying the repaint requests the update left in it.
void AppFrames::run_frame(App& app, Frame& frame) {
    ImGui::NewFrame();
    app.update(frame);
    ImGui::EndFrame();
}

bool AppFrames::run_until_scans_end(App& app) {
    // The ten-second deadline is on the wall clock, and the 5 ms sleep between frames gives the
    // background scans time to finish.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < end) {
        run_frame(app, Clock::now());
        if (std::none_of(app.tabs.begin(), app.tabs.end(),
                         [](const TabState& tab) { return tab.scanning; })) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TextureLoader AppFrames::fake_loader() {
    return [](RgbaImage image, std::string name) -> TextureHandle {
        return std::make_shared<const Texture>(ImTextureID{}, image.width, image.height,
                                               std::move(name), nullptr);
    };
}

void ScannedAppFrames::write_data() {
    data_.file("a.txt", 1000);
    data_.file("sub/b.bin", 2000);
}

void ScannedAppFrames::SetUp() {
    AppFrames::SetUp();
    write_data();
    app_ = make_app(data_.path());
    ASSERT_TRUE(run_until_scans_end(*app_));
    frame();
}

void ScannedAppFrames::frame(std::vector<KeyPress> keys, const char* typed) {
    if (typed != nullptr) {
        ImGui::GetIO().AddInputCharactersUTF8(typed);
    }
    now_ += std::chrono::milliseconds(16);
    Frame first = frame_at(now_);
    first.key_presses = std::move(keys);
    run_frame(*app_, first);
    bool again = first.repaint.now;
    // At most four follow-up frames, so a control that keeps asking for repaints stops after five
    // frames in all.
    for (int i = 0; i < 4 && again; ++i) {
        now_ += std::chrono::milliseconds(16);
        again = run_frame(*app_, now_).repaint.now;
    }
}

void ScannedAppFrames::pointer(ImVec2 position, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = position;
    io.MouseDown[0] = down;
    frame();
}

}  // namespace moss::testing
