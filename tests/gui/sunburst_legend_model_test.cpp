/*
 * Checks the legend model. legend_entries turns a folder's children into rows with sizes and
 * percentages, and order_legend_rows sorts only the visible window of rows. A set of geometry
 * functions places the floating panel in a view and limits its size. Others lay out the scrolling
 * list and its fading indicator, and turn mouse-wheel input, title-bar drags and edge drags into
 * scroll, offset and size changes, each checked against exact pixel values.
 */
#include "gui/sunburst/legend_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "gui/sunburst_trees.h"

namespace moss {
namespace {

using test::TreeMaker;
// Non-finite stored sizes, offsets and scroll values must fall back to defaults or limits.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Rows with a zero size, a placeholder with an empty name, and an index outside the arena are all
// left out. b's 300 of the folder's 1000 is 30%.
TEST(LegendEntries, ListedChildrenLargestFirstWithSharesOfTheFolder) {
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, 1000);
    const NodeIndex a = t.file("a", root, 100);
    t.file("zero", root, 0);
    const NodeIndex b = t.dir("b", root, 300);
    const NodeIndex c = t.file("c", root, 100);
    t.tree.make_room(20);
    t.tree.append_child(root, 20);  // placeholder with an empty name
    t.tree.append_child(root, 77);  // outside the arena
    const auto entries = legend_entries(t.tree, root, SizeMode::DiskSize);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    // Fields in order: name, node, size, folder flag, percent.
    EXPECT_EQ((*entries)[0], (LegendEntry{"b", b, 300, true, 30.0f}));
    EXPECT_EQ((*entries)[1].node, a);  // equal sizes keep the children's order
    EXPECT_EQ((*entries)[2].node, c);
    // The percentage is taken of the folder's 1000, not of the rows' total of 500, which would
    // give 20%.
    EXPECT_FLOAT_EQ((*entries)[2].percent, 10.0f);  // not renormalised over the rows
}

// The sunburst's first ring gives each of these a third of the circle; the legend says so too,
// rather than "50.0%" three times.
TEST(LegendEntries, ChildrenThatSaturateTheFolderShareItsHundredPercent) {
    // Three files of 2^63 − 1 saturate the folder at 2^64 − 1. The percentages are then taken over
    // the children's own sum, so each gets about 33.3%.
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, ~std::uint64_t{0});
    for (int i = 0; i < 3; ++i) {
        t.file("sparse", root, (std::uint64_t{1} << 63) - 1);
    }
    const auto entries = legend_entries(t.tree, root, SizeMode::DiskSize);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 3u);
    for (const LegendEntry& entry : *entries) {
        EXPECT_NEAR(entry.percent, 100.0f / 3.0f, 1e-3f);
    }
}

// Sizes 1 to 8 among up to 200 items give many ties. Sorting only the window [first, end) must
// still give exactly the rows a full stable descending sort would put there.
TEST(LegendEntries, VisibleRowsMatchTheFullStableSort) {
    std::mt19937 rng(5);
    for (int round = 0; round < 50; ++round) {
        std::vector<LegendItem> items;
        const std::uint32_t count = 1 + rng() % 200;
        for (std::uint32_t i = 0; i < count; ++i) {
            items.push_back(LegendItem{1 + rng() % 8, i, false, 100 + i});  // many ties
        }
        std::vector<LegendItem> sorted = items;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const LegendItem& a, const LegendItem& b) { return a.size > b.size; });
        const std::size_t first = rng() % count;
        // The window may be empty when the random length is 0.
        const std::size_t end = std::min<std::size_t>(count, first + rng() % 20);
        order_legend_rows(items, first, end);
        for (std::size_t j = first; j < end; ++j) {
            EXPECT_EQ(items[j].node, sorted[j].node) << round << " row " << j;
        }
    }
}

