// The sunburst against a 16 ms frame, in a headless toolkit context and a 1920 × 1080 view:
// (a) a rebuild of the ring cache on trees of a million nodes, next to the layout as first
//     written (every child list copied, every child sorted) as the baseline of the same run;
// (b) one whole sunburst_view frame on a folder of 100,000 children with the pointer on the
//     ring-1 segment with the most descendants (rings, highlight, legend, tooltip);
// (c) one legend resize-drag frame, with its settings save (atomic write and fsync) and, as
//     the baseline, without it;
// (d) a live resize of the window on the folder of (b): the view 3 px narrower every frame, so
//     every frame lays the rings out again and lists the legend anew.
// Each reports frame_ratio = median ms ÷ 16 ms, and (b) and (c) the vertices of the frame.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <stdlib.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "../../tests/gui/sunburst_trees.h"
#include "gui/mod.h"
#include "gui/sunburst/ring_geometry.h"
#include "gui/sunburst/sunburst_layout.h"
#include "gui/views.h"
#include "platform/gui/toolkit_memory.h"

namespace {

using namespace moss;

constexpr float kViewWidth = 1920.0f;
constexpr float kViewHeight = 1080.0f;
constexpr double kFrameMs = 16.0;

// Trees made by hand, as the tests make them.
using Maker = moss::test::TreeMaker;

// (a) trees: a root of 100,000 folders of nine files; ten children per level; one folder of
// 1,000,000 files. Sizes vary so that sorting has work to do.
Tree wide_folders() {
    Maker m;
    const NodeIndex root = m.add("n", std::nullopt, 0, true);
    std::uint64_t total = 0;
    for (int i = 0; i < 100'000; ++i) {
        const NodeIndex d = m.add("n", root, 0, true);
        std::uint64_t sum = 0;
        for (int f = 0; f < 9; ++f) {
            const std::uint64_t size =
                1000 + static_cast<std::uint64_t>((i * 7919 + f * 31) % 5000);
            m.add("n", d, size, false);
            sum += size;
        }
        m.tree.set_size(d, sum);
        m.tree.set_disk_size(d, sum);
        total += sum;
    }
    m.tree.set_size(root, total);
    m.tree.set_disk_size(root, total);
    return std::move(m.tree);
}

std::uint64_t fill_tenfold(Maker& m, NodeIndex parent, int levels, std::uint64_t& seed) {
    if (levels == 0) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        const std::uint64_t size = 1 + (seed >> 44);
        m.tree.set_size(parent, size);
        m.tree.set_disk_size(parent, size);
        return size;
    }
    std::uint64_t sum = 0;
    for (int i = 0; i < 10; ++i) {
        const NodeIndex child = m.add("n", parent, 0, levels > 1);
        sum += fill_tenfold(m, child, levels - 1, seed);
    }
    m.tree.set_size(parent, sum);
    m.tree.set_disk_size(parent, sum);
    return sum;
}

Tree ten_per_level() {
    Maker m;
    const NodeIndex root = m.add("n", std::nullopt, 0, true);
    std::uint64_t seed = 3;
    fill_tenfold(m, root, 6, seed);  // 1,111,111 nodes
    return std::move(m.tree);
}

Tree million_files() {
    Maker m;
    const NodeIndex root = m.add("n", std::nullopt, 0, true);
    std::uint64_t total = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        const std::uint64_t size = 1 + static_cast<std::uint64_t>((i * 2654435761u) % 100'000);
        m.add("n", root, size, false);
        total += size;
    }
    m.tree.set_size(root, total);
    m.tree.set_disk_size(root, total);
    return std::move(m.tree);
}

// The layout as first written: a copy of every child list, every child sorted, then skipped.
struct Record {
    NodeIndex node;
    std::uint64_t value;
    bool is_dir;
    std::vector<std::uint32_t> children;
};

