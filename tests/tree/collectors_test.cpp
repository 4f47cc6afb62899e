/*
 * Feeds the same hand-made event lists to the console collector and to the window collector, and
 * checks where their trees agree and where their rules differ. Every list goes through a closed
 * channel, so the console collector reads to the end, and the window collector's drain reports in
 * its outcome what it applied and whether the scan finished. Events carry a scan id, and only
 * those with SCAN belong to the run under test.
 */
#include <gtest/gtest.h>

#include "tree/collect.h"
#include "tree/event_support.h"
#include "tree/window_collect.h"

namespace moss {
namespace {

using namespace moss::test;

constexpr std::uint64_t SCAN = 41;

CliCollection collect_console(std::vector<ScanEvent> events) {
    ScanHandle handle;
    handle.scan_id = SCAN;
    // Closed before collecting, so the console collector ends after the last event instead of
    // waiting for more.
    handle.events = closed_channel(std::move(events));
    return collect_cli_events(handle);
}

struct WindowRun {
    Tree tree;
    std::vector<SkippedEntry> skipped;
    DrainOutcome outcome;
};

WindowRun collect_window(std::vector<ScanEvent> events) {
    WindowRun run;
    auto rx = closed_channel(std::move(events));
    // This root path replaces the root's name at the head of skipped paths, as
    // SkippedPathsPerCollector checks.
    run.outcome =
        drain_scan_events(rx, SCAN, run.tree, run.skipped, std::filesystem::path("/data/root"));
    return run;
}

TEST(Collectors, EmptyFolderIsDoneUnderBothRules) {
    std::vector<ScanEvent> events;
    events.push_back(new_dir(SCAN, 0, NO_PARENT, "root"));
    // A count of 0 children means nothing is awaited, so the folder is done under both rules.
    events.push_back(listed(SCAN, 0, 0));
    events.push_back(finished(SCAN));
    const auto console = collect_console(events);
    const auto window = collect_window(events);
    for (const Tree* tree : {&console.tree, &window.tree}) {
        ASSERT_EQ(tree->size(), 1u);
        EXPECT_EQ(tree->node(0).state(), NodeState::Kind::Done);
        EXPECT_FALSE(tree->node(0).parent().has_value());
        EXPECT_EQ(tree->total_dirs(), 1u);
    }
    EXPECT_TRUE(window.outcome.finished);
}

TEST(Collectors, FileTwoBeyondTheEndAppendsFillers) {
    const auto run = collect_console(
        {new_dir(SCAN, 0, NO_PARENT, "root"), file(SCAN, 3, 0, "f", 10), finished(SCAN)});
    // File id 3 arrives when only node 0 exists, so ids 1 and 2 are filled with filler nodes: 1 +
    // 2 fillers + 1 file = 4.
    ASSERT_EQ(run.tree.size(), 4u);
    EXPECT_EQ(run.tree.node(1).to_node(), Node::filler());
    EXPECT_EQ(run.tree.node(3).name(), "f");
    EXPECT_EQ(run.tree.total_size(), 10u);
}

// A large folder's listing may arrive before its files: the console marks it done at once, the
// window waits for the last child (an unreadable file counts as arrived).
TEST(Collectors, CompletionRulesDiffer) {
    std::vector<ScanEvent> head{new_dir(SCAN, 0, NO_PARENT, "root"), listed(SCAN, 0, 3),
                                file(SCAN, 1, 0, "a", 5)};
    const auto console = collect_console(head);
    EXPECT_EQ(console.tree.node(0).state(), NodeState::Kind::Done);
    // The console marks the folder done on its listing, and its received count stays 0 even though
    // file a arrived.
    EXPECT_EQ(console.tree.node(0).received_children(), 0u);

    auto window = collect_window(head);
    EXPECT_EQ(window.tree.node(0).state(), NodeState::Kind::Pending);

    window = collect_window({new_dir(SCAN, 0, NO_PARENT, "root"), listed(SCAN, 0, 3),
                             file(SCAN, 1, 0, "a", 5), error(SCAN, 2, 0, "denied"),
                             file(SCAN, 3, 0, "b", 7)});
    EXPECT_EQ(window.tree.node(0).state(), NodeState::Kind::Done);
    // Three children arrived, counting the error for id 2, which meets the listed count of 3.
    EXPECT_EQ(window.tree.node(0).received_children(), 3u);
    EXPECT_EQ(window.tree.total_files(), 2u);
    EXPECT_EQ(window.tree.node(2).name(), "");  // the unreadable file left no node
}

TEST(Collectors, ErrorMarksAFolderOnly) {
    const auto run =
        collect_console({new_dir(SCAN, 0, NO_PARENT, "root"), new_dir(SCAN, 1, 0, "locked"),
                         error(SCAN, 1, 1, "Permission denied (os error 13)"),
                         error(SCAN, 9, 0, "outside"), listed(SCAN, 0, 1)});
    EXPECT_EQ(run.tree.node(1).state(), NodeState::Kind::Error);
    EXPECT_EQ(run.tree.node(1).error_message(), "Permission denied (os error 13)");
    // The error for id 9, outside the tree, adds no node.
    EXPECT_EQ(run.tree.size(), 2u);
    EXPECT_EQ(run.tree.total_dirs(), 2u);
}

TEST(Collectors, SizesSaturate) {
    const auto run =
        collect_console({new_dir(SCAN, 0, NO_PARENT, "root"), file(SCAN, 1, 0, "big", INT64_MAX),
                         file(SCAN, 2, 0, "big2", INT64_MAX), file(SCAN, 3, 0, "big3", INT64_MAX)});
    // Two INT64_MAX sizes still fit in 64 unsigned bits; the third passes the top, so the total
    // stays at the largest value instead of wrapping.
    EXPECT_EQ(run.tree.total_size(), ~std::uint64_t{0});
    const auto neg = collect_console(
        {new_dir(SCAN, 0, NO_PARENT, "root"), file(SCAN, 1, 0, "f", 5), file(SCAN, 2, 0, "g", -9)});
    // 5 plus -9 ends at 0 instead of wrapping below it.
    EXPECT_EQ(neg.tree.total_size(), 0u);
}

TEST(Collectors, OtherScansAreIgnoredByBoth) {
    std::vector<ScanEvent> events{
        new_dir(SCAN, 0, NO_PARENT, "root"), new_dir(SCAN + 1, 1, 0, "stranger"),
        file(SCAN + 1, 2, 0, "x", 99), finished(SCAN + 1), file(SCAN, 1, 0, "mine", 1)};
    const auto console = collect_console(events);
    const auto window = collect_window(events);
    for (const Tree* tree : {&console.tree, &window.tree}) {
        ASSERT_EQ(tree->size(), 2u);
        EXPECT_EQ(tree->node(1).name(), "mine");
        EXPECT_EQ(tree->total_size(), 1u);
    }
    // The Finished event belongs to the other scan, so this run is not over.
    EXPECT_FALSE(window.outcome.finished);
    // Only the two SCAN events count as applied.
    EXPECT_EQ(window.outcome.applied, 2u);
}

TEST(Collectors, SkippedPathsPerCollector) {
    std::vector<ScanEvent> events{
        new_dir(SCAN, 0, NO_PARENT, "root"), new_dir(SCAN, 1, 0, "sub"),
        skipped(SCAN, 2, 1, "proc", SkipReason::virtual_filesystem("proc"))};
    const auto console = collect_console(events);
    const auto window = collect_window(events);
    ASSERT_EQ(console.skipped.size(), 1u);
    EXPECT_EQ(console.skipped[0].path, "root/sub/proc");
    EXPECT_EQ(console.skipped[0].reason.display(), "Virtual filesystem (proc)");
    ASSERT_EQ(window.skipped.size(), 1u);
    // The window prefixes the given root path, while the console's path starts at the root node's
    // name.
    EXPECT_EQ(window.skipped[0].path, "/data/root/sub/proc");
    for (const Tree* tree : {&console.tree, &window.tree}) {
        EXPECT_EQ(tree->node(2).state(), NodeState::Kind::Done);
        EXPECT_TRUE(tree->node(2).is_dir());
        EXPECT_EQ(tree->total_dirs(), 3u);
    }
}

TEST(Collectors, WindowToleratesAMissingParent) {
    const auto run =
        collect_window({new_dir(SCAN, 0, NO_PARENT, "root"), file(SCAN, 1, 7, "f", 3)});
    ASSERT_EQ(run.tree.size(), 2u);
    EXPECT_EQ(run.tree.node(1).name(), "f");
    EXPECT_FALSE(run.tree.node(1).parent().has_value());
    // Node 1 is stored with no parent, and its 3 bytes do not reach the root's total.
    EXPECT_EQ(run.tree.total_size(), 0u);
    EXPECT_TRUE(run.outcome.disconnected);
}

TEST(CollectorsDeathTest, ConsoleEndsOnAMissingParent) {
    // The threadsafe style runs the dying statement in a freshly started copy of the test binary
    // instead of a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(collect_console({new_dir(SCAN, 0, NO_PARENT, "root"), file(SCAN, 1, 7, "f", 3)}),
                 "broken invariant");
}

TEST(Collectors, AFrameAppliesAtMostFiftyThousandEvents) {
    auto [tx, rx] = make_channel<ScanEvent>();
    tx.send(new_dir(SCAN, 0, NO_PARENT, "root"));
    // The 119,999 files of SCAN plus the root and Finished make 120,001 events that count; the 119
    // events of SCAN + 1 do not count.
    for (NodeIndex i = 1; i < 120'000; ++i) {
        if (i % 1000 == 0) {
            tx.send(file(SCAN + 1, i, 0, "other", 1));  // not counted toward the bound
        }
        tx.send(file(SCAN, i, 0, "f", 1));
    }
    tx.send(finished(SCAN));
    Tree tree;
    std::vector<SkippedEntry> skipped;
    const std::optional<std::filesystem::path> root;
    std::vector<std::size_t> applied;
    bool finished_seen = false;
    while (!finished_seen) {
        const auto out = drain_scan_events(rx, SCAN, tree, skipped, root);
        applied.push_back(out.applied);
        finished_seen = out.finished;
        // Stops the test if finishing takes more than three drains.
        ASSERT_LE(applied.size(), 3u);
    }
    // 50,000 + 50,000 + 20,001 = 120,001, the whole count.
    EXPECT_EQ(applied, (std::vector<std::size_t>{50'000, 50'000, 20'001}));
    EXPECT_EQ(tree.total_files(), 119'999u);
}

}  // namespace
}  // namespace moss
