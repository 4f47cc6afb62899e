// The window's per-frame input work against the 16 ms a frame may take: the shell's queue handing
// out a frame (idle, and a tap's two frames), and the check whether the toolkit's windows and
// hover have settled, beside the toolkit's own empty frame with the same windows as the baseline.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "gui/window_changes.h"
#include "platform/gui/input_queue.h"

namespace {

void BM_QueueIdleFrame(benchmark::State& state) {
    moss::InputQueue queue;
    for (auto _ : state) {
        benchmark::DoNotOptimize(queue.next_frame());
    }
}
BENCHMARK(BM_QueueIdleFrame);

// A tap arriving in one poll: its press frame and its release frame.
void BM_QueueTapFrames(benchmark::State& state) {
    moss::InputQueue queue;
    for (auto _ : state) {
        queue.push(moss::PointerMoved{{10, 20}});
        queue.push(moss::ButtonChanged{0, true});
        queue.push(moss::ButtonChanged{0, false});
        benchmark::DoNotOptimize(queue.next_frame());
        benchmark::DoNotOptimize(queue.next_frame());
    }
}
BENCHMARK(BM_QueueTapFrames);

// A headless toolkit context showing `windows` small windows each frame.
class ToolkitFrames {
  public:
    explicit ToolkitFrames(int windows) : windows_(windows) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.DisplaySize = ImVec2(1200, 800);
        io.DeltaTime = 1.0f / 60.0f;
    }
    ~ToolkitFrames() { ImGui::DestroyContext(); }

    void begin() {
        ImGui::NewFrame();
        for (int i = 0; i < windows_; ++i) {
            const std::string name = "##window" + std::to_string(i);
            ImGui::Begin(name.c_str());
            ImGui::End();
        }
    }
    void end() { ImGui::EndFrame(); }

  private:
    int windows_;
};

void BM_ToolkitFrameBaseline(benchmark::State& state) {
    ToolkitFrames frames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        frames.begin();
        frames.end();
    }
}
BENCHMARK(BM_ToolkitFrameBaseline)->Arg(40);

void BM_ToolkitFrameWithWindowCheck(benchmark::State& state) {
    ToolkitFrames frames(static_cast<int>(state.range(0)));
    moss::WindowSettling settling;
    for (auto _ : state) {
        frames.begin();
        benchmark::DoNotOptimize(moss::toolkit_windows_unsettled(settling));
        frames.end();
    }
}
BENCHMARK(BM_ToolkitFrameWithWindowCheck)->Arg(40);

}  // namespace