void literal_layout(const Tree& tree, ChildList children, std::uint64_t parent_value, float start,
                    float sweep, std::uint64_t depth, float inner, float ring,
                    std::vector<SunburstSegment>& out, NodeIndex parent_id) {
    if (depth > 5 || children.empty()) {
        return;
    }
    std::vector<Record> records;
    for (const std::uint32_t id : children) {
        if (!tree.contains(id) || tree.node(id).name().empty()) {
            continue;
        }
        const NodeRef n = tree.node(id);
        const ChildList list = n.children();
        records.push_back(Record{id, n.disk_size(), n.is_dir(), {list.begin(), list.end()}});
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.value > b.value; });
    float a = start;
    for (const Record& r : records) {
        if (r.value == 0) {
            continue;
        }
        const float t = static_cast<float>(r.value) / static_cast<float>(parent_value) * sweep;
        if (t < 0.01f) {
            continue;
        }
        out.push_back(SunburstSegment{parent_id, r.node, depth, r.value, a, a + t, inner,
                                      inner + ring, r.is_dir});
        if (r.is_dir && !r.children.empty()) {
            literal_layout(tree, ChildList(r.children), r.value, a, t, depth + 1, inner + ring,
                           ring, out, r.node);
        }
        a += t;
    }
}

const Tree& tree_for(int which) {
    static const Tree trees[] = {wide_folders(), ten_per_level(), million_files()};
    return trees[which];
}

// Times each iteration and reports the median against a 16 ms frame.
class FrameTimer {
  public:
    explicit FrameTimer(benchmark::State& state) : state_(state) {}
    template <class F>
    void time(F&& body) {
        const auto start = std::chrono::steady_clock::now();
        body();
        times_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    void report() {
        std::sort(times_.begin(), times_.end());
        const double median = times_.empty() ? 0.0 : times_[times_.size() / 2];
        state_.counters["median_ms"] = median;
        state_.counters["frame_ratio"] = median / kFrameMs;
    }

  private:
    benchmark::State& state_;
    std::vector<double> times_;
};

void BM_Rebuild(benchmark::State& state) {
    const Tree& tree = tree_for(static_cast<int>(state.range(0)));
    const bool literal = state.range(1) != 0;
    const float radius = kViewHeight * 0.5f * 0.95f;
    const float hole = radius * 0.15f;
    FrameTimer timer(state);
    std::size_t segments = 0;
    for (auto _ : state) {
        timer.time([&] {
            std::vector<SunburstSegment> out;
            if (literal) {
                literal_layout(tree, tree.node(0).children(), tree.node(0).disk_size(), 0.0f,
                               kFullCircle, 1, hole, (radius - hole) / 5.0f, out, 0);
            } else {
                out = layout_sunburst_chart(SunburstLayoutParams{}, tree, 0, hole, radius);
            }
            segments = out.size();
            benchmark::DoNotOptimize(out.data());
        });
    }
    timer.report();
    state.counters["segments"] = static_cast<double>(segments);
}
// Trees: 0 wide folders, 1 ten per level, 2 one folder of a million files. Second: 1 = baseline.
BENCHMARK(BM_Rebuild)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"tree", "literal"})
    ->Unit(benchmark::kMillisecond);

// A headless context with a built font atlas and an App with one sunburst tab.
struct Headless {
    FontSet fonts;
    std::unique_ptr<App> app;
    Instant now = Instant() + std::chrono::hours(1);

    Headless() {
        // As the window does: large toolkit buffers on huge pages.
        use_toolkit_memory();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        fonts = build_fonts(*io.Fonts, 1.0f, std::nullopt, std::nullopt);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.DisplaySize = ImVec2(kViewWidth, kViewHeight);
        io.DeltaTime = 1.0f / 60.0f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        app = std::make_unique<App>([](RgbaImage image, std::string name) -> TextureHandle {
            return std::make_shared<const Texture>(ImTextureID{}, image.width, image.height,
                                                   std::move(name), nullptr);
        });
        app->tabs.emplace_back(now);
        app->tabs[0].view_mode = ViewMode::Sunburst;
    }
    ~Headless() {
        app.reset();
        ImGui::DestroyContext();
    }

    std::size_t frame(Rect view = Rect{0, 0, kViewWidth, kViewHeight}) {
        now += std::chrono::milliseconds(16);
        Frame f;
        f.now = now;
        f.fonts = &fonts;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(kViewWidth, kViewHeight));
        ImGui::Begin("host", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
        sunburst_view(*app, view, f);
        ImGui::End();
        ImGui::Render();
        return static_cast<std::size_t>(ImGui::GetDrawData()->TotalVtxCount);
    }
};

