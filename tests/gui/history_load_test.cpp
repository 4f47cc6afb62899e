/*
 * Tests load_scan_from_history, which looks up a history entry by id, reads its saved scan and
 * puts the result into the tabs. An empty active tab is filled in place, a tab that already holds
 * a result gets a new tab appended and made active, and at kMaxTabs the active tab is reset and
 * overwritten. Each test opens a fresh history in a temporary folder, saves the sample scan
 * through add, calls load, and then checks the tabs and the toasts. A failed load leaves the tabs
 * as they were and adds one Error toast.
 */
#include "gui/history_load.h"

#include <gtest/gtest.h>

#include "gui/tab_support.h"
#include "gui/tabs.h"
#include "history/sample_scan.h"
#include "support/child_process.h"
#include "support/fifo_watchdog.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

using namespace moss::test;

class LoadFromHistory : public ::testing::Test {
  protected:
    testing::TempDir dir;
    // Held in an optional so that reset() can stand for history being turned off, which
    // HistoryOffDoesNothing relies on.
    std::optional<HistoryManager> history;
    std::vector<TabState> tabs;
    // Index of the active tab in tabs; load may move it to a new tab.
    std::size_t active = 0;
    Toasts toasts;

    void SetUp() override {
        // Each test opens its own folder, so the history starts with no entries.
        auto opened = HistoryManager::open_in(dir.path() / "history");
        ASSERT_TRUE(opened.has_value()) << opened.error().display();
        history.emplace(std::move(opened).value());
        // One tab made at T0 with no result: the starting state the loader treats as empty.
        tabs.emplace_back(T0);
    }

    // Saves the sample scan (root "r" with one file and one folder) and returns its id.
    std::string add(const std::filesystem::path& root, DriveType drive, double duration) {
        // The tree and the skipped list are fixed; only the root, the drive type and the duration
        // differ between tests.
        auto added = history->add_scan(root, testing::sample_tree(), testing::sample_scan().skipped,
                                       FilesystemInfo{}, drive, duration);
        EXPECT_TRUE(added.has_value()) << added.error().display();
        // Each test adds once, so front() is the entry that was just saved.
        return history->entries().front().id;
    }

    void load(const std::string& id) {
        // The loader takes the current instant as its last argument; T0 + 9 s stands for it.
        load_scan_from_history(tabs, active, history, toasts, id, T0 + std::chrono::seconds(9));
    }

    std::string last_toast() const {
        // An empty string when no toast was added, so a failed load and a missing toast compare
        // differently.
        return toasts.items.empty() ? "" : toasts.items.back().message;
    }
};

TEST_F(LoadFromHistory, HistoryOffDoesNothing) {
    const std::string id = add("/data/photos", DriveType::SSD, 1.0);
    // The entry exists on disk, but with no manager the loader must neither read it nor add a
    // toast.
    history.reset();
    load(id);
    EXPECT_TRUE(toasts.items.empty());
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_TRUE(tab_is_empty(tabs[0]));
}

TEST_F(LoadFromHistory, FillsTheEmptyTabAsAFinishedResult) {
    const std::string id = add("/data/photos", DriveType::HDD, 2.5);
    load(id);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(active, 0u);
    const TabState& tab = tabs[0];
    EXPECT_TRUE(testing::same_tree(tab.tree, testing::sample_tree()));
    EXPECT_EQ(tab.root_path, std::filesystem::path("/data/photos"));
    EXPECT_EQ(tab.skipped, testing::sample_scan().skipped);
    EXPECT_EQ(tab.fs_info, FilesystemInfo{});
    EXPECT_EQ(tab.scan_time, history->entries().front().scan_time);
    // The duration given to add_scan comes back as the tab's loaded_duration.
    EXPECT_EQ(tab.loaded_duration, 2.5);
    // A scan saved from an HDD turns on the tab's hdd_mode.
    EXPECT_TRUE(tab.hdd_mode);
    EXPECT_FALSE(tab.scanning);
    // A loaded result has no scan start or finish instant of its own.
    EXPECT_FALSE(tab.scan_started);
    EXPECT_FALSE(tab.scan_finished);
    EXPECT_TRUE(tab.relayout_due);
    EXPECT_TRUE(tab.dirty);
    EXPECT_EQ(tab.current_node, tab.tree.root);
    ASSERT_EQ(toasts.items.size(), 1u);
    EXPECT_EQ(toasts.items[0].message, "Загружено из истории");
    EXPECT_EQ(toasts.items[0].kind, ToastKind::Success);
    EXPECT_FALSE(toasts.items[0].created) << "its time starts with the next frame";
}

