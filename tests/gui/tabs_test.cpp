#include "gui/tabs.h"

#include <gtest/gtest.h>

#include "gui/tab_support.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

using namespace moss::test;

std::vector<TabState> tabs_with_results(std::size_t count) {
    std::vector<TabState> tabs;
    for (std::size_t i = 0; i < count; ++i) {
        tabs.push_back(small_tab());
    }
    return tabs;
}

// A stop flag to watch, in a scan handle without workers.
std::shared_ptr<std::atomic<bool>> give_scan(TabState& tab) {
    ScanHandle handle;
    handle.stop = std::make_shared<std::atomic<bool>>(false);
    auto stop = handle.stop;
    tab.scan.emplace(std::move(handle));
    tab.scanning = true;
    return stop;
}

// Every tab hands the workers of a scan it stops to the one keeper, so that no frame waits for
// them: a tab added, the last tab closed and made anew, and each scan a tab starts.
TEST(Tabs, EveryTabsScansGoToTheSameKeeper) {
    testing::TempDir folder;
    folder.file("a.bin", 10);
    const auto keeper = std::make_shared<StoppedScans>();
    std::vector<TabState> tabs;
    tabs.emplace_back(T0);
    tabs.front().stopped_scans = keeper;
    std::size_t active = 0;
    ASSERT_TRUE(add_tab(tabs, active, T0));
    EXPECT_EQ(tabs.back().stopped_scans, keeper);
    close_tab(tabs, active, 1, T0);
    close_tab(tabs, active, 0, T0);
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(tabs.front().stopped_scans, keeper);
    tabs.front().start_scan(folder.path(), T0, WallTime{});
    ASSERT_TRUE(tabs.front().scan.has_value());
    EXPECT_EQ(tabs.front().scan->stopped_into, keeper);
}

TEST(Tabs, WhatCountsAsEmpty) {
    TabState fresh(T0);
    EXPECT_TRUE(tab_is_empty(fresh));

    TabState started(T0);  // a scan has started, no node has arrived yet
    started.root_path = std::filesystem::path("/data");
    EXPECT_FALSE(tab_is_empty(started));

    TabState unnamed_root(T0);
    unnamed_root.tree.push_node(Node::filler());
    EXPECT_TRUE(tab_is_empty(unnamed_root));

    TabState loaded = small_tab();
    loaded.root_path.reset();
    EXPECT_FALSE(tab_is_empty(loaded));
}

TEST(Tabs, ChoosingTheTabForAResult) {
    std::vector<TabState> one;
    one.emplace_back(T0);
    std::size_t active = 0;
    EXPECT_EQ(choose_tab_for_result(one, active, T0), (TabChoice{0, false}));
    EXPECT_EQ(one.size(), 1u);

    std::vector<TabState> three = tabs_with_results(3);
    three.emplace(three.begin() + 1, T0);  // an empty tab that is not the active one
    active = 2;
    EXPECT_EQ(choose_tab_for_result(three, active, T0), (TabChoice{4, false}));
    EXPECT_EQ(three.size(), 5u);
    EXPECT_EQ(active, 4u);
    EXPECT_TRUE(tab_is_empty(three[4]));

    std::vector<TabState> ten = tabs_with_results(kMaxTabs);
    active = 6;
    EXPECT_EQ(choose_tab_for_result(ten, active, T0), (TabChoice{6, true}));
    EXPECT_EQ(ten.size(), kMaxTabs);
    EXPECT_EQ(active, 6u);
}

TEST(Tabs, AddTabStopsAtTen) {
    std::vector<TabState> tabs = tabs_with_results(9);
    std::size_t active = 3;
    EXPECT_TRUE(add_tab(tabs, active, T0));
    EXPECT_EQ(active, 9u);
    EXPECT_FALSE(add_tab(tabs, active, T0));
    EXPECT_EQ(tabs.size(), kMaxTabs);
    EXPECT_EQ(active, 9u);
}

TEST(Tabs, CloseTabTable) {
    const struct {
        std::size_t count, active, index;
        std::size_t count_after, active_after;
    } cases[] = {
        {3, 2, 2, 2, 1},  // the active last tab: its left neighbour
        {3, 2, 0, 2, 1},  // a tab before the active one
        {3, 0, 2, 2, 0},  // a tab after the active one
        {3, 1, 1, 2, 1},  // the active middle tab: the next one takes its place
        {3, 1, 3, 3, 1},  // past the end: nothing
        {1, 0, 0, 1, 0},  // the only tab: a fresh one
    };
    for (const auto& c : cases) {
        std::vector<TabState> tabs = tabs_with_results(c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            tabs[i].current_node = i;  // marks which tab is which
        }
        std::size_t active = c.active;
        close_tab(tabs, active, c.index, T0);
        EXPECT_EQ(tabs.size(), c.count_after);
        EXPECT_EQ(active, c.active_after);
        if (c.count == 1) {
            EXPECT_TRUE(tab_is_empty(tabs[0]));
        } else if (c.index < c.count) {
            for (const TabState& tab : tabs) {
                EXPECT_NE(tab.current_node, c.index);
            }
        }
    }
}

TEST(Tabs, ClosingATabStopsItsScan) {
    std::vector<TabState> tabs = tabs_with_results(2);
    const auto stop = give_scan(tabs[1]);
    const auto last_stop = give_scan(tabs[0]);
    std::size_t active = 1;
    close_tab(tabs, active, 1, T0);
    EXPECT_TRUE(stop->load());
    EXPECT_FALSE(last_stop->load());
    close_tab(tabs, active, 0, T0);
    EXPECT_TRUE(last_stop->load());
    EXPECT_FALSE(tabs[0].scan);
}

TEST(Tabs, SelectAndCycle) {
    std::vector<TabState> tabs = tabs_with_results(3);
    std::size_t active = 0;
    select_tab(tabs, active, 2);
    EXPECT_EQ(active, 2u);
    select_tab(tabs, active, 3);
    EXPECT_EQ(active, 2u);
    next_tab(tabs, active);
    EXPECT_EQ(active, 0u);
    previous_tab(tabs, active);
    EXPECT_EQ(active, 2u);
    previous_tab(tabs, active);
    EXPECT_EQ(active, 1u);

    std::vector<TabState> single = tabs_with_results(1);
    active = 0;
    next_tab(single, active);
    EXPECT_EQ(active, 0u);
    previous_tab(single, active);
    EXPECT_EQ(active, 0u);
}

}  // namespace
}  // namespace moss
