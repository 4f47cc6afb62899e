// One frame's share of a scan: drain_tab_events applying 50,000 waiting events to a tab's tree,
// from an empty tree and on top of a tree that already holds a million nodes. A frame lasts
// 16 ms; the figure to compare is the time per call against that.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "gui/state.h"

namespace {

using moss::NodeIndex;
using moss::ScanEvent;

constexpr std::size_t FRAME_EVENTS = 50'000;

// About one folder per ten entries. In scan order, folders form a broad tree (eight subfolders
// each, as listed breadth first) and files land in recently listed folders; with random parents
// every entry goes under any earlier folder, the worst case for the caches.
class EventStream {
  public:
    EventStream(std::uint64_t scan_id, bool random_parents)
        : scan_id_(scan_id), random_(random_parents), rng_(7) {}

    void send(moss::Sender<ScanEvent>& tx, std::size_t count) {
        std::vector<ScanEvent> batch;
        for (std::size_t i = 0; i < count; ++i) {
            batch.push_back(next());
            if (batch.size() == 256) {
                tx.send_batch(batch);
            }
        }
        tx.send_batch(batch);
    }

  private:
    ScanEvent next() {
        const NodeIndex id = next_id_++;
        if (id == 0) {
            folders_.push_back(0);
            return {scan_id_, ScanEvent::NewDir{0, moss::NO_PARENT, "root"}};
        }
        const bool is_dir = rng_() % 10 == 0;
        const std::size_t n = folders_.size();
        NodeIndex parent = 0;
        if (random_) {
            parent = folders_[rng_() % n];
        } else if (is_dir) {
            parent = folders_[(n - 1) / 8];
        } else {
            parent = folders_[n - 1 - rng_() % std::min<std::size_t>(n, 1024)];
        }
        if (is_dir) {
            folders_.push_back(id);
            return {scan_id_, ScanEvent::NewDir{id, parent, "folder name"}};
        }
        return {scan_id_, ScanEvent::File{id, parent, "some file.txt", 1234, 4096, {}}};
    }

    std::uint64_t scan_id_;
    bool random_;
    std::mt19937_64 rng_;
    NodeIndex next_id_ = 0;
    std::vector<NodeIndex> folders_;
};

void run_frames(benchmark::State& state, std::size_t before, bool random_parents) {
    const auto now = moss::TabState::Instant::clock::now();
    for (auto _ : state) {
        state.PauseTiming();
        moss::TabState tab(now);
        auto [tx, rx] = moss::make_channel<ScanEvent>();
        moss::ScanHandle handle;
        handle.events = std::move(rx);
        handle.scan_id = 9;
        tab.scan.emplace(std::move(handle));
        tab.scan_id = 9;
        tab.scanning = true;
        tab.root_path = std::filesystem::path("/data/root");
        EventStream stream(9, random_parents);
        std::size_t left = before;
        while (left > 0) {
            const std::size_t n = std::min(left, FRAME_EVENTS);
            stream.send(tx, n);
            moss::drain_tab_events(tab, now);
            left -= n;
        }
        stream.send(tx, FRAME_EVENTS);
        state.ResumeTiming();

        moss::drain_tab_events(tab, now);

        state.PauseTiming();
        benchmark::DoNotOptimize(tab.tree.size());
        tab = moss::TabState(now);
        state.ResumeTiming();
    }
    state.counters["events"] = FRAME_EVENTS;
}

void BM_DrainFrameFromEmpty(benchmark::State& state) {
    run_frames(state, 0, false);
}
void BM_DrainFrameOnMillionNodes(benchmark::State& state) {
    run_frames(state, 1'000'000, false);
}
void BM_DrainFrameOnMillionNodesRandomParents(benchmark::State& state) {
    run_frames(state, 1'000'000, true);
}

BENCHMARK(BM_DrainFrameFromEmpty)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_DrainFrameOnMillionNodes)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_DrainFrameOnMillionNodesRandomParents)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