TEST_F(LoadFromHistory, ZeroDurationStaysAbsentAndSsdClearsHdd) {
    const std::string id = add("/data/photos", DriveType::SSD, 0.0);
    tabs[0].hdd_mode = true;
    load(id);
    // A duration of 0.0 leaves loaded_duration empty instead of holding zero.
    EXPECT_FALSE(tabs[0].loaded_duration);
    EXPECT_FALSE(tabs[0].hdd_mode);
}

TEST_F(LoadFromHistory, UnknownIdAndMissingFileLeaveTheTabsAlone) {
    // The tab holds a result and has moved into A, so back_stack holds R; the checks at the end
    // show that neither failure touched it.
    tabs[0] = small_tab();
    tabs[0].open_dir(A, T0);
    load("nope");
    EXPECT_EQ(last_toast(), "Не удалось загрузить: History entry not found: nope");
    EXPECT_EQ(toasts.items.back().kind, ToastKind::Error);

    const std::string id = add("/data/photos", DriveType::SSD, 1.0);
    // Only the scan file is removed; the index still lists the entry.
    std::filesystem::remove(*history->scan_path(id));
    load(id);
    // rfind with position 0 can only match at the start, so this checks for a prefix.
    EXPECT_EQ(last_toast().rfind("Не удалось загрузить: IO error: ", 0), 0u) << last_toast();
    EXPECT_NE(last_toast().find("No such file"), std::string::npos) << last_toast();
    EXPECT_EQ(history->entries().size(), 1u);  // the entry stays listed

    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs[0].root_path, std::filesystem::path("/data/R"));
    EXPECT_EQ(tabs[0].current_node, A);
    EXPECT_EQ(tabs[0].back_stack, (std::vector<NodeIndex>{R}));
}

TEST_F(LoadFromHistory, APipeInPlaceOfTheSavedScanGivesTheErrorToastAtOnce) {
    const std::string id = add("/data/photos", DriveType::SSD, 1.0);
    const std::filesystem::path file = *history->scan_path(id);
    std::filesystem::remove(file);
    // A FIFO at the scan path would block a plain open for reading until a writer appears.
    ASSERT_TRUE(testing::make_fifo(file));
    // If the loader blocks on the FIFO, the watchdog opens it as a writer after 20 s and records
    // that it did so.
    testing::FifoWatchdog watchdog(file, std::chrono::seconds(20));
    load(id);
    EXPECT_FALSE(watchdog.released_a_stuck_reader()) << "loading waited for a writer";
    EXPECT_EQ(last_toast(), "Не удалось загрузить: IO error: not a regular file");
    EXPECT_EQ(toasts.items.back().kind, ToastKind::Error);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_TRUE(tab_is_empty(tabs[0]));
}

TEST_F(LoadFromHistory, ATabWithAResultGetsANewTabBeside) {
    const std::string id = add("/data/photos", DriveType::SSD, 1.0);
    tabs.clear();
    for (int i = 0; i < 3; ++i) {
        // Three tabs that each already hold a result.
        tabs.push_back(small_tab());
    }
    active = 1;
    load(id);
    ASSERT_EQ(tabs.size(), 4u);
    // The new tab goes at the end, index 3, not next to the active tab, and becomes active; tab 1
    // keeps its own result.
    EXPECT_EQ(active, 3u);
    EXPECT_EQ(tabs[3].root_path, std::filesystem::path("/data/photos"));
    EXPECT_EQ(tabs[1].root_path, std::filesystem::path("/data/R"));
}

