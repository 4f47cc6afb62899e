/*
 * Checks TabState's navigation and tree-editing rules: which nodes count as live, opening folders
 * and going back, layout invalidation, node removal with its effect on ancestor totals, filter
 * setters, and starting scans on real temporary folders. Most tests mutate a fresh small_tab() and
 * read fields directly; the scan tests start real workers and feed their events through
 * drain_tab_events until scanning turns false, then compare tree totals. open_dir, go_back and
 * remove_node all work on back_stack and current_node, so a removal also prunes the way back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "gui/state.h"
#include "gui/tab_support.h"
#include "support/temp_dir.h"
#include "tree/event_support.h"

namespace moss {
namespace {

using namespace moss::test;
using std::chrono::milliseconds;

// A fresh tab has no path or scan, an empty tree whose root and current node are 0, treemap view
// with disk sizes, is dirty with no layout yet, and both clocks sit at the construction instant.
TEST(TabState, NewTabValues) {
    const TabState tab(T0);
    EXPECT_FALSE(tab.root_path);
    EXPECT_TRUE(tab.tree.empty());
    EXPECT_EQ(tab.tree.root, 0u);
    EXPECT_EQ(tab.current_node, 0u);
    EXPECT_FALSE(tab.scan);
    EXPECT_FALSE(tab.scanning);
    EXPECT_FALSE(tab.hdd_mode);
    EXPECT_EQ(tab.view_mode, ViewMode::Treemap);
    EXPECT_EQ(tab.size_mode, SizeMode::DiskSize);
    EXPECT_EQ(tab.list_kind, ListKind::Folders);
    EXPECT_EQ(tab.file_category, FileCategory::All);
    EXPECT_FALSE(tab.include_pattern);
    EXPECT_FALSE(tab.exclude_pattern);
    EXPECT_EQ(tab.filter_input_kind, kIncludeFilterInput);
    EXPECT_FALSE(tab.filter_input);
    EXPECT_TRUE(tab.dirty);
    EXPECT_FALSE(tab.relayout_due);
    EXPECT_EQ(tab.layout_clock, T0);
    EXPECT_EQ(tab.legend_scrolled_at, T0);
    EXPECT_FALSE(tab.laid_out_rect);
    EXPECT_FALSE(tab.zoom);
    EXPECT_FALSE(tab.clicks.pending);
    EXPECT_FLOAT_EQ(tab.min_cell_side, 4.0f);
    EXPECT_EQ(tab.sunburst_max_depth, 5u);
    EXPECT_FLOAT_EQ(tab.sunburst_min_sweep, 0.01f);
    EXPECT_FLOAT_EQ(tab.sunburst_hole_ratio, 0.15f);
    EXPECT_EQ(tab.legend_offset, (Vec2{0.0f, 0.0f}));
}

TEST(TabState, IsLiveNode) {
    TabState tab = small_tab();
    // Index 8 makes 6 and 7 fillers; 8 names a parent past the end.
    tab.tree.store_node(8, file_node("lost", 40, 1));
    Node orphan = file_node("orphan", R, 1);
    orphan.parent.reset();
    tab.tree.push_node(orphan);                      // 9: no parent, not the root
    tab.tree.push_node(file_node("ring-a", 11, 1));  // 10 and 11 point at each other
    tab.tree.push_node(file_node("ring-b", 10, 1));
    // B is removed after the extra nodes are added, so B and G below it count as not live.
    tab.remove_node(B);

    const struct {
        NodeIndex node;
        bool live;
    } cases[] = {
        {R, true},
        {A, true},
        {F, true},
        {H, true},
        {B, false},   // removed
        {G, false},   // inside the removed folder
        {6, false},   // filler
        {8, false},   // parent outside the tree
        {9, false},   // unlinked
        {10, false},  // a cycle never reaches the root
        {12, false},  // past the end
        {OTHER_ITEM_ID, false},
    };
    // The cycle case requires the parent walk to end rather than loop: 10 and 11 never reach the
    // root, yet is_live_node still returns false for 10.
    for (const auto& c : cases) {
        EXPECT_EQ(tab.is_live_node(c.node), c.live) << "node " << c.node;
    }
}

// open_dir pushes the old current node, ends any zoom, drops the treemap structure and schedules a
// relayout with layout_clock 200 ms before the call, so 1000 ms gives 800.
TEST(TabState, OpenDirAndGoBack) {
    TabState tab = small_tab();
    tab.zoom = ZoomAnimation{{}, {}, R, A, T0};
    tab.treemap_structure = TreemapStructure{};
    tab.open_dir(A, T0 + milliseconds(1000));
    EXPECT_EQ(tab.current_node, A);
    EXPECT_EQ(tab.back_stack, (std::vector<NodeIndex>{R}));
    EXPECT_FALSE(tab.zoom);
    EXPECT_FALSE(tab.treemap_structure);
    EXPECT_FALSE(tab.laid_out_rect);
    EXPECT_TRUE(tab.relayout_due);
    EXPECT_TRUE(tab.dirty);
    EXPECT_EQ(tab.layout_clock, T0 + milliseconds(800));

    // Files, ids past the end and removed folders are refused.
    for (NodeIndex refused : {F, NodeIndex{99}, OTHER_ITEM_ID}) {
        tab.open_dir(refused, T0);
        EXPECT_EQ(tab.current_node, A);
    }
    // The current folder again is pushed once more.
    tab.open_dir(A, T0);
    EXPECT_EQ(tab.back_stack, (std::vector<NodeIndex>{R, A}));

    // The breadcrumbs leave a running zoom alone.
    tab.zoom = ZoomAnimation{{}, {}, R, A, T0};
    // navigate_to changes the node without ending the zoom, unlike open_dir and go_back.
    tab.navigate_to(B, T0);
    EXPECT_TRUE(tab.zoom);
    EXPECT_EQ(tab.current_node, B);

    // go_back ends the zoom and moves layout_clock 200 ms back as well: 500 ms gives 300.
    tab.go_back(T0 + milliseconds(500));
    EXPECT_EQ(tab.current_node, A);
    EXPECT_FALSE(tab.zoom);  // going back ends it
    EXPECT_EQ(tab.layout_clock, T0 + milliseconds(300));
    // Further go_back calls end at R with an empty stack.
    tab.go_back(T0);
    tab.go_back(T0);
    EXPECT_EQ(tab.current_node, R);
    EXPECT_TRUE(tab.back_stack.empty());
    // On an empty stack go_back changes nothing, not even dirty.
    tab.dirty = false;
    tab.go_back(T0);
    EXPECT_EQ(tab.current_node, R);
    EXPECT_FALSE(tab.dirty);
}

// invalidate_layout empties all three borrowed caches, drops the treemap structure, clears
// laid_out_rect and sets layout_clock 200 ms back, 1000 ms giving 800.
TEST(TabState, InvalidateLayoutEmptiesTheCaches) {
    TabState tab = small_tab();
    tab.layout_cache.borrow()->emplace(A, CachedLayout{});
    tab.child_items_cache.borrow()->emplace(AreaKey{A, 1}, ChildItems{});
    tab.other_block_cache.borrow()->emplace(AreaKey{A, 1}, OtherBlockFiles{});
    tab.laid_out_rect = Rect{0, 0, 10, 10};
    tab.treemap_structure = TreemapStructure{};
    tab.invalidate_layout(T0 + milliseconds(1000));
    EXPECT_TRUE(tab.layout_cache.borrow()->empty());
    EXPECT_TRUE(tab.child_items_cache.borrow()->empty());
    EXPECT_TRUE(tab.other_block_cache.borrow()->empty());
    EXPECT_TRUE(tab.relayout_due);
    EXPECT_FALSE(tab.laid_out_rect);
    EXPECT_FALSE(tab.treemap_structure);
    EXPECT_EQ(tab.layout_clock, T0 + milliseconds(800));
}

// borrow() hands out one guard at a time; a second borrow while the first guard lives aborts with
// a message containing "already borrowed". The threadsafe style runs the statement in a freshly
// started child process.
TEST(TabStateDeathTest, NestedCacheBorrowEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TabState tab = small_tab();
    EXPECT_DEATH(
        {
            auto first = tab.layout_cache.borrow();
            auto second = tab.layout_cache.borrow();
        },
        "already borrowed");
}

// Removing F subtracts its totals from each ancestor once: A falls to size 50 and one file, R to
// 57 and two files, R's three folders stay, and F keeps its own size of 100.
TEST(TabState, RemoveFileLowersEveryAncestorOnce) {
    TabState tab = small_tab();
    tab.remove_node(F);
    EXPECT_EQ(tab.tree.node(A).size(), 50u);
    EXPECT_EQ(tab.tree.node(A).disk_size(), 50u);
    EXPECT_EQ(tab.tree.node(A).file_count(), 1u);
    EXPECT_EQ(tab.tree.node(R).size(), 57u);
    EXPECT_EQ(tab.tree.node(R).file_count(), 2u);
    EXPECT_EQ(tab.tree.node(R).dir_count(), 3u);
    EXPECT_EQ(tab.tree.node(A).children().size(), 1u);
    EXPECT_EQ(tab.tree.node(F).size(), 100u);  // the node keeps its own totals
    EXPECT_TRUE(tab.relayout_due);
    EXPECT_TRUE(tab.dirty);

    // The second removal finds F already gone and changes no totals.
    tab.remove_node(F);  // twice: nothing more
    EXPECT_EQ(tab.tree.node(R).size(), 57u);
    EXPECT_EQ(tab.tree.node(R).file_count(), 2u);
    // G's 50 bytes leave each ancestor, so B reaches 0 and R 7.
    tab.remove_node(G);  // G's folder is still there
    EXPECT_EQ(tab.tree.node(B).size(), 0u);
    EXPECT_EQ(tab.tree.node(R).size(), 7u);
}

// R's size is set to 20, below what A holds, so subtracting A stops at 0 instead of wrapping,
// while its disk size falls to 7 and its folder count from 3 to 1.
TEST(TabState, RemoveFolderTakesItsFolderCountAndSaturates) {
    TabState tab = small_tab();
    tab.tree.set_size(R, 20);  // less than A holds
    tab.expanded_dirs = {A, B};
    tab.remove_node(A);
    EXPECT_EQ(tab.tree.node(R).dir_count(), 1u);
    EXPECT_EQ(tab.tree.node(R).file_count(), 1u);
    EXPECT_EQ(tab.tree.node(R).size(), 0u);
    EXPECT_EQ(tab.tree.node(R).disk_size(), 7u);
    EXPECT_EQ(tab.tree.node(R).children().size(), 1u);
    // B went with A: no state is kept for what cannot be reached.
    EXPECT_TRUE(tab.expanded_dirs.empty());
    // Something inside the removed folder is no longer there to remove.
    tab.remove_node(G);
    // G went with A, so B keeps its size of 50.
    EXPECT_EQ(tab.tree.node(B).size(), 50u);
}

// Entries for A and B, both gone with A, are pruned from the stack, leaving only R, so go_back
// cannot return into the removed part.
TEST(TabState, RemoveNodeLeavesNoWayBackIntoIt) {
    TabState tab = small_tab();
    tab.open_dir(A, T0);
    tab.open_dir(B, T0);
    tab.open_dir(R, T0);
    ASSERT_EQ(tab.back_stack, (std::vector<NodeIndex>{R, A, B}));
    tab.remove_node(A);
    EXPECT_EQ(tab.back_stack, (std::vector<NodeIndex>{R}));
    tab.go_back(T0);
    EXPECT_EQ(tab.current_node, R);

    // Looking inside what is removed moves the view to the nearest folder that is left.
    TabState inside = small_tab();
    inside.open_dir(A, T0);
    inside.open_dir(B, T0);
    inside.rename = RenameState{G, "g"};
    inside.menu_target = MenuTarget{B, {1.0f, 2.0f}};
    // current_node moves from B to R, the stack is trimmed, and the rename of G and the menu on B
    // are cleared since both name nodes in the removed folder.
    inside.remove_node(A);
    EXPECT_EQ(inside.current_node, R);
    EXPECT_EQ(inside.back_stack, (std::vector<NodeIndex>{R}));
    EXPECT_FALSE(inside.rename);
    EXPECT_FALSE(inside.menu_target);

    // An entry that died some other way is skipped on the way back.
    TabState skip = small_tab();
    // 77 lies past the tree and A's name is emptied; go_back from H skips both and lands on R,
    // emptying the stack.
    skip.back_stack = {R, 77, A};
    skip.tree.set_name(A, "");
    skip.current_node = H;
    skip.go_back(T0);
    EXPECT_EQ(skip.current_node, R);
    EXPECT_TRUE(skip.back_stack.empty());
}

// An empty pattern clears either filter; "*" clears the include filter but is kept as an exclude
// filter; each setter leaves the other pattern untouched.
TEST(TabState, Filters) {
    const struct {
        const char* pattern;
        bool exclude;
        std::optional<std::string> stored;
    } cases[] = {
        {"*.mp4", false, "*.mp4"}, {"", false, std::nullopt}, {"*", false, std::nullopt},
        {"*.log", true, "*.log"},  {"", true, std::nullopt},  {"*", true, "*"},
    };
    for (const auto& c : cases) {
        TabState tab(T0);
        tab.include_pattern = "old";
        tab.exclude_pattern = "old";
        if (c.exclude) {
            tab.set_exclude_filter(c.pattern);
            EXPECT_EQ(tab.exclude_pattern, c.stored) << c.pattern;
            EXPECT_EQ(tab.include_pattern, "old");
        } else {
            tab.set_include_filter(c.pattern);
            EXPECT_EQ(tab.include_pattern, c.stored) << c.pattern;
            EXPECT_EQ(tab.exclude_pattern, "old");
        }
    }
}

// Runs the tab's collector until its scan ends.
void drain_until_done(TabState& tab) {
    // The one-minute wall-clock deadline keeps a stuck scan from hanging the suite; the 1 ms sleep
    // lets the workers run between drains.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (tab.scanning && std::chrono::steady_clock::now() < deadline) {
        drain_tab_events(tab, std::chrono::steady_clock::now());
        std::this_thread::sleep_for(milliseconds(1));
    }
    // A fatal assertion in a helper returns from the helper only; the calling test goes on and
    // reports the failure.
    ASSERT_FALSE(tab.scanning) << "the scan did not end within a minute";
}

// start_scan keeps the view choices (modes, list, filters, filter input, hdd) but resets
// everything tied to the old tree, including the hover, click, zoom and animation state keyed by
// its nodes.
TEST(TabState, StartScanReplacesTheResultAndKeepsTheViewChoices) {
    const testing::TempDir dir;
    dir.file("a/one", 10);
    dir.file("two", 3);
    const WallTime wall = WallTime() + std::chrono::hours(24 * 365 * 50);

    TabState tab = small_tab();
    tab.view_mode = ViewMode::Sunburst;
    tab.size_mode = SizeMode::FileSize;
    tab.list_kind = ListKind::Files;
    tab.include_pattern = "*.txt";
    tab.exclude_pattern = "*.log";
    tab.filter_input = "*.t";
    tab.filter_input_kind = kExcludeFilterInput;
    tab.hdd_mode = true;
    tab.open_dir(A, T0);
    tab.expanded_dirs = {B};
    tab.expanded_others = {A};
    tab.treemap_items.push_back(TreemapItem{});
    tab.sunburst_segments.push_back(SunburstSegment{});
    tab.treemap_structure = TreemapStructure{};
    tab.loaded_duration = 4.5;
    tab.skipped.push_back(SkippedEntry{});
    // State naming nodes of the old tree.
    tab.rename = RenameState{F, "f"};
    tab.menu_target = MenuTarget{F, {3.0f, 4.0f}};
    tab.register_click(F, A, T0);
    tab.zoom = ZoomAnimation{{}, {}, R, A, T0};
    tab.treemap_hover = CellRef{F, A};
    tab.sunburst_hover = F;
    tab.set_hover(F, true, T0);
    tab.rect_animations[F] = RectAnimation{};
    tab.previous_rects[F] = Rect{};

    const Instant now = T0 + std::chrono::seconds(5);
    std::filesystem::path given = dir.path();
    // A trailing separator is appended so the test can check that start_scan strips it from
    // root_path.
    given += "/";
    tab.start_scan(given, now, wall);

    EXPECT_EQ(tab.view_mode, ViewMode::Sunburst);
    EXPECT_EQ(tab.size_mode, SizeMode::FileSize);
    EXPECT_EQ(tab.list_kind, ListKind::Files);
    EXPECT_EQ(tab.include_pattern, "*.txt");
    EXPECT_EQ(tab.exclude_pattern, "*.log");
    EXPECT_EQ(tab.filter_input, "*.t");
    EXPECT_EQ(tab.filter_input_kind, kExcludeFilterInput);
    EXPECT_TRUE(tab.hdd_mode);

    EXPECT_TRUE(tab.back_stack.empty());
    EXPECT_EQ(tab.current_node, 0u);
    EXPECT_TRUE(tab.expanded_dirs.empty());
    EXPECT_TRUE(tab.expanded_others.empty());
    EXPECT_TRUE(tab.treemap_items.empty());
    EXPECT_TRUE(tab.sunburst_segments.empty());
    EXPECT_FALSE(tab.treemap_structure);
    EXPECT_FALSE(tab.loaded_duration);
    EXPECT_FALSE(tab.laid_out_rect);
    EXPECT_TRUE(tab.relayout_due);
    EXPECT_TRUE(tab.dirty);
    // Unlike open_dir, a new scan puts layout_clock at now itself, not 200 ms before.
    EXPECT_EQ(tab.layout_clock, now);
    EXPECT_TRUE(tab.skipped.empty());
    EXPECT_EQ(tab.fs_info, FilesystemInfo{});

    EXPECT_FALSE(tab.rename);
    EXPECT_FALSE(tab.menu_target);
    EXPECT_FALSE(tab.clicks.pending);
    EXPECT_FALSE(tab.clicks.last_node);
    EXPECT_FALSE(tab.zoom);
    EXPECT_FALSE(tab.treemap_hover);
    EXPECT_FALSE(tab.sunburst_hover);
    EXPECT_TRUE(tab.hover_states.empty());
    EXPECT_TRUE(tab.rect_animations.empty());
    EXPECT_TRUE(tab.previous_rects.empty());

    EXPECT_EQ(tab.root_path, dir.path());  // the trailing separator is gone
    EXPECT_TRUE(tab.scanning);
    ASSERT_TRUE(tab.scan);
    EXPECT_EQ(tab.scan_id, tab.scan->scan_id);
    // With hdd_mode set, the scan gets two directory workers and one metadata worker.
    EXPECT_EQ(tab.scan->dir_workers->size(), 2u);
    EXPECT_EQ(tab.scan->metadata_workers->size(), 1u);
    EXPECT_EQ(tab.scan_started, now);
    EXPECT_EQ(tab.scan_time, wall);
    EXPECT_FALSE(tab.scan_finished);

    drain_until_done(tab);
    // 13 bytes from the 10-byte and 3-byte files; the two folders are the scanned root and a.
    EXPECT_EQ(tab.tree.total_size(), 13u);
    EXPECT_EQ(tab.tree.total_files(), 2u);
    EXPECT_EQ(tab.tree.total_dirs(), 2u);
    // The root node takes the scanned folder's own name.
    EXPECT_EQ(tab.tree.node(0).name(), dir.path().filename().string());
}

// Without hdd_mode the worker counts match ScanConfig::for_ssd().
TEST(TabState, StartScanWithoutHddUsesTheSsdConfiguration) {
    const testing::TempDir dir;
    TabState tab(T0);
    tab.start_scan(dir.path(), T0, WallTime());
    ASSERT_TRUE(tab.scan);
    const ScanConfig ssd = ScanConfig::for_ssd();
    EXPECT_EQ(tab.scan->dir_workers->size(), ssd.dir_workers);
    EXPECT_EQ(tab.scan->metadata_workers->size(), ssd.metadata_workers);
    drain_until_done(tab);
}

// An older scan with id 123456 is installed by hand with events already queued; start_scan must
// set its stop flag and stop reading its channel, so only the new scan's single 4-byte file is
// counted.
TEST(TabState, RestartedScanNeverSeesTheOldScansEvents) {
    const testing::TempDir dir;
    dir.file("x", 4);
    TabState tab(T0);
    auto [tx, rx] = make_channel<ScanEvent>();
    ScanHandle old;
    old.events = std::move(rx);
    old.scan_id = 123456;
    const std::shared_ptr<std::atomic<bool>> old_stop = old.stop =
        std::make_shared<std::atomic<bool>>(false);
    tab.scan.emplace(std::move(old));
    tab.scan_id = 123456;
    tab.scanning = true;
    tab.root_path = dir.path();
    tx.send(new_dir(123456, 0, NO_PARENT, "old"));
    tx.send(file(123456, 1, 0, "queued", 1000));

    tab.start_scan(dir.path(), T0, WallTime());
    EXPECT_TRUE(old_stop->load());
    tx.send(file(123456, 2, 0, "late", 1000));  // after the restart: goes nowhere
    drain_until_done(tab);
    EXPECT_EQ(tab.tree.total_size(), 4u);
    EXPECT_EQ(tab.tree.total_files(), 1u);
}

// A relative "." resolves against the current directory; the test resets the scan without draining
// it, since only the path is checked.
TEST(TabState, StartScanMakesARelativePathAbsolute) {
    TabState tab(T0);
    tab.start_scan(std::filesystem::path("."), T0, WallTime());
    ASSERT_TRUE(tab.root_path);
    EXPECT_TRUE(tab.root_path->is_absolute());
    EXPECT_EQ(*tab.root_path, std::filesystem::current_path());
    tab.scan.reset();
}

}  // namespace
}  // namespace moss