// No legend at all for an empty folder, a file, an index outside the tree, or a folder whose value
// is 0.
TEST(LegendEntries, NoLegendCases) {
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, 10);
    EXPECT_FALSE(legend_entries(t.tree, root, SizeMode::DiskSize));  // empty folder
    const NodeIndex f = t.file("f", root, 10);
    EXPECT_FALSE(legend_entries(t.tree, f, SizeMode::DiskSize));   // a file
    EXPECT_FALSE(legend_entries(t.tree, 99, SizeMode::DiskSize));  // outside
    t.tree.set_disk_size(root, 0);
    EXPECT_FALSE(legend_entries(t.tree, root, SizeMode::DiskSize));  // value 0
    // Every child left out but the folder has a size: a legend without rows.
    TreeMaker z;
    const NodeIndex zr = z.dir("root", std::nullopt, 10);
    z.file("nothing", zr, 0);
    const auto none = legend_entries(z.tree, zr, SizeMode::DiskSize);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

// The view spans (0, 50) to (1000, 650). The default panel sits 16 px in from the right and top:
// 1000 − 16 − 200 = 784 and 50 + 16 = 66. The offset is added to that corner, then clamped: the
// panel's corner never passes above or left of the view. At the far side only 100 px must remain
// inside, so at most 1000 − 100 = 900 and 650 − 100 = 550. A NaN offset ends at the view's near
// corner.
TEST(LegendPlacement, DefaultCornerOffsetAndLimits) {
    const Rect v{0, 50, 1000, 650};
    const LegendSize size{200, 400};
    struct Case {
        Vec2 offset;
        Rect panel;
    };
    const Case cases[] = {
        {Vec2{0, 0}, Rect{784, 66, 984, 466}},
        {Vec2{-50, 10}, Rect{734, 76, 934, 476}},
        {Vec2{-5000, -5000}, Rect{0, 50, 200, 450}},
        {Vec2{5000, 5000}, Rect{900, 550, 1100, 950}},  // only 100 px must stay inside
        {Vec2{kNaN, kNaN}, Rect{0, 50, 200, 450}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(legend_panel(v, size, k.offset), k.panel) << k.offset.x;
    }
    // A view too small for 100 px: the far bound wins.
    EXPECT_EQ(legend_panel(Rect{0, 0, 50, 50}, size, Vec2{}).min_x, -50.0f);
}

// Only non-finite sides fall back to 200 wide or 400 high. Zero, negative and huge finite sizes
// are returned unchanged.
TEST(LegendSizeInUse, NonFiniteSidesUseTheirDefault) {
    EXPECT_EQ(legend_size_in_use(LegendSize{kInf, 300}), (LegendSize{200, 300}));
    EXPECT_EQ(legend_size_in_use(LegendSize{150, kNaN}), (LegendSize{150, 400}));
    EXPECT_EQ(legend_size_in_use(LegendSize{0, -5}), (LegendSize{0, -5}));
    EXPECT_EQ(legend_size_in_use(LegendSize{1e30f, 1e30f}), (LegendSize{1e30f, 1e30f}));
}

TEST(LegendList, RowsScrollAndNameLength) {
    // Rows are 26 px high. Thirteen rows need 338 px and fit with nothing to scroll. Fourteen need
    // 364, so the maximum scroll is 2, and 100 rows give 2600 − 362 = 2238. The stored scroll is
    // clamped to that range, NaN becomes 0, and the first row is scroll / 26, so 1300 starts at
    // row 50.
    const Rect panel{100, 100, 300, 500};  // 200 × 400: list area 362 px high
    struct Case {
        std::size_t count;
        float stored;
        float max_scroll, scroll;
        std::size_t first, end;
    };
    const Case cases[] = {
        {13, 0, 0, 0, 0, 13},
        {13, 50, 0, 0, 0, 13},
        {14, 0, 2, 0, 0, 14},
        {14, 99, 2, 2, 0, 14},
        {100, 26 * 50, 2238, 1300, 50, 65},
        {100, -4, 2238, 0, 0, 15},
        {100, kNaN, 2238, 0, 0, 15},
        {0, 10, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        const LegendList l = legend_list(panel, k.count, k.stored);
        EXPECT_FLOAT_EQ(l.visible, 362.0f);
        EXPECT_FLOAT_EQ(l.max_scroll, k.max_scroll) << k.count;
        EXPECT_FLOAT_EQ(l.scroll, k.scroll) << k.count << " " << k.stored;
        EXPECT_EQ(l.first, k.first) << k.count;
        EXPECT_EQ(l.end, k.end) << k.count;
    }
    EXPECT_EQ(legend_list(panel, 3, 0).name_chars, 17u);  // (194 − 70) / 7
    // A panel 100 px wide still gets 5 characters for names.
    EXPECT_EQ(legend_list(Rect{0, 0, 100, 400}, 3, 0).name_chars, 5u);
    EXPECT_EQ(legend_list(Rect{0, 0, -50, -50}, 3, 0).end, 0u);
    // With no rows, the hue divisor stays at 1, so swatch colours never divide by zero.
    EXPECT_EQ(legend_list(panel, 0, 0).hue_divisor, 1u);

    // A scroll of 13 moves row 0 up half a row, to y 119–145, so the list area starts at 132 (32
    // px below the panel top). Rows end 6 px short of the right edge, at 294.
    const LegendList l = legend_list(panel, 100, 13);  // half a row scrolled
    EXPECT_EQ(legend_row(l, 0), (Rect{100, 119, 294, 145}));
    // Row 15 would start at 132 + 15 × 26 − 13 = 509, past the list bottom of 132 + 362 = 494. Row
    // 14 starts at 483 and still shows.
    EXPECT_FALSE(legend_row(l, 15));  // starts below the list area's bottom (494)
    EXPECT_TRUE(legend_row(l, 14));
}

// There is no indicator when the list cannot scroll. Otherwise the track is 6 px wide near the
// right edge and runs from y 34 to 392 (358 px). The thumb's length is visible / content × track,
// at least 20 px. Alpha 150 is halved to 75 at 750 ms, and the indicator is gone before 1500 ms.
TEST(LegendScrollIndicator, FadesOverOneAndAHalfSeconds) {
    const Instant t0 = Instant() + std::chrono::hours(2);
    const Rect panel{0, 0, 200, 400};
    const LegendList still = legend_list(panel, 13, 0);
    EXPECT_FALSE(legend_scroll_indicator(still, t0, t0));
    const LegendList l = legend_list(panel, 100, 2238);  // scrolled to the end
    const auto fresh = legend_scroll_indicator(l, t0, t0);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->track_alpha, 30);
    EXPECT_EQ(fresh->thumb_alpha, 150);
    EXPECT_EQ(fresh->track, (Rect{192, 34, 198, 392}));
    EXPECT_FLOAT_EQ(fresh->thumb.max_y, 392.0f);  // at the end of the track
    EXPECT_FLOAT_EQ(fresh->thumb.height(), std::max(362.0f / 2600.0f * 358.0f, 20.0f));
    const auto half = legend_scroll_indicator(l, t0, t0 + std::chrono::milliseconds(750));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->thumb_alpha, 75);
    EXPECT_FALSE(legend_scroll_indicator(l, t0, t0 + std::chrono::milliseconds(1490)));
    EXPECT_FALSE(legend_scroll_indicator(l, t0, t0 + std::chrono::milliseconds(1500)));
}

