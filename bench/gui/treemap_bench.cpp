// The treemap in a headless 1920×1080 frame. Cases: (0) 100,000 equal folders, (1) 100,000 files
// of heavy-tailed sizes, (2) 1,000 folders of 1,000 files with 20 expanded and the pointer on a
// nested cell, (3) 60,000 equal folders and 40,000 one-byte files (60,001 cells drawn); for the
// frames also (4) 400 labelled files named by narrow letters and (5) the same named by wide ones,
// whose labels are all cut again by their drawn width. The shown folder is one of four equal
// folders under the root, so that a zoom can enter it from its cell.
// Frames: still (pointer resting on a cell), hover moving (pointer 5 px further each frame),
// resize (the view 3 px narrower each frame, laid out again each frame), zoom steps (a double
// click's zoom played through its 32 frames, the rectangle advancing and cells gliding), a zoom
// frame held at one instant, and a scanning frame. Each reports `frame_ratio` = median ms per
// call ÷ 16 ms (one frame at 60 Hz), `max_ms` and, for frames, the vertices and cells drawn.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include "gui/mod.h"
#include "gui/name_glyphs.h"
#include "gui/treemap/tab_treemap.h"
#include "gui/views.h"
#include "platform/gui/font_lookup.h"
#include "platform/gui/toolkit_memory.h"

namespace {

using namespace moss;
using std::chrono::milliseconds;

constexpr Rect kView{0, 0, 1920, 1080};

std::string numbered(const char* prefix, std::size_t i) {
    std::string s(prefix);
    s.append(std::to_string(i));
    return s;
}

// The root holds the shown folder (index 1) and three folders of its size.
struct Builder {
    Tree tree;
    static constexpr NodeIndex kShown = 1;
    Builder() {
        add(std::nullopt, "root", 0, true);
        add(0, "shown", 0, true);
    }
    NodeIndex add(std::optional<NodeIndex> parent, const std::string& name, std::uint64_t size,
                  bool dir) {
        Node n;
        n.name = name;
        n.size = size;
        n.disk_size = size;
        n.is_dir = dir;
        n.parent = parent;
        n.state = NodeState::done();
        if (dir) {
            n.children = std::vector<NodeIndex>{};
        }
        const NodeIndex i = tree.push_node(n);
        if (parent) {
            tree.append_child(*parent, i);
        }
        return i;
    }
    Tree finish() {
        std::uint64_t total = 0;
        for (const NodeIndex child : tree.node(kShown).children()) {
            total += tree.node(child).size();
        }
        tree.set_size(kShown, total);
        tree.set_disk_size(kShown, total);
        for (int i = 0; i < 3; ++i) {
            add(0, numbered("sibling", static_cast<std::size_t>(i)), total, true);
        }
        tree.set_size(0, 4 * total);
        tree.set_disk_size(0, 4 * total);
        return std::move(tree);
    }
};

Tree equal_folders() {
    Builder b;
    for (std::size_t i = 0; i < 100'000; ++i) {
        b.add(Builder::kShown, numbered("d", i), 1'000'000, true);
    }
    return b.finish();
}

Tree heavy_tailed_files() {
    Builder b;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (std::size_t i = 0; i < 100'000; ++i) {
        // Pareto with alpha 1.1 from 1 KiB.
        const double size = 1024.0 / std::pow(1.0 - u(rng), 1.0 / 1.1);
        b.add(Builder::kShown, numbered("f", i) + ".dat",
              static_cast<std::uint64_t>(std::min(size, 1e15)), false);
    }
    return b.finish();
}

Tree million_nodes() {
    Builder b;
    std::mt19937_64 rng(5);
    for (std::size_t d = 0; d < 1000; ++d) {
        const NodeIndex folder = b.add(Builder::kShown, numbered("dir", d), 0, true);
        std::uint64_t total = 0;
        for (std::size_t f = 0; f < 1000; ++f) {
            const std::uint64_t size = 1000 + rng() % 5'000'000;
            total += size;
            b.add(folder, numbered("file", f) + ".bin", size, false);
        }
        b.tree.set_size(folder, total);
        b.tree.set_disk_size(folder, total);
    }
    return b.finish();
}

// Each folder gets a cell of about 4.8 × 7.2 px; the files fold into one Other block.
Tree folders_and_tiny_files() {
    Builder b;
    for (std::size_t i = 0; i < 60'000; ++i) {
        b.add(Builder::kShown, numbered("d", i), 1'000'000, true);
    }
    for (std::size_t i = 0; i < 40'000; ++i) {
        b.add(Builder::kShown, numbered("f", i) + ".txt", 1, false);
    }
    return b.finish();
}

// 400 files of one size: every cell, about 72 px a side, shows a name cut by the character rule
// to 8 of its 30 characters (24 letters, a number, ".txt"). With "W" for the letters each of those
// is still wider than its cell in the interface's face and is cut again by its drawn width; with
// "f" each fits as it is.
Tree named_files(char letter) {
    Builder b;
    for (std::size_t i = 0; i < 400; ++i) {
        std::string name(24, letter);
        name.append(numbered("", 100 + i));
        name.append(".txt");
        b.add(Builder::kShown, name, 1'000'000, false);
    }
    return b.finish();
}

enum class Case {
    EqualFolders,
    HeavyTailedFiles,
    MillionNodes,
    FoldersAndTinyFiles,
    NarrowNames,
    WideNames
};

class Harness {
  public:
    explicit Harness(Case c) {
        // As the window does: large toolkit buffers on huge pages.
        use_toolkit_memory();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        // The named cases measure labels in the interface's own face; the others keep the
        // toolkit's, as they always have.
        const bool own_face = c == Case::NarrowNames || c == Case::WideNames;
        fonts_ = build_fonts(
            *io.Fonts, 1.0f,
            own_face ? read_interface_face(FontLookup().sans_font(false)) : std::nullopt,
            own_face ? read_interface_face(FontLookup().sans_font(true)) : std::nullopt);
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.DisplaySize = ImVec2(kView.max_x, kView.max_y);
        io.DeltaTime = 1.0f / 60.0f;
        app_ = std::make_unique<App>([](RgbaImage image, std::string name) -> TextureHandle {
            return std::make_shared<const Texture>(ImTextureID{}, image.width, image.height,
                                                   std::move(name), nullptr);
        });
        app_->tabs.emplace_back(now_);
        TabState& tab = app_->active();
        tab.size_mode = SizeMode::FileSize;
        switch (c) {
            case Case::EqualFolders:
                tab.tree = equal_folders();
                break;
            case Case::HeavyTailedFiles:
                tab.tree = heavy_tailed_files();
                break;
            case Case::MillionNodes:
                tab.tree = million_nodes();
                break;
            case Case::FoldersAndTinyFiles:
                tab.tree = folders_and_tiny_files();
                break;
            case Case::NarrowNames:
                tab.tree = named_files('f');
                break;
            case Case::WideNames:
                tab.tree = named_files('W');
                break;
        }
        tab.current_node = Builder::kShown;
        relayout_treemap(tab, kView, now_);
        if (c == Case::MillionNodes) {
            // The 20 largest folders shown nested, the pointer inside the first of them.
            std::vector<TreemapItem> items = tab.treemap_items;
            std::sort(items.begin(), items.end(),
                      [](const TreemapItem& a, const TreemapItem& b) { return a.size > b.size; });
            for (std::size_t i = 0; i < 20 && i < items.size(); ++i) {
                tab.expanded_dirs.insert(items[i].id);
            }
            tab.invalidate_layout(now_);
            relayout_treemap(tab, kView, now_);
            for (const TreemapItem& item : tab.treemap_items) {
                if (tab.expanded_dirs.contains(item.id)) {
                    pointer_ =
                        ImVec2((item.rect.min_x + item.rect.max_x) / 2, item.rect.min_y + 40.0f);
                    break;
                }
            }
        } else {
            pointer_ = ImVec2(kView.max_x / 3, kView.max_y / 3);
        }
    }
    ~Harness() {
        app_.reset();
        ImGui::DestroyContext();
    }

