// The sunburst's ring layout and legend rows for a folder of sparse 8 EiB files, whose total
// saturates at 2^64 - 1, next to the same number of ordinary files (the folder holding their
// exact sum) as the baseline of the same run. Reports the median against a 16 ms frame and the
// segments placed: the count, and so the painting, must stay bounded by the minimum sweep.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "../../tests/gui/sunburst_trees.h"
#include "gui/sunburst/legend_model.h"
#include "gui/sunburst/sunburst_layout.h"

namespace {

using namespace moss;

constexpr double kFrameMs = 16.0;

Tree folder_of_files(int files, bool saturated) {
    test::TreeMaker m;
    const NodeIndex root = m.dir("root", std::nullopt, 0);
    std::uint64_t total = 0;
    for (int i = 0; i < files; ++i) {
        const std::uint64_t size =
            saturated ? (std::uint64_t{1} << 63) - 1 : 1000 + static_cast<std::uint64_t>(i % 97);
        m.file("f", root, size);
        total = saturated ? ~std::uint64_t{0} : total + size;
    }
    m.tree.set_size(root, total);
    m.tree.set_disk_size(root, total);
    return std::move(m.tree);
}

void BM_LayoutAndLegend(benchmark::State& state) {
    const Tree tree = folder_of_files(static_cast<int>(state.range(0)), state.range(1) != 0);
    std::vector<double> times;
    std::size_t segments = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<SunburstSegment> out =
            layout_sunburst_chart(SunburstLayoutParams{}, tree, 0, 77.0f, 513.0f);
        const auto rows = legend_entries(tree, 0, SizeMode::DiskSize);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        segments = out.size();
        benchmark::DoNotOptimize(rows);
    }
    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0.0 : times[times.size() / 2];
    state.counters["frame_ratio"] = median / kFrameMs;
    state.counters["segments"] = static_cast<double>(segments);
}
BENCHMARK(BM_LayoutAndLegend)
    ->ArgsProduct({{3, 5'000, 50'000}, {0, 1}})
    ->ArgNames({"files", "saturated"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
