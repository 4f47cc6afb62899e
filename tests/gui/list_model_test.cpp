// The list view's rows, shares, visible range and hover fade, without drawing.
#include "gui/list_view/list_model.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <thread>

#include "gui/palette.h"
#include "gui/tab_support.h"
#include "support/temp_dir.h"

namespace moss {
namespace {

using namespace moss::test;
using std::chrono::milliseconds;

// Rows are 90 px apart. For 180..580, the first row is floor(180/90) = 2 and the end is
// ceil(580/90) + 1 = 8. For 8000..8400 the range is 88 to ceil(93.3) + 1 = 95.
TEST(ListModel, VisibleRowsAndTheirReservedHeight) {
    struct Case {
        float top, bottom;
        std::size_t count;
        RowRange range;
    };
    // Rows 90 apart.
    const Case cases[] = {
        {0, 400, 100, {0, 6}},  // ceil(400/90) + 1
        {180, 580, 100, {2, 8}},      {8000, 8400, 100, {88, 95}},
        {8600, 9000, 100, {94, 100}},  // end 101 cut to 100, the range keeps its length
        {0, 400, 3, {0, 3}},          {0, 400, 0, {0, 0}},
    };
    // For 8600..9000 the end would be 101 and is cut to 100. The start then moves back from 95 to
    // 94, so the range keeps its six rows. With fewer rows than that, the end is the count, and
    // with no rows it is 0.
    for (const Case& c : cases) {
        EXPECT_EQ(visible_row_range(c.top, c.bottom, 90, c.count), c.range)
            << c.top << ".." << c.bottom;
    }
    // Three rows of 90 less the 4-px gap give 266. With no rows the height is 0, not -4.
    EXPECT_FLOAT_EQ(list_content_height(3, 90, 4), 266);
    EXPECT_FLOAT_EQ(list_content_height(0, 90, 4), 0);
}

TEST(ListModel, SharesBarsAndTexts) {
    // A share is drawn at a minimum of 4 px. Half a share is 150 px, so a whole share is 300 px,
    // and a share past 1 stays at 300.
    EXPECT_FLOAT_EQ(share_bar_width(0.0f), 4.0f);
    EXPECT_FLOAT_EQ(share_bar_width(0.5f), 150.0f);
    EXPECT_FLOAT_EQ(share_bar_width(3.0f), 300.0f);
    // Shares print with one decimal place, so 1/3 prints as 33.3%.
    EXPECT_EQ(share_percent_text(0.75f), "75.0%");
    EXPECT_EQ(share_percent_text(list_share(1, 3)), "33.3%");
    // The name and path character budgets for 100, 300 and 550 px columns.
    EXPECT_EQ(list_name_chars(100), 15u);
    EXPECT_EQ(list_name_chars(300), 40u);
    EXPECT_EQ(list_path_chars(100), 20u);
    EXPECT_EQ(list_path_chars(550), 100u);
}

TEST(ListModel, HoverFadesInAfterScrolling) {
    const Instant scroll = T0;
    // The hover fades in over time after the last scroll. It is 0 at 100 ms, half at 300 ms, and
    // whole from 450 ms on. A time before the scroll counts as 0.
    EXPECT_FLOAT_EQ(list_hover_fade(scroll, scroll + milliseconds(100)), 0.0f);
    EXPECT_FLOAT_EQ(list_hover_fade(scroll, scroll + milliseconds(300)), 0.5f);
    EXPECT_FLOAT_EQ(list_hover_fade(scroll, scroll + milliseconds(450)), 1.0f);
    EXPECT_FLOAT_EQ(list_hover_fade(scroll, scroll + milliseconds(5000)), 1.0f);
    EXPECT_FLOAT_EQ(list_hover_fade(scroll, scroll - milliseconds(5)), 0.0f);
}

// Folders take a colour from a cycle by index, so 0 and 18 differ. A file takes the colour of its
// file category, whatever its index.
TEST(ListModel, FoldersCycleColoursFilesTakeTheirCategory) {
    const ListItem folder_item{"x", 1, 10, true, "/x"};
    const ListItem video{"film.mp4", 2, 10, false, "/film.mp4"};
    EXPECT_EQ(list_row_color(folder_item, 0), Color32::hex(0xEC4899));
    EXPECT_EQ(list_row_color(folder_item, 18), Color32::hex(0x06B6D4));
    EXPECT_EQ(list_row_color(video, 0),
              color_category_color(file_color_category("film.mp4", false)));
    EXPECT_NE(list_row_color(video, 0), list_row_color(folder_item, 0));
}

// File i has value (i + 1) / 2, so f1 and f2 are both 1, and f1499 and f1500 are both 750. The
// thousand largest are the values 750 down to 251, two files each, so row 999 holds 251. Of two
// equal values, the one walked first comes first.
TEST(ListModel, RebuildKeepsTheThousandLargestAndOnlyWhenDirty) {
    TabState tab(T0);
    Node root = folder("R", std::nullopt, {});
    tab.tree.push_node(root);
    for (NodeIndex i = 1; i <= 1500; ++i) {
        // Values 1..750, each twice: ties keep the walk's order.
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'f');
        tab.tree.push_node(file_node(name, 0, (i + 1) / 2));
        tab.tree.append_child(0, i);
    }
    tab.root_path = std::filesystem::path("/R");
    tab.list_kind = ListKind::Files;
    tab.size_mode = SizeMode::FileSize;
    tab.dirty = true;
    // A rebuild clears dirty, and that flag alone allows the next one.
    rebuild_list_items(tab);
    EXPECT_FALSE(tab.dirty);
    ASSERT_EQ(tab.list_items.size(), 1000u);
    EXPECT_EQ(tab.list_items[0].name, "f1499");
    EXPECT_EQ(tab.list_items[1].name, "f1500");
    EXPECT_EQ(tab.list_items[999].value, 251u);