    TabState& tab() { return app_->active(); }
    Instant& now() { return now_; }
    ImVec2& pointer() { return pointer_; }

    // One whole frame of the view in `view`; returns the vertices drawn.
    std::size_t frame(Rect view = kView) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pointer_;
        Frame f;
        f.now = now_;
        f.fonts = &fonts_;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("host", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        ImGui::PopStyleVar();
        treemap_view(*app_, view, f);
        ImGui::End();
        ImGui::Render();
        std::size_t vertices = 0;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; i < data->CmdListsCount; ++i) {
            vertices += static_cast<std::size_t>(data->CmdLists[i]->VtxBuffer.Size);
        }
        return vertices;
    }

  private:
    Instant now_ = Instant() + std::chrono::hours(1);
    FontSet fonts_;
    std::unique_ptr<App> app_;
    ImVec2 pointer_;
};

// Runs `body` per iteration (after the untimed `prepare`) and reports the median against a 16 ms
// frame, the slowest call, and the vertices and cells of the last call.
template <class Prepare, class Body>
void measure(benchmark::State& state, Harness* h, Prepare prepare, Body body) {
    std::vector<double> ms;
    double vertices = 0;
    for (auto _ : state) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        vertices = static_cast<double>(body());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["frame_ratio"] = ms.empty() ? 0.0 : ms[ms.size() / 2] / 16.0;
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
    if (vertices > 0) {
        state.counters["vertices"] = vertices;
    }
    if (h != nullptr) {
        state.counters["cells"] = static_cast<double>(h->tab().treemap_items.size());
    }
}

template <class Body>
void measure(benchmark::State& state, Harness* h, Body body) {
    measure(
        state, h, [] {}, body);
}

void BM_FreshRelayout(benchmark::State& state) {
    Harness h(static_cast<Case>(state.range(0)));
    measure(state, &h, [&] {
        h.tab().treemap_structure.reset();
        relayout_treemap(h.tab(), kView, h.now());
        return std::size_t{0};
    });
}

void BM_ReusedRelayout(benchmark::State& state) {
    Harness h(static_cast<Case>(state.range(0)));
    measure(state, &h, [&] {
        relayout_treemap(h.tab(), Rect{0, 0, 1900, 1080}, h.now());
        return std::size_t{0};
    });
}

