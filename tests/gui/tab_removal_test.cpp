// What a removed node leaves behind: nothing that late scan events, saved scans or per-node
// interaction state can still reach.
#include <gtest/gtest.h>

#include "gui/state.h"
#include "gui/tab_support.h"
#include "history/history_manager.h"
#include "support/temp_dir.h"
#include "tree/event_support.h"

namespace moss {
namespace {

using namespace moss::test;

// The handle and the tab both carry scan id 7, the id every event below is sent with.
TEST(RemoveNode, LateEventsUnderARemovedFolderLeaveTheTotals) {
    auto [tx, rx] = make_channel<ScanEvent>();
    TabState tab(T0);
    ScanHandle handle;
    handle.events = std::move(rx);
    handle.scan_id = 7;
    tab.scan.emplace(std::move(handle));
    tab.scan_id = 7;
    tab.scanning = true;
    tab.root_path = std::filesystem::path("/data/root");

    // Node 0 is the root, folder 1 sits under it and holds file 2 (100 bytes), and file 3 (10
    // bytes) sits under the root, so the total is 100 + 10 = 110.
    tx.send(new_dir(7, 0, NO_PARENT, "root"));
    tx.send(new_dir(7, 1, 0, "gone"));
    tx.send(file(7, 2, 1, "inside", 100));
    tx.send(file(7, 3, 0, "kept", 10));
    drain_tab_events(tab, T0);
    ASSERT_EQ(tab.tree.total_size(), 110u);

    // Removing folder 1 takes its 100 bytes out of the total, leaving 10, and detaches it from its
    // parent.
    tab.remove_node(1);
    EXPECT_EQ(tab.tree.total_size(), 10u);
    EXPECT_FALSE(tab.tree.node(1).parent().has_value());

    // The scan goes on inside the trashed folder.
    tx.send(file(7, 4, 1, "late", 5000));
    // Folder 5 and its file 6 hang under removed folder 1, so they must not count anywhere either.
    tx.send(new_dir(7, 5, 1, "late-dir"));
    tx.send(file(7, 6, 5, "deeper", 7000));
    // A listing of folder 1 arrives after its removal and must not bring it back.
    tx.send(listed(7, 1, 3));
    drain_tab_events(tab, T0);
    // The totals are those before the late events: 10 bytes, the one file "kept" and the one
    // folder, the root.
    EXPECT_EQ(tab.tree.total_size(), 10u);
    EXPECT_EQ(tab.tree.total_disk_size(), 10u);
    EXPECT_EQ(tab.tree.total_files(), 1u);
    EXPECT_EQ(tab.tree.total_dirs(), 1u);
    EXPECT_FALSE(tab.is_live_node(6));
}

// B (50 bytes under A) and H (7 bytes under R) are removed, so the saved total is 157 - 50 - 7 =
// 100. B is read back with an empty name, and a reopened tab treats B and its child G as gone
// while F stays live.
TEST(RemoveNode, ATreeWithARemovedNodeIsSavedAndReadBack) {
    testing::TempDir dir;
    auto history = HistoryManager::open_in(dir.path() / "history");
    ASSERT_TRUE(history.has_value()) << history.error().display();
    TabState tab = small_tab();
    tab.remove_node(B);
    tab.remove_node(H);
    ASSERT_TRUE(
        history->add_scan(*tab.root_path, tab.tree, tab.skipped, std::nullopt, DriveType::SSD, 1.0)
            .has_value());
    auto loaded = history->load_scan(history->entries()[0].id);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().display();
    EXPECT_EQ(loaded->tree.total_size(), 100u);
    EXPECT_EQ(loaded->tree.node(B).name(), "");
    TabState reopened = small_tab();
    reopened.tree = std::move(loaded->tree);
    EXPECT_FALSE(reopened.is_live_node(B));
    EXPECT_FALSE(reopened.is_live_node(G));
    EXPECT_TRUE(reopened.is_live_node(F));
}

// Each piece of state below names B or its child G, except the entries for A, F and OTHER_ITEM_ID.
// The zoom names B as one of its nodes.
TEST(RemoveNode, DropsEveryPerNodeStateThatNamesTheRemovedSubtree) {
    TabState tab = small_tab();
    tab.expanded_dirs = {A, B};
    tab.expanded_others = {A, B};
    tab.hover_states = {{G, HoverState{T0, true}},
                        {F, HoverState{T0, true}},
                        {OTHER_ITEM_ID, HoverState{T0, false}}};
    tab.treemap_hover = CellRef{OTHER_ITEM_ID, B};
    tab.sunburst_hover = G;
    tab.clicks.last_node = G;
    tab.clicks.pending = CellRef{G, B};
    tab.clicks.clicked_at = T0;
    tab.zoom = ZoomAnimation{Rect{}, Rect{}, A, B, T0};
    tab.rename = RenameState{G, "g2"};

    tab.remove_node(B);
    EXPECT_EQ(tab.expanded_dirs, (std::unordered_set<NodeIndex>{A}));
    EXPECT_EQ(tab.expanded_others, (std::unordered_set<NodeIndex>{A}));
    EXPECT_EQ(tab.hover_states.count(G), 0u);
    EXPECT_EQ(tab.hover_states.count(F), 1u);
    EXPECT_EQ(tab.hover_states.count(OTHER_ITEM_ID), 1u);
    EXPECT_FALSE(tab.treemap_hover);
    EXPECT_FALSE(tab.sunburst_hover);
    EXPECT_FALSE(tab.clicks.pending);
    EXPECT_FALSE(tab.clicks.last_node);
    EXPECT_FALSE(tab.zoom);
    EXPECT_FALSE(tab.rename);

    // State of live nodes stays.
    tab.sunburst_hover = F;
    tab.rename = RenameState{F, "f2"};
    tab.remove_node(H);
    EXPECT_EQ(tab.sunburst_hover, F);
    EXPECT_TRUE(tab.rename);
}

}  // namespace
}  // namespace moss
