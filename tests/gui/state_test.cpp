/*
 * Tests drain_tab_events, which moves a tab's scan events from its channel into its tree, at most
 * one frame's share per call. It ignores events whose scan id is not the tab's and ends scanning
 * on a finished event or a closed channel, stamping scan_finished with the instant it was given.
 * Its result says whether events were left for the next frame. FedTab stands in for a scan by
 * feeding the channel by hand, and the last test drives a real scan.
 */
#include "gui/state.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/temp_dir.h"
#include "tree/event_support.h"

namespace moss {
namespace {

using namespace moss::test;
using Instant = TabState::Instant;

// A fixed instant rather than a clock reading, so the scan_finished stamps checked below match
// exactly.
const Instant T0 = Instant() + std::chrono::hours(1);

// A tab collecting from a hand-fed channel, as if its scan had just started.
struct FedTab {
    TabState tab{T0};
    Sender<ScanEvent> tx;

    // Sets what a started scan would: the handle and the tab carry the same id, so only events
    // sent with that id are taken.
    explicit FedTab(std::uint64_t scan_id) {
        auto [s, r] = make_channel<ScanEvent>();
        tx = std::move(s);
        ScanHandle handle;
        handle.events = std::move(r);
        handle.scan_id = scan_id;
        tab.scan.emplace(std::move(handle));
        tab.scan_id = scan_id;
        tab.scanning = true;
        tab.root_path = std::filesystem::path("/data/root");
    }
};

// Trace: 1 root plus 119,999 files give three calls, at 50,000, 100,000 and the last 20,000 with
// listed and finished. The tree lands exactly on the share although strangers are interleaved, so
// they take no part of it, and their 1000-byte sizes stay out of the total.
TEST(DrainTabEvents, FiftyThousandPerFrameAndOtherScansIgnored) {
    FedTab fed(7);
    fed.tx.send(new_dir(7, 0, NO_PARENT, "root"));
    for (NodeIndex i = 1; i < 120'000; ++i) {
        fed.tx.send(file(7, i, 0, "f", 2));
        if (i % 10 == 0) {
            fed.tx.send(file(8, i, 0, "stranger", 1000));
        }
    }
    fed.tx.send(listed(7, 0, 119'999));
    fed.tx.send(finished(7));

    // Cleared so the checks see what each drain sets: mid-scan growth only asks for a relayout,
    // and dirty comes with the end.
    fed.tab.dirty = false;
    // True while a frame's share ran out before the channel did.
    EXPECT_TRUE(drain_tab_events(fed.tab, T0));
    EXPECT_EQ(fed.tab.tree.size(), 50'000u);
    EXPECT_TRUE(fed.tab.scanning);
    EXPECT_TRUE(fed.tab.relayout_due);
    EXPECT_FALSE(fed.tab.dirty);
    EXPECT_TRUE(drain_tab_events(fed.tab, T0));
    EXPECT_EQ(fed.tab.tree.size(), 100'000u);
    // The later instant shows scan_finished takes the time passed to the call that ended the scan.
    EXPECT_FALSE(drain_tab_events(fed.tab, T0 + std::chrono::seconds(1)));
    EXPECT_FALSE(fed.tab.scanning);
    EXPECT_EQ(fed.tab.scan_finished, T0 + std::chrono::seconds(1));
    EXPECT_TRUE(fed.tab.dirty);
    EXPECT_EQ(fed.tab.tree.total_size(), 2u * 119'999);
    EXPECT_EQ(fed.tab.tree.node(0).state(), NodeState::Kind::Done);
    EXPECT_TRUE(fed.tab.scan.has_value());  // the tab keeps its handle until it drops it
}

TEST(DrainTabEvents, ExactlyAFramesShareThenTheEnd) {
    // The share runs out with the channel: one more frame finds it empty and says so.
    FedTab fed(4);
    fed.tx.send(new_dir(4, 0, NO_PARENT, "root"));
    for (NodeIndex i = 1; i < 50'000; ++i) {
        fed.tx.send(file(4, i, 0, "f", 1));
    }
    // Root plus 49,999 files fill the share exactly, so the call reports more may remain.
    EXPECT_TRUE(drain_tab_events(fed.tab, T0));
    EXPECT_FALSE(drain_tab_events(fed.tab, T0));
    EXPECT_TRUE(fed.tab.scanning);
    // A share that ends the scan asks for nothing more, however full it was.
    for (NodeIndex i = 50'000; i < 99'999; ++i) {
        fed.tx.send(file(4, i, 0, "f", 1));
    }
    fed.tx.send(finished(4));
    // Again 50,000 events, the last being finished.
    EXPECT_FALSE(drain_tab_events(fed.tab, T0));
    EXPECT_FALSE(fed.tab.scanning);
}

// Neither a tab marked not scanning nor one scanning without a handle takes the queued root.
TEST(DrainTabEvents, TabNotScanningIsLeftAlone) {
    FedTab fed(3);
    fed.tx.send(new_dir(3, 0, NO_PARENT, "root"));
    fed.tab.scanning = false;
    EXPECT_FALSE(drain_tab_events(fed.tab, T0));
    EXPECT_TRUE(fed.tab.tree.empty());
    fed.tab.scanning = true;
    fed.tab.scan.reset();
    drain_tab_events(fed.tab, T0);
    EXPECT_TRUE(fed.tab.tree.empty());
}

TEST(DrainTabEvents, DisconnectionWithoutFinishedEndsScanning) {
    FedTab fed(5);
    fed.tx.send(new_dir(5, 0, NO_PARENT, "root"));
    fed.tx.send(skipped(5, 1, 0, "proc", SkipReason::virtual_filesystem("proc")));
    drain_tab_events(fed.tab, T0);
    EXPECT_TRUE(fed.tab.scanning);
    // Dropping the only sender closes the channel with no finished event sent.
    fed.tx.reset();
    drain_tab_events(fed.tab, T0 + std::chrono::seconds(2));
    EXPECT_FALSE(fed.tab.scanning);
    EXPECT_EQ(fed.tab.scan_finished, T0 + std::chrono::seconds(2));
    ASSERT_EQ(fed.tab.skipped.size(), 1u);
    // A skipped entry's path is joined onto the tab's root path.
    EXPECT_EQ(fed.tab.skipped[0].path, "/data/root/proc");
    EXPECT_EQ(node_full_path(fed.tab, 1), "/data/root/proc");
}

// A real scan collected frame by frame ends Done with the same totals as the folder holds.
TEST(DrainTabEvents, RealScanOfAFolder) {
    const testing::TempDir dir;
    const std::filesystem::path& root = dir.path();
    dir.folder("a/b");
    for (int i = 0; i < 150; ++i) {
        std::string name = "a/f";
        name += std::to_string(i);
        testing::write_text(dir / name, "12345");
    }
    testing::write_text(dir / "a/b/g", "xy");

    // Fields set as FedTab sets them, but with the id the started scan chose.
    TabState tab(T0);
    tab.scan.emplace(start_scan(root, ScanConfig::for_ssd()));
    tab.scan_id = tab.scan->scan_id;
    tab.scanning = true;
    tab.root_path = root;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls a frame at a time, and the 60 s deadline keeps a scan that never ends from holding the
    // test.
    while (tab.scanning && std::chrono::steady_clock::now() < deadline) {
        drain_tab_events(tab, std::chrono::steady_clock::now());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(tab.scanning);
    // 150 five-byte files plus one two-byte file give 151 files and 752 bytes; the root, a and a/b
    // make the three folders.
    EXPECT_EQ(tab.tree.total_files(), 151u);
    EXPECT_EQ(tab.tree.total_size(), 150u * 5 + 2);
    EXPECT_EQ(tab.tree.total_dirs(), 3u);
    for (NodeIndex i = 0; i < tab.tree.size(); ++i) {
        if (tab.tree.node(i).is_dir()) {
            EXPECT_EQ(tab.tree.node(i).state(), NodeState::Kind::Done);
        }
    }
    tab.scan.reset();
}

}  // namespace
}  // namespace moss
