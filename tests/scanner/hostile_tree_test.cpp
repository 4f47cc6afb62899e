// Trees that fight back: deeper than the path limit, folders swapped for links mid-scan, and
// workers that fail.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <new>

#include "scanner/scan_support.h"
#include "scanner/scanner.h"
#include "support/deep_chain.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

namespace fs = std::filesystem;
using test::find_node;
using testing::DeepChain;
using testing::TempDir;

CliCollection scan_with(const fs::path& root, const ScanConfig& config, ScanSeams seams) {
    ScanHandle handle = start_scan(root, config, std::move(seams));
    CliCollection out = collect_cli_events(handle);
    auto joined = std::async(std::launch::async, [&] { handle.join_workers(); });
    EXPECT_EQ(joined.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return out;
}

// Small folders are read by the directory workers, large ones by the metadata workers: both
// must reach the bottom of a chain whose paths are far longer than the system takes at once.
TEST(HostileTree, ChainDeeperThanThePathLimitIsCountedWhole) {
    TempDir dir;
    DeepChain chain(dir.path(), 30, 200, 10);
    for (const ScanConfig& config : {ScanConfig::for_hdd(), ScanConfig{2, 2, 0}}) {
        const CliCollection run = test::scan_tree(dir.path(), config);
        EXPECT_EQ(run.tree.total_files(), 30u) << config.small_dir_threshold;
        EXPECT_EQ(run.tree.total_dirs(), 31u) << config.small_dir_threshold;
        EXPECT_EQ(run.tree.total_size(), 300u) << config.small_dir_threshold;
        const auto bottom = find_node(run.tree, chain.relative(29) + "/f");
        ASSERT_TRUE(bottom.has_value());
        EXPECT_EQ(run.tree.node(*bottom).size(), 10u);
        EXPECT_GT(run.tree.node_path(*bottom).native().size(), std::size_t{PATH_MAX});
    }
}

// The seam swaps a folder for a link to a folder outside the tree just before a worker opens
// the folder named; whatever is swapped, nothing of the link's target may be counted.
TEST(HostileTree, FolderSwappedForALinkBeforeItIsOpenedIsNotEntered) {
    struct Case {
        const char* opened;   // the folder whose opening triggers the swap
        const char* swapped;  // the folder replaced by the link
    };
    for (const Case c : {Case{"a", "a"}, Case{"a/b", "a"}, Case{"a/b", "a/b"}}) {
        TempDir dir;
        TempDir outside;
        dir.file("a/b/mine", 1);
        dir.file("a/b/c/deeper", 1);
        // The same shape outside the tree, with large files.
        for (const char* name : {"a/b/x1", "a/b/c/x2", "a/x3"}) {
            outside.file(name, 1000);
        }
        const fs::path opened = dir / c.opened;
        const fs::path swapped = dir / c.swapped;
        ScanSeams seams;
        seams.before_open = [&](const std::string& path) {
            if (path == opened.native()) {
                fs::rename(swapped, dir / "moved-away");
                fs::create_directory_symlink(outside / c.swapped, swapped);
            }
        };
        // One worker of each kind makes the order of openings fixed.
        const CliCollection run = scan_with(dir.path(), ScanConfig{1, 1, 50}, seams);
        EXPECT_LT(run.tree.total_size(), 1000u) << c.opened << " swapped " << c.swapped;
        const auto node = find_node(run.tree, c.opened);
        ASSERT_TRUE(node.has_value()) << c.opened;
        EXPECT_EQ(run.tree.node(*node).state(), NodeState::Kind::Error) << c.opened;
    }
}

// A worker that fails unexpectedly stops the scan; the process and the collector carry on.
TEST(HostileTree, AWorkerThatThrowsEndsTheScanInsteadOfTheProcess) {
    TempDir dir;
    for (int k = 0; k < 205; ++k) {
        // Five small folders, then one of 200 files for the metadata workers.
        std::string name(k < 5 ? "d" : "many/f");
        name += std::to_string(k);
        if (k < 5) {
            name += "/f";
        }
        dir.file(name, 1);
    }
    ScanSeams in_dir_worker;
    in_dir_worker.before_open = [](const std::string&) { throw std::bad_alloc(); };
    ScanSeams in_metadata_worker;
    in_metadata_worker.before_file_batch = [] { throw std::bad_alloc(); };
    for (const ScanSeams& seams : {in_dir_worker, in_metadata_worker}) {
        const CliCollection run = scan_with(dir.path(), ScanConfig{2, 2, 50}, seams);
        EXPECT_GE(run.tree.size(), 1u);
        EXPECT_LT(run.tree.total_files(), 205u);
    }
}

}  // namespace
}  // namespace moss
