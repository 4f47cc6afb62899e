// The list view's rows of a deep tree: 300,000 files in a chain of 1,000 folders, listed from the
// top folder in Files mode, kept to the 1,000 largest. The baseline is the first form, which built
// every file's full path (one step per level) before cutting the list; the current form chooses
// the rows first. Counters: rows kept, paths built and their bytes (the memory the rebuild held).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tree/list_items.h"
#include "tree/tree.h"

namespace {

using namespace moss;

constexpr int kDepth = 1000;
constexpr int kFilesPerFolder = 300;
constexpr std::size_t kRows = 1000;

// A name of a prefix and a number, built so that no temporary string is appended to.
std::string numbered(const char* prefix, int n) {
    std::string name(prefix);
    name += std::to_string(n);
    return name;
}

Tree deep_tree() {
    Tree t;
    Node folder;
    folder.name = "top";
    folder.is_dir = true;
    folder.children = std::vector<NodeIndex>{};
    NodeIndex parent = t.push_node(folder);
    std::uint64_t seed = 1;
    for (int level = 0; level < kDepth; ++level) {
        for (int f = 0; f < kFilesPerFolder; ++f) {
            Node file;
            file.name = numbered("file", f);
            file.parent = parent;
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            file.size = file.disk_size = 1 + (seed >> 44);
            t.append_child(parent, t.push_node(file));
        }
        Node sub = folder;
        sub.name = numbered("d", level % 10);
        sub.parent = parent;
        const NodeIndex child = t.push_node(sub);
        t.append_child(parent, child);
        parent = child;
    }
    return t;
}

void report(benchmark::State& state, std::size_t rows, std::size_t paths, std::size_t bytes) {
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["paths_built"] = static_cast<double>(paths);
    state.counters["path_bytes"] = static_cast<double>(bytes);
}

void BM_ListRowsEveryPathFirst(benchmark::State& state) {
    const Tree tree = deep_tree();
    std::size_t paths = 0;
    std::size_t bytes = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        std::vector<ListItem> items;
        tree.collect_items_of_kind(std::filesystem::path("/data/top"), 0, 0, ListKind::Files,
                                   SizeMode::FileSize, items);
        paths = items.size();
        bytes = 0;
        for (const ListItem& item : items) {
            bytes += item.path.size();
        }
        items = sort_list_items_by_size(std::move(items));
        items.resize(std::min(items.size(), kRows));
        rows = items.size();
        benchmark::DoNotOptimize(items);
    }
    report(state, rows, paths, bytes);
}
BENCHMARK(BM_ListRowsEveryPathFirst)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListRowsChosenFirst(benchmark::State& state) {
    const Tree tree = deep_tree();
    std::size_t bytes = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        std::vector<ListItem> items = tree.largest_items_of_kind(
            std::filesystem::path("/data/top"), 0, 0, ListKind::Files, SizeMode::FileSize, kRows);
        rows = items.size();
        bytes = 0;
        for (const ListItem& item : items) {
            bytes += item.path.size();
        }
        benchmark::DoNotOptimize(items);
    }
    report(state, rows, rows, bytes);
}
BENCHMARK(BM_ListRowsChosenFirst)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