// Wheel delta: the first value is used when large enough, otherwise the second, and when both are
// too small there is no scroll. A negative delta scrolls down, and the result is clamped between 0
// and the maximum of 2.
TEST(LegendWheel, DeltaChoiceAndLimits) {
    EXPECT_EQ(legend_wheel_delta(40, 3), 40.0f);
    EXPECT_EQ(legend_wheel_delta(0.05f, 3), 3.0f);
    EXPECT_FALSE(legend_wheel_delta(0.05f, -0.1f));
    const LegendList l = legend_list(Rect{0, 0, 200, 400}, 14, 0);  // M = 2
    EXPECT_FLOAT_EQ(legend_scrolled(l, -40), 2.0f);
    EXPECT_FLOAT_EQ(legend_scrolled(l, 40), 0.0f);
}

TEST(LegendMove, TitleBarKeepsThePanelInsideTheView) {
    const Rect v{0, 0, 1000, 600};
    // In a 1000 × 600 view the default corner is (784, 16). A move keeps the whole panel inside,
    // so the offset can reach at most (1000 − 200 − 784, 600 − 400 − 16) = (16, 184), and at least
    // (−784, −16).
    const LegendSize size{200, 400};  // D = (784, 16)
    EXPECT_EQ(legend_moved_offset(v, size, Vec2{}, Vec2{-10, 5}), (Vec2{-10, 5}));
    EXPECT_EQ(legend_moved_offset(v, size, Vec2{}, Vec2{100, 500}), (Vec2{16, 184}));
    EXPECT_EQ(legend_moved_offset(v, size, Vec2{}, Vec2{-2000, -100}), (Vec2{-784, -16}));
    // Larger than the view: the far edge wins.
    EXPECT_EQ(legend_moved_offset(Rect{0, 0, 150, 300}, size, Vec2{}, Vec2{-500, 0}),
              (Vec2{16, -116}));
}

