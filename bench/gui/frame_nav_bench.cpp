// The cost of a whole headless frame (App::update) with the toolkit's keyboard navigation on,
// against the same frame with it off: a scanned tab in the treemap, the same tab with the history
// panel open, and a frame in which Tab moves the focus. A frame lasts 16 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "gui/fonts.h"
#include "gui/mod.h"
#include "headless_app.h"

namespace {

using moss::App;
using moss::Clock;

// A folder of 40 subfolders with 50 files each, in a scratch home.
class BenchFolder {
  public:
    BenchFolder() {
        for (int d = 0; d < 40; ++d) {
            const std::filesystem::path folder = data() / ("folder" + std::to_string(d));
            std::filesystem::create_directories(folder);
            for (int f = 0; f < 50; ++f) {
                std::ofstream(folder / ("file" + std::to_string(f) + ".bin"))
                    << std::string(static_cast<std::size_t>(100 + d * 37 + f * 11), 'x');
            }
        }
    }

    std::filesystem::path data() const { return home_.data(); }

  private:
    moss::bench::ScratchHome home_{"moss-frame-bench"};
};

class HeadlessApp {
  public:
    explicit HeadlessApp(bool navigation) {
        moss::bench::start_headless_toolkit(ImVec2(1200, 800));
        ImGuiIO& io = ImGui::GetIO();
        fonts_ = moss::build_fonts(*io.Fonts, 1.0f, std::nullopt, std::nullopt);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        app_ = moss::bench::app_on(folder_.data());
        if (!navigation) {
            io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
        }
        moss::bench::run_until_scanned(*app_, fonts_, 10, [](const moss::Frame&) {});
    }
    ~HeadlessApp() {
        app_.reset();
        ImGui::DestroyContext();
    }
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    void frame() { moss::bench::app_frame(*app_, fonts_); }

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
