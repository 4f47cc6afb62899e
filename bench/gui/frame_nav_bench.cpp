// The cost of a whole headless frame (App::update) with the toolkit's keyboard navigation on,
// against the same frame with it off: a scanned tab in the treemap, the same tab with the history
// panel open, and a frame in which Tab moves the focus. A frame lasts 16 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "gui/fonts.h"
#include "gui/mod.h"

namespace {

using moss::App;
using moss::Clock;

// A folder of 40 subfolders with 50 files each under the temporary folder, and a home for
// settings and history beside it; removed when dropped.
class BenchFolder {
  public:
    BenchFolder()
        : base_(std::filesystem::temp_directory_path() /
                ("moss-frame-bench-" + std::to_string(::getpid()))) {
        for (int d = 0; d < 40; ++d) {
            const std::filesystem::path folder = data() / ("folder" + std::to_string(d));
            std::filesystem::create_directories(folder);
            for (int f = 0; f < 50; ++f) {
                std::ofstream(folder / ("file" + std::to_string(f) + ".bin"))
                    << std::string(static_cast<std::size_t>(100 + d * 37 + f * 11), 'x');
            }
        }
        ::setenv("XDG_CONFIG_HOME", (base_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (base_ / "share").c_str(), 1);
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::filesystem::path data() const { return base_ / "data"; }

  private:
    std::filesystem::path base_;
};

class HeadlessApp {
  public:
    explicit HeadlessApp(bool navigation) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        fonts_ = moss::build_fonts(*io.Fonts, 1.0f, std::nullopt, std::nullopt);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.DisplaySize = ImVec2(1200, 800);
        io.DeltaTime = 1.0f / 60.0f;
        for (int key = 0; key < ImGuiKey_COUNT; ++key) {
            io.KeyMap[key] = 400 + key;
        }
        moss::TextureLoader loader = [](moss::RgbaImage image,
                                        std::string name) -> moss::TextureHandle {
            return std::make_shared<const moss::Texture>(ImTextureID{}, image.width, image.height,
                                                         std::move(name), nullptr);
        };
        moss::CreationContext context{ImGui::GetStyle(), loader};
        app_ = moss::create_app(context, folder_.data());
        if (!navigation) {
            io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
        }
        const auto end = Clock::now() + std::chrono::seconds(20);
        while (app_->active().scanning && Clock::now() < end) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 10; ++i) {
            frame();
        }
    }
    ~HeadlessApp() {
        app_.reset();
        ImGui::DestroyContext();
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    void frame() {
        moss::Frame frame;
        frame.now = Clock::now();
        frame.wall_now = std::chrono::system_clock::now();
        frame.fonts = &fonts_;
        ImGui::NewFrame();
        app_->update(frame);
        ImGui::Render();
    }

    App& app() { return *app_; }

  private:
    BenchFolder folder_;
    moss::FontSet fonts_;
    std::unique_ptr<App> app_;
};

void BM_Frame(benchmark::State& state) {
    HeadlessApp headless(state.range(0) != 0);
    headless.app().history_open = state.range(1) != 0;
    headless.frame();
    for (auto _ : state) {
        headless.frame();
    }
    state.SetLabel(std::string(state.range(0) != 0 ? "navigation" : "no navigation") +
                   (state.range(1) != 0 ? ", history panel" : ", treemap"));
}
BENCHMARK(BM_Frame)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

// Every other frame presses Tab, so the focus walks over the controls of the central panel.
void BM_FrameWithTab(benchmark::State& state) {
    HeadlessApp headless(true);
    ImGuiIO& io = ImGui::GetIO();
    bool down = false;
    for (auto _ : state) {
        down = !down;
        io.KeysDown[io.KeyMap[ImGuiKey_Tab]] = down;
        headless.frame();
    }
}
BENCHMARK(BM_FrameWithTab);

}  // namespace