// Dragging the left edge right by dx narrows the panel, and dragging the right edge by dx widens
// it while reporting dx as the offset change, even when the width is clamped. Vertical drags
// change only the bottom edge. No side may go below 100 px, and a drag that changes nothing
// returns no new size.
TEST(LegendResize, EdgesStopAtOneHundredPixels) {
    const LegendSize size{200, 400};
    struct Case {
        LegendEdge edge;
        Vec2 delta;
        std::optional<LegendSize> result;
        float offset_dx;
    };
    const Case cases[] = {
        {LegendEdge::Left, Vec2{30, 0}, LegendSize{170, 400}, 0},
        {LegendEdge::Left, Vec2{150, 0}, LegendSize{100, 400}, 0},
        {LegendEdge::Left, Vec2{0, 9}, std::nullopt, 0},
        {LegendEdge::Right, Vec2{-30, 0}, LegendSize{170, 400}, -30},
        {LegendEdge::Right, Vec2{-150, 0}, LegendSize{100, 400}, -150},  // overshoot moves
        {LegendEdge::Right, Vec2{25, 0}, LegendSize{225, 400}, 25},
        {LegendEdge::Bottom, Vec2{5, -350}, LegendSize{200, 100}, 0},
        {LegendEdge::Bottom, Vec2{5, 20}, LegendSize{200, 420}, 0},
    };
    for (const Case& k : cases) {
        const LegendResize r = legend_resized(size, k.edge, k.delta);
        EXPECT_EQ(r.new_size, k.result) << static_cast<int>(k.edge) << " " << k.delta.x;
        EXPECT_EQ(r.offset_dx, k.offset_dx);
    }
    // At the limit further drags change nothing.
    EXPECT_FALSE(legend_resized(LegendSize{100, 400}, LegendEdge::Right, Vec2{-5, 0}).new_size);
    // The handles are 6 px strips centred on each edge. The side handles run from 32 px below the
    // top (clear of the title bar) to 6 px above the bottom, and the bottom handle is inset 6 px
    // at each side.
    EXPECT_EQ(legend_edge_handle(Rect{10, 20, 210, 420}, LegendEdge::Left), (Rect{7, 52, 13, 414}));
    EXPECT_EQ(legend_edge_handle(Rect{10, 20, 210, 420}, LegendEdge::Right),
              (Rect{207, 52, 213, 414}));
    EXPECT_EQ(legend_edge_handle(Rect{10, 20, 210, 420}, LegendEdge::Bottom),
              (Rect{16, 417, 204, 423}));
}

}  // namespace
}  // namespace moss