// (b) 100,000 children: one folder of half the total holding 314 folders, 314 more folders of
// the ring's smallest shown sweep, each the head of a chain down to ring 5, and 99,371 files of
// one byte that the legend lists and the rings leave out.
Tree hundred_thousand_children() {
    Maker m;
    const NodeIndex root = m.add("n", std::nullopt, 0, true);
    constexpr std::uint64_t kUnit = 1'000'000'000;
    const auto chain = [&](NodeIndex head, int rings) {
        NodeIndex at = head;
        for (int r = 0; r < rings; ++r) {
            at = m.add("n", at, kUnit, true);
        }
    };
    const NodeIndex big = m.add("n", root, 314 * kUnit, true);
    for (int i = 0; i < 314; ++i) {
        chain(m.add("n", big, kUnit, true), 3);
    }
    for (int i = 0; i < 314; ++i) {
        chain(m.add("n", root, kUnit, true), 4);
    }
    const int files = 100'000 - 315;
    for (int i = 0; i < files; ++i) {
        m.add("n", root, 1, false);
    }
    const std::uint64_t total = 628 * kUnit + static_cast<std::uint64_t>(files);
    m.tree.set_size(root, total);
    m.tree.set_disk_size(root, total);
    return std::move(m.tree);
}

void BM_ViewFrame(benchmark::State& state) {
    Headless h;
    h.app->tabs[0].tree = hundred_thousand_children();
    h.frame();
    const TabState& tab = h.app->tabs[0];
    // The big folder's ring-1 segment spans half the circle from angle 0.
    const float radius = kViewHeight * 0.5f * 0.95f;
    const float hole = radius * 0.15f;
    const float r = hole + (radius - hole) / 10.0f;
    ImGui::GetIO().MousePos = ImVec2(kViewWidth / 2, kViewHeight / 2 + r);
    h.frame();
    FrameTimer timer(state);
    std::size_t vertices = 0;
    for (auto _ : state) {
        timer.time([&] { vertices = h.frame(); });
    }
    timer.report();
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["segments"] = static_cast<double>(tab.sunburst_segments.size());
    state.counters["hovered"] = tab.sunburst_hover == 1 ? 1 : 0;
}
BENCHMARK(BM_ViewFrame)->Unit(benchmark::kMillisecond);

// (c) a small folder, the pointer dragging the legend's bottom edge one pixel a frame, up and
// down so the size keeps changing. Argument 1 saves the settings for real (into a temporary
// settings folder), 0 counts the saves only.
void BM_LegendResizeFrame(benchmark::State& state) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / "moss-sunburst-bench";
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    Headless h;
    Maker m;
    const NodeIndex root = m.add("n", std::nullopt, 100, true);
    for (int i = 0; i < 10; ++i) {
        m.add("n", root, 10, i % 2 == 0);
    }
    h.app->tabs[0].tree = std::move(m.tree);
    int saves = 0;
    if (state.range(0) == 0) {
        h.app->save_config = [&saves](const Config&) { ++saves; };
    } else {
        h.app->save_config = [&saves](const Config& config) {
            ++saves;
            (void)config.save();
        };
    }
    ImGuiIO& io = ImGui::GetIO();
    // Default panel: 200 × 400 at (1704, 16); bottom edge at y = 416.
    const float x = 1800;
    io.MousePos = ImVec2(x, 416);
    h.frame();
    io.MouseDown[0] = true;
    h.frame();
    FrameTimer timer(state);
    std::size_t vertices = 0;
    int step = 0;
    for (auto _ : state) {
        const float y = 416.0f + static_cast<float>(step % 40 < 20 ? step % 20 : 20 - step % 20);
        ++step;
        io.MousePos = ImVec2(x, y + 1.0f);
        timer.time([&] { vertices = h.frame(); });
    }
    io.MouseDown[0] = false;
    h.frame();
    timer.report();
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["saves_per_frame"] =
        static_cast<double>(saves) / static_cast<double>(std::max<std::int64_t>(step, 1));
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_LegendResizeFrame)->Arg(0)->Arg(1)->ArgName("save")->Unit(benchmark::kMillisecond);

// (d) The pointer rests outside the window, as it does on the window's frame while resizing.
void BM_ResizeFrame(benchmark::State& state) {
    Headless h;
    h.app->tabs[0].tree = hundred_thousand_children();
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    h.frame();
    FrameTimer timer(state);
    std::size_t vertices = 0;
    int step = 0;
    for (auto _ : state) {
        ++step;
        const Rect view{0, 0, kViewWidth - static_cast<float>(3 * (step % 100)), kViewHeight};
        timer.time([&] { vertices = h.frame(view); });
    }
    timer.report();
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["segments"] = static_cast<double>(h.app->tabs[0].sunburst_segments.size());
}
BENCHMARK(BM_ResizeFrame)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