TEST_F(LoadFromHistory, AtTenTabsTheActiveOneIsOverwrittenFromScratch) {
    const std::string id = add("/data/photos", DriveType::SSD, 0.0);
    tabs.clear();
    // The tabs are full, so the loader cannot add a tab and must reuse the active one.
    for (std::size_t i = 0; i < kMaxTabs; ++i) {
        tabs.push_back(small_tab());
    }
    active = 4;
    TabState& old = tabs[4];
    ScanHandle handle;
    handle.stop = std::make_shared<std::atomic<bool>>(false);
    // The test keeps its own copy of the stop flag so it can see that the load asked the running
    // scan to stop.
    const auto stop = handle.stop;
    old.scan.emplace(std::move(handle));
    old.scanning = true;
    old.scan_started = T0;
    old.scan_finished = T0 + std::chrono::seconds(3);
    old.loaded_duration = 7.0;
    old.view_mode = ViewMode::Pyramid;
    old.include_pattern = "*.jpg";
    old.open_dir(A, T0);
    old.open_dir(B, T0);
    old.expanded_dirs = {B};
    old.expanded_others = {A};
    old.treemap_items.push_back(TreemapItem{});
    old.sunburst_segments.push_back(SunburstSegment{});
    old.rename = RenameState{G, "g"};
    old.menu_target = MenuTarget{G, {}};
    old.register_click(G, B, T0);
    old.zoom = ZoomAnimation{{}, {}, A, B, T0};
    old.sunburst_hover = G;
    old.set_hover(G, true, T0);

    load(id);
    ASSERT_EQ(tabs.size(), kMaxTabs);
    EXPECT_EQ(active, 4u);
    const TabState& tab = tabs[4];
    // Overwriting the tab sets its scan's stop flag before dropping the handle.
    EXPECT_TRUE(stop->load());
    EXPECT_FALSE(tab.scan);
    EXPECT_FALSE(tab.scanning);
    EXPECT_EQ(tab.root_path, std::filesystem::path("/data/photos"));
    EXPECT_EQ(tab.current_node, tab.tree.root);
    EXPECT_TRUE(tab.back_stack.empty());
    EXPECT_TRUE(tab.expanded_dirs.empty());
    EXPECT_TRUE(tab.expanded_others.empty());
    EXPECT_TRUE(tab.treemap_items.empty());
    EXPECT_TRUE(tab.sunburst_segments.empty());
    // No layout rectangle is kept, so the new tree is laid out again.
    EXPECT_FALSE(tab.laid_out_rect);
    // The old result's duration and instants would show as this result's duration.
    EXPECT_FALSE(tab.loaded_duration);
    EXPECT_FALSE(tab.scan_started);
    EXPECT_FALSE(tab.scan_finished);
    // Ids of the old tree must not reach the new one.
    EXPECT_FALSE(tab.rename);
    EXPECT_FALSE(tab.menu_target);
    EXPECT_FALSE(tab.clicks.pending);
    EXPECT_FALSE(tab.zoom);
    EXPECT_FALSE(tab.sunburst_hover);
    EXPECT_TRUE(tab.hover_states.empty());
    // View choices stay.
    EXPECT_EQ(tab.view_mode, ViewMode::Pyramid);
    EXPECT_EQ(tab.include_pattern, "*.jpg");
    EXPECT_EQ(tabs[3].root_path, std::filesystem::path("/data/R"));
}

TEST_F(LoadFromHistory, AnEmptyTabIsResetToo) {
    const std::string id = add("/data/photos", DriveType::SSD, 1.0);
    TabState& tab = tabs[0];
    // These ids belong to no loaded tree; even an empty tab must have them cleared.
    tab.back_stack = {5, 6};
    tab.current_node = 6;
    tab.expanded_dirs = {1};
    tab.rename = RenameState{1, "x"};
    tab.zoom = ZoomAnimation{};
    load(id);
    EXPECT_TRUE(tab.back_stack.empty());
    EXPECT_EQ(tab.current_node, tab.tree.root);
    EXPECT_TRUE(tab.expanded_dirs.empty());
    EXPECT_FALSE(tab.rename);
    EXPECT_FALSE(tab.zoom);
}

TEST_F(LoadFromHistory, TrailingSeparatorOfTheRootPathIsDropped) {
    // The root is saved with a trailing separator.
    const std::string id = add("/data/photos/", DriveType::SSD, 1.0);
    load(id);
    // Without the trailing separator, filename() gives the last folder's name; with it, filename()
    // would be empty.
    EXPECT_EQ(tabs[0].root_path->native(), "/data/photos");
    EXPECT_EQ(tabs[0].root_path->filename(), "photos");
}

TEST_F(LoadFromHistory, LoadedRootNeedNotBeNodeZero) {
    // A reader-accepted tree whose root is its last node.
    Tree tree;
    // The child goes in first, at index 0, and the root that lists it goes in at index 1.
    Node child = file_node("a", 1, 5);
    tree.push_node(child);
    Node root = folder("r", std::nullopt, {0});
    // The root's totals match its only child, so the tree is consistent.
    root.size = root.disk_size = 5;
    root.file_count = 1;
    tree.push_node(root);
    tree.root = 1;
    auto added = history->add_scan("/data/x", tree, {}, std::nullopt, DriveType::SSD, 1.0);
    ASSERT_TRUE(added.has_value()) << added.error().display();
    load(history->entries().front().id);
    ASSERT_EQ(last_toast(), "Загружено из истории");
    EXPECT_EQ(tabs[0].tree.root, 1u);
    EXPECT_EQ(tabs[0].current_node, 1u);
    // Node 0 is the child and still counts as part of the loaded tree.
    EXPECT_TRUE(tabs[0].is_live_node(0));
}

}  // namespace
}  // namespace moss