    // The name changes without dirty being set, so the rows keep the old name.
    tab.tree.set_name(1499, "changed");
    rebuild_list_items(tab);  // not dirty: the rows stay
    EXPECT_EQ(tab.list_items[0].name, "f1499");

    // The only folder is the root, and it is not a row, so the folder list is empty.
    tab.list_kind = ListKind::Folders;
    tab.dirty = true;
    rebuild_list_items(tab);
    EXPECT_TRUE(tab.list_items.empty());
}

// st_blocks counts 512-byte units, so this is the space the file takes on disk. If stat fails, the
// zeroed struct gives 0.
std::uint64_t allocated(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return static_cast<std::uint64_t>(info.st_blocks) * 512;
}

// 8 EiB sparse files saturate the folder's total: each row is a third, as in the sunburst.
TEST(ListModel, SharesOfFilesThatSaturateTheFolderAddUpToTheWhole) {
    // The root's size is the largest 64-bit value, and three files of 2^63 - 1 sum past it. Each
    // row must still come out as a third.
    TabState tab(T0);
    tab.tree.push_node(folder("R", std::nullopt, {}));
    tab.tree.set_size(0, ~std::uint64_t{0});
    for (NodeIndex i = 1; i <= 3; ++i) {
        tab.tree.push_node(file_node("sparse", 0, (std::uint64_t{1} << 63) - 1));
        tab.tree.append_child(0, i);
    }
    tab.list_kind = ListKind::Files;
    tab.size_mode = SizeMode::FileSize;
    tab.dirty = true;
    rebuild_list_items(tab);
    ASSERT_EQ(tab.list_items.size(), 3u);
    for (const ListItem& item : tab.list_items) {
        EXPECT_EQ(share_percent_text(list_share(item.value, list_share_total(tab))), "33.3%");
    }
}

// A real scan of a small and a large file. Its events are drained every 5 ms for at most 1000
// rounds, until scanning ends.
TEST(ListModel, SharesOfARealScanAddUpInEachSizeMode) {
    testing::TempDir dir;
    const auto small = dir.file("data/small.bin", 100);
    const auto large = dir.file("data/large.bin", 10000);
    TabState tab(T0);
    tab.start_scan(dir.path() / "data", T0, WallTime{});
    for (int i = 0; i < 1000 && tab.scanning; ++i) {
        drain_tab_events(tab, T0);
        std::this_thread::sleep_for(milliseconds(5));
    }
    ASSERT_FALSE(tab.scanning);
    // size_mode is left as TabState sets it, and the expectations below read the values as disk
    // sizes.
    tab.list_kind = ListKind::Files;

    // Disk sizes against the folder's disk size: on 4 KiB blocks 4096 and 12288, 25 % and 75 %.
    tab.dirty = true;
    rebuild_list_items(tab);
    ASSERT_EQ(tab.list_items.size(), 2u);
    // The expected shares come from stat, so they hold on any block size. The exact 75% is checked
    // only when the blocks are 4 KiB.
    const float disk_total = static_cast<float>(allocated(small) + allocated(large));
    EXPECT_EQ(list_share_total(tab), allocated(small) + allocated(large));
    EXPECT_EQ(share_percent_text(list_share(tab.list_items[0].value, list_share_total(tab))),
              share_percent_text(static_cast<float>(allocated(large)) / disk_total));
    EXPECT_EQ(share_percent_text(list_share(tab.list_items[1].value, list_share_total(tab))),
              share_percent_text(static_cast<float>(allocated(small)) / disk_total));
    if (allocated(small) == 4096 && allocated(large) == 12288) {
        EXPECT_EQ(share_percent_text(list_share(tab.list_items[0].value, list_share_total(tab))),
                  "75.0%");
    }

    // File sizes: 100 + 10000 = 10100. 10000/10100 is 99.0% and 100/10100 is 1.0%, and the rows
    // come largest first.
    tab.size_mode = SizeMode::FileSize;
    tab.dirty = true;
    rebuild_list_items(tab);
    EXPECT_EQ(list_share_total(tab), 10100u);
    EXPECT_EQ(share_percent_text(list_share(tab.list_items[0].value, list_share_total(tab))),
              "99.0%");
    EXPECT_EQ(share_percent_text(list_share(tab.list_items[1].value, list_share_total(tab))),
              "1.0%");
}

}  // namespace
}  // namespace moss
