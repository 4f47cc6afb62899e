// Whole-App frames without a window, for the benchmarks of bench/gui: a toolkit context with a
// display and a key map, textures that are never uploaded, and one frame as the shell runs it.
#pragma once

#include <imgui.h>

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "gui/mod.h"

namespace moss::bench {

// A scratch folder under the temporary folder: `data()` for what a benchmark scans, and the
// settings and history beside it (the process's XDG folders point there). Removed when dropped.
class ScratchHome {
  public:
    explicit ScratchHome(const std::string& name)
        : base_(std::filesystem::temp_directory_path() /
                (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(data());
        ::setenv("XDG_CONFIG_HOME", (base_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (base_ / "share").c_str(), 1);
    }
    ~ScratchHome() {
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    std::filesystem::path data() const { return base_ / "data"; }

  private:
    std::filesystem::path base_;
};

inline void start_headless_toolkit(ImVec2 display) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = display;
    io.DeltaTime = 1.0f / 60.0f;
    for (int key = 0; key < ImGuiKey_COUNT; ++key) {
        io.KeyMap[key] = 400 + key;
    }
}

inline TextureLoader unuploaded_textures() {
    return [](RgbaImage image, std::string name) -> TextureHandle {
        return std::make_shared<const Texture>(ImTextureID{}, image.width, image.height,
                                               std::move(name), nullptr);
    };
}

// One frame of the App at the present moment, as the shell runs it.
inline Frame app_frame(App& app, const FontSet& fonts) {
    Frame frame;
    frame.now = Clock::now();
    frame.wall_now = std::chrono::system_clock::now();
    frame.fonts = &fonts;
    ImGui::NewFrame();
    app.update(frame);
    ImGui::Render();
    return frame;
}

// The App created on `folder` as the shell creates it.
inline std::unique_ptr<App> app_on(const std::filesystem::path& folder) {
    CreationContext context{ImGui::GetStyle(), unuploaded_textures()};
    return create_app(context, folder);
}

// Frames until the App's scan ends (20 s at most), then `settle_frames` frames more;
// `on_frame` sees every frame.
template <class OnFrame>
void run_until_scanned(App& app, const FontSet& fonts, int settle_frames, OnFrame on_frame) {
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (app.active().scanning && Clock::now() < end) {
        on_frame(app_frame(app, fonts));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < settle_frames; ++i) {
        on_frame(app_frame(app, fonts));
    }
}

}  // namespace moss::bench
