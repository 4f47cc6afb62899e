/*
 * Checks status_row, which turns a TabState and the English translations into the status bar's
 * texts. tab_with_root builds a tab whose tree holds one named root folder. Each test then sets
 * skipped entries, filesystem facts, scan instants or a loaded duration, and checks which fields
 * appear and how they are formatted. Without a named root, or with a current node outside the
 * tree, only the state is filled in.
 */
#include "gui/status_bar/status_row.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace moss {
namespace {

// Every status_row call here uses this table, so the expected strings are the English ones.
const Translations& english() {
    return translations_for(Language::English);
}

// The root's numbers are chosen to test formatting: 1234567 files come out grouped as "1 234 567",
// and sizes 1024 and 4096 come out as "1 KiB" and "4 KiB".
TabState tab_with_root() {
    TabState tab(Instant{});
    Node root;
    root.name = "data";
    root.is_dir = true;
    root.children = std::vector<NodeIndex>{};
    root.file_count = 1234567;
    root.dir_count = 1;
    root.size = 1024;
    root.disk_size = 4096;
    tab.tree.push_node(root);
    return tab;
}

TEST(StatusRow, CountsSizesAndFoldersNotEntered) {
    TabState tab = tab_with_root();
    tab.skipped.assign(1234, SkippedEntry{});
    // An empty FilesystemInfo differs from none: it adds "SSD: " with an empty type and an empty
    // hint.
    tab.fs_info = FilesystemInfo{};
    const StatusRow row = status_row(tab, english());
    EXPECT_EQ(row.state, StatusState::Ready);
    EXPECT_EQ(row.state_text, "Ready");
    ASSERT_TRUE(row.details);
    EXPECT_EQ(row.mode, "SSD: ");
    EXPECT_EQ(row.mode_tooltip, "SSD — fast scanning mode");
    EXPECT_EQ(row.mode_hint, "");
    EXPECT_EQ(row.files, "Files: 1 234 567");
    EXPECT_EQ(row.folders, "Folders: 1");
    EXPECT_EQ(row.size_value, "1 KiB");
    EXPECT_EQ(row.disk_size_value, "4 KiB");
    // The count of folders not entered is not grouped.
    EXPECT_EQ(row.excluded, "Excluded: 1234");
    EXPECT_EQ(row.date, std::nullopt);
    EXPECT_EQ(row.duration, std::nullopt);
}

TEST(StatusRow, DateAndDurationBySource) {
    ::setenv("TZ", "UTC0", 1);
    TabState tab = tab_with_root();
    tab.hdd_mode = true;
    tab.scan_time = WallTime{std::chrono::seconds(1711845000)};
    tab.scan_started = Instant{std::chrono::seconds(10)};
    // The finish comes one second before the start, so the duration is clamped to 0.00 rather than
    // shown negative.
    tab.scan_finished = Instant{std::chrono::seconds(9)};
    StatusRow row = status_row(tab, english());
    EXPECT_EQ(row.mode, "HDD");
    EXPECT_EQ(row.mode_hint, std::nullopt);
    // With no skipped entries the excluded text is absent rather than "Excluded: 0".
    EXPECT_EQ(row.excluded, std::nullopt);
    EXPECT_EQ(row.date, "Date: 31.03.24   00:30");
    EXPECT_EQ(row.duration, "Duration: 0.00 sec.");
    // A damaged saved duration shows none rather than "inf sec.".
    tab.loaded_duration = std::numeric_limits<double>::infinity();
    EXPECT_EQ(status_row(tab, english()).duration, std::nullopt);
    // A loaded duration takes precedence over the instants and is shown with two decimals.
    tab.loaded_duration = 12.345;
    EXPECT_EQ(status_row(tab, english()).duration, "Duration: 12.35 sec.");
    // No date, no duration.
    tab.scan_time.reset();
    EXPECT_EQ(status_row(tab, english()).duration, std::nullopt);
}

TEST(StatusRow, WithoutNamedRootOnlyTheState) {
    // A default tab has an empty tree, so there is no root and no details.
    TabState tab(Instant{});
    tab.scanning = true;
    StatusRow row = status_row(tab, english());
    EXPECT_EQ(row.state, StatusState::Scanning);
    EXPECT_EQ(row.state_text, "Scanning");
    EXPECT_FALSE(row.details);
    tab.scanning = false;
    row = status_row(tab, english());
    EXPECT_EQ(row.state, StatusState::Waiting);
    EXPECT_EQ(row.state_text, "Waiting");
    // A current folder outside the tree hides the rest.
    TabState lost = tab_with_root();
    // Index 5 does not exist in a one-node tree, so the state is still reported but the details
    // are not.
    lost.current_node = 5;
    EXPECT_EQ(status_row(lost, english()).state, StatusState::Ready);
    EXPECT_FALSE(status_row(lost, english()).details);
}

}  // namespace
}  // namespace moss