// The pointer rests on a cell whose highlight has finished fading in.
void BM_StillFrame(benchmark::State& state) {
    Harness h(static_cast<Case>(state.range(0)));
    h.frame();
    h.now() += milliseconds(600);
    h.frame();
    measure(state, &h, [&] {
        h.now() += milliseconds(16);
        return h.frame();
    });
}

// The pointer moves 5 px a frame along a line, so most frames hover another cell.
void BM_HoverFrame(benchmark::State& state) {
    Harness h(static_cast<Case>(state.range(0)));
    h.frame();
    const ImVec2 start = h.pointer();
    int step = 0;
    measure(state, &h, [&] {
        h.now() += milliseconds(16);
        ++step;
        h.pointer() = ImVec2(start.x + static_cast<float>(5 * (step % 200)), start.y);
        return h.frame();
    });
}

// A live resize: the view 3 px narrower every frame, from 1920 down to 1620 px and over again.
void BM_ResizeFrame(benchmark::State& state) {
    Harness h(static_cast<Case>(state.range(0)));
    h.frame();
    int step = 0;
    measure(state, &h, [&] {
        h.now() += milliseconds(16);
        ++step;
        const Rect view{kView.min_x, kView.min_y,
                        kView.max_x - static_cast<float>(3 * (step % 100)), kView.max_y};
        return h.frame(view);
    });
}

// A double click's zoom from the shown folder's cell under the root: each iteration is one frame
// 16 ms after the last, so the rectangle advances, every frame lays out again and the moved cells
// start their glides. Going back and the root's frame between zooms are not timed. The first zoom
// of the process (the first time its buffers grow to tens of thousands of cells) is played before
// the timed ones and reported apart, as `first_zoom_max_ms`.
void BM_ZoomSteps(benchmark::State& state) {
    Harness h(static_cast<Case>(state.range(0)));
    constexpr int kFramesPerZoom = 32;
    int frame_in_zoom = kFramesPerZoom;
    auto prepare = [&] {
        if (frame_in_zoom < kFramesPerZoom) {
            return;
        }
        TabState& tab = h.tab();
        if (tab.current_node != 0) {
            tab.go_back(h.now());
            if (tab.current_node != 0) {
                tab.current_node = 0;
                tab.invalidate_layout(h.now());
            }
        }
        h.now() += milliseconds(16);
        h.frame();
        std::optional<Rect> cell;
        for (const TreemapItem& item : tab.treemap_items) {
            if (item.id == Builder::kShown) {
                cell = item.rect;
            }
        }
        if (cell) {
            tab.zoom_into_dir(Builder::kShown, *cell, kView, h.now());
        }
        frame_in_zoom = 0;
    };
    auto step = [&] {
        ++frame_in_zoom;
        h.now() += milliseconds(16);
        return h.frame();
    };
    double first_max = 0;
    for (int i = 0; i < kFramesPerZoom; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        step();
        first_max = std::max(first_max, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
    }
    measure(state, &h, prepare, step);
    state.counters["first_zoom_max_ms"] = first_max;
}

// One instant of a zoom replayed: the rectangle stays where it is.
void BM_ZoomFrame(benchmark::State& state) {
    Harness h(static_cast<Case>(state.range(0)));
    h.frame();
    measure(state, &h, [&] {
        h.now() += milliseconds(1);
        h.tab().zoom = ZoomAnimation{Rect{800, 400, 1000, 600}, kView, Builder::kShown,
                                     Builder::kShown, h.now() - milliseconds(100)};
        return h.frame();
    });
}

// Frames of a running scan as the window paints them: one every 100 ms (its repaint while no
// input arrives), with scan events arriving for every frame, so the layout is made again at most
// every 500 ms and the frames between glide the cells from their previous places. The slowest
// frame (`max_ms`) is one that lays out again.
void BM_ScanningFrame(benchmark::State& state) {
    Harness h(static_cast<Case>(state.range(0)));
    h.tab().scanning = true;
    h.tab().scan_started = h.now();
    h.tab().root_path = std::filesystem::path("/data/scan");
    h.frame();
    measure(state, &h, [&] {
        h.now() += milliseconds(100);
        h.tab().relayout_due = true;
        return h.frame();
    });
}

#define TREEMAP_CASES \
    ->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(15)
// Two whole zooms per run.
#define ZOOM_CASES ->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(64)
#define FRAME_CASES \
    ->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(60)

BENCHMARK(BM_FreshRelayout) TREEMAP_CASES;
BENCHMARK(BM_ReusedRelayout) TREEMAP_CASES;
BENCHMARK(BM_StillFrame) FRAME_CASES;
BENCHMARK(BM_HoverFrame) FRAME_CASES;
BENCHMARK(BM_ResizeFrame) FRAME_CASES;
BENCHMARK(BM_ZoomSteps) ZOOM_CASES;
BENCHMARK(BM_ZoomFrame) TREEMAP_CASES;
BENCHMARK(BM_ScanningFrame) FRAME_CASES;

}  // namespace
