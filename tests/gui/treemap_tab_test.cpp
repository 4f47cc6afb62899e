// The treemap's work on a tab: caches, relayout, hit tests.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/treemap/cell_geometry.h"
#include "gui/treemap/scanning_view.h"
#include "gui/treemap/squarify.h"
#include "gui/treemap/tab_treemap.h"
#include "treemap_tree_support.h"

namespace moss {
namespace {

using std::chrono::milliseconds;
using test::numbered;
using test::TreeMaker;

// A fixed start time; every test clock is an offset from it.
const Instant T0 = Instant() + std::chrono::hours(1);

// The maker's tree is moved into a fresh tab that sizes by file size.
TabState tab_with(TreeMaker maker) {
    TabState tab(T0);
    tab.tree = std::move(maker.tree);
    tab.size_mode = SizeMode::FileSize;
    return tab;
}

TEST(TreemapCaches, SameBucketAnswersFromTheFirstCall) {
    TreeMaker t;
    t.file(0, "big", 1'000'000);
    t.file(0, "small", 2'000);
    TabState tab = tab_with(std::move(t));
    // Area 1,000: limit 100/1000 × 1,002,000 = 100,200, so the 2,000-byte file folds.
    const ChildItems first = treemap_child_items(tab, 0, 1000.0f);
    ASSERT_TRUE(first.other);
    // Area 1,100 is the same bucket: the cached answer even though its limit would differ.
    EXPECT_EQ(treemap_child_items(tab, 0, 1100.0f), first);
    // The Other block's file list reads the same bucket and holds just the 2,000-byte file.
    EXPECT_EQ(other_block_files(tab, 0, 1000.0f).size(), 1u);
    tab.invalidate_layout(T0);
    // After invalidation the cache is rebuilt. The limit 100 / 1e9 × 1,002,000 ≈ 0.1 is below 1,
    // so nothing folds.
    EXPECT_EQ(treemap_child_items(tab, 0, 1e9f).other, std::nullopt);
}

TEST(TreemapCaches, NestedLayoutReusedWithinOnePixel) {
    TreeMaker t;
    t.file(0, "a", 300);
    t.file(0, "b", 100);
    TabState tab = tab_with(std::move(t));
    tab.min_cell_side = 4;
    const std::vector<TreemapItem> first = treemap_layout(tab, 0, Rect{0, 0, 400, 100});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].rect, (Rect{0, 0, 300, 100}));
    // A half-pixel shift returns the cached cells unchanged, not shifted.
    EXPECT_EQ(treemap_layout(tab, 0, Rect{0.5f, 0, 400.5f, 100}), first);
    const std::vector<TreemapItem> moved = treemap_layout(tab, 0, Rect{1, 0, 401, 100});
    // A one-pixel shift lays out again, and the cells move with the rectangle.
    EXPECT_EQ(moved[0].rect, (Rect{1, 0, 301, 100}));
}

// Builds top-level folders d0, d1… under the root, with the given sizes.
TabState folder_of_sizes(std::initializer_list<std::uint64_t> sizes) {
    TreeMaker t;
    int i = 0;
    for (std::uint64_t s : sizes) {
        t.folder(0, numbered("d", i++), s);
    }
    return tab_with(std::move(t));
}

TEST(Relayout, ScanRelayoutsGlideAsAWholeAndRecordNothing) {
    // While scanning, a relayout stores the old rectangles for a glide and records no structure or
    // per-cell animations.
    TabState tab = folder_of_sizes({60, 40});
    tab.scanning = true;
    relayout_treemap(tab, Rect{0, 0, 800, 600}, T0);
    const auto first = tab.treemap_items;
    ASSERT_EQ(first.size(), 2u);
    // Nothing was laid out before, so there is nothing to glide from.
    EXPECT_TRUE(tab.previous_rects.empty());
    relayout_treemap(tab, Rect{0, 0, 400, 600}, T0 + milliseconds(600));
    EXPECT_EQ(tab.previous_rects.size(), 2u);
    // The second relayout keeps each cell's rectangle from the first as the glide's starting
    // point.
    EXPECT_EQ(tab.previous_rects.at(first[0].id), first[0].rect);
    EXPECT_EQ(tab.relayout_started, T0 + milliseconds(600));
    EXPECT_TRUE(tab.rect_animations.empty());
    EXPECT_FALSE(tab.treemap_structure);
    EXPECT_EQ(tab.laid_out_rect, (Rect{0, 0, 400, 600}));
    EXPECT_FALSE(tab.relayout_due);
    EXPECT_EQ(tab.layout_clock, T0 + milliseconds(600));
}

TEST(Relayout, AfterAScanRowsAreReusedWithinThirtyPercent) {
    TabState tab = folder_of_sizes({60, 50, 40, 30, 20, 10, 5});
    relayout_treemap(tab, Rect{0, 0, 800, 600}, T0);
    ASSERT_TRUE(tab.treemap_structure);
    const TreemapStructure recorded = *tab.treemap_structure;
    // With no previous cells, the first layout starts no animation.
    EXPECT_TRUE(tab.rect_animations.empty());  // nothing was laid out before

    relayout_treemap(tab, Rect{0, 0, 900, 600}, T0 + milliseconds(10));
    // 900 × 600 stays within 30 % of the recorded aspect, so the recorded rows are reused and
    // cells follow their row order.
    EXPECT_EQ(*tab.treemap_structure, recorded);
    std::size_t k = 0;
    for (const TreemapRow& row : recorded.rows) {
        for (NodeIndex id : row.ids) {
            ASSERT_LT(k, tab.treemap_items.size());
            EXPECT_EQ(tab.treemap_items[k++].id, id);
        }
    }
    EXPECT_FALSE(tab.rect_animations.empty());
    for (const auto& [id, animation] : tab.rect_animations) {
        // Every animation starts at the moment of the relayout that began it.
        EXPECT_EQ(animation.started, T0 + milliseconds(10));
    }

    relayout_treemap(tab, Rect{0, 0, 1200, 600}, T0 + milliseconds(20));
    // 1200 × 600 is outside the band, so a fresh structure with the new aspect is recorded.
    EXPECT_NE(tab.treemap_structure->aspect, recorded.aspect);

    // The same cells again start no animation.
    tab.rect_animations.clear();
    relayout_treemap(tab, Rect{0, 0, 1200, 600}, T0 + milliseconds(30));
    EXPECT_TRUE(tab.rect_animations.empty());
}

TEST(Relayout, EmptyFolderRecordsAnEmptyStructureAndReusesIt) {
    TabState tab = folder_of_sizes({});
    relayout_treemap(tab, Rect{0, 0, 800, 600}, T0);
    EXPECT_TRUE(tab.treemap_items.empty());
    ASSERT_TRUE(tab.treemap_structure);
    EXPECT_TRUE(tab.treemap_structure->rows.empty());
    // A second relayout of the same rectangle reuses the empty structure.
    relayout_treemap(tab, Rect{0, 0, 800, 600}, T0);
    EXPECT_TRUE(tab.treemap_items.empty());
    EXPECT_EQ(tab.laid_out_rect, (Rect{0, 0, 800, 600}));
}

TEST(Relayout, DegenerateInputsGiveNoCellsAndNoNaN) {
    TreeMaker t;
    const NodeIndex zeros = t.folder(0, "zeros");
    for (int i = 0; i < 5; ++i) {
        t.file(zeros, numbered("z", i), 0);
    }
    t.folder(0, "d", 100);
    t.folder(0, "empty", 0);
    TabState tab = tab_with(std::move(t));
    const Rect rects[] = {{0, 0, 800, 600},     {0, 0, 5, 5},         {0, 0, -50, 600},
                          {0, 0, NAN, 600},     {NAN, NAN, NAN, NAN}, {0, 0, INFINITY, 600},
                          {0, 0, 1e38f, 1e38f}, {0, 0, 1e-30f, 600}};
    for (NodeIndex folder : {NodeIndex{0}, zeros}) {
        for (const Rect& r : rects) {
            tab.current_node = folder;
            // Resetting the structure forces a fresh layout for every rectangle, so no reuse hides
            // a bad input.
            tab.treemap_structure.reset();
            relayout_treemap(tab, r, T0);
            for (const TreemapItem& item : tab.treemap_items) {
                EXPECT_TRUE(rect_is_finite(item.rect)) << folder << " " << r.max_x;
            }
            for (const auto& [id, a] : tab.rect_animations) {
                EXPECT_TRUE(rect_is_finite(a.to));
            }
            // A folder of only empty files draws nothing and can be hit nowhere.
            if (folder == zeros) {
                EXPECT_TRUE(tab.treemap_items.empty());
                EXPECT_FALSE(hit_test_treemap(tab, tab.treemap_items, 10, 10, folder, r));
            }
        }
    }
}

// Root with a plain folder A (expanded) holding two folders, and a file F beside it.
struct Nested {
    // Ids of the expanded folder A, its children A1 and A2, and the file F.
    TabState tab{T0};
    NodeIndex a = 0, a1 = 0, a2 = 0, f = 0;

    Nested() {
        TreeMaker t;
        a = t.folder(0, "A", 600);
        a1 = t.folder(a, "A1", 300);
        a2 = t.folder(a, "A2", 300);
        f = t.file(0, "F", 400);
        tab = tab_with(std::move(t));
        tab.expanded_dirs.insert(a);
        // On 1000 × 400, A (600) gets the left 600 px and F (400) the rest.
        relayout_treemap(tab, Rect{0, 0, 1000, 400}, T0);
    }
    // Returns an empty Rect when the id has no cell.
    Rect cell_of(NodeIndex id) const {
        for (const TreemapItem& item : tab.treemap_items) {
            if (item.id == id) {
                return item.rect;
            }
        }
        return {};
    }
};

TEST(HitTests, HeaderMarginChildrenAndSharedEdges) {
    Nested n;
    const Rect a = n.cell_of(n.a);
    ASSERT_EQ(a, (Rect{0, 0, 600, 400}));
    const Rect bounds{0, 0, 1000, 400};
    auto hit = [&](float x, float y) {
        return hit_test_treemap(n.tab, n.tab.treemap_items, x, y, 0, bounds);
    };
    // The area inside A's header and margins, where its children are laid out.
    const Rect inner = inner_rect(a);
    struct Case {
        float x, y;
        std::optional<NodeIndex> node;
        NodeIndex parent;
    };
    const Case cases[] = {
        {300, 22.9f, n.a, 0},   // header and one more pixel
        {300, 23.0f, {}, n.a},  // first row of the inner rectangle: a child
        {1.5f, 200, n.a, 0},    // side margin
        {300, 398.5f, n.a, 0},  // bottom margin
        {600, 200, n.a, 0},     // the edge shared with F belongs to the first cell
        {800, 200, n.f, 0},    {1200, 200, {}, 0},  // outside everything
    };
    for (const Case& c : cases) {
        const auto h = hit(c.x, c.y);
        // Points past x = 1000 are outside the bounds and must hit nothing.
        if (c.x > 1000) {
            EXPECT_FALSE(h);
            continue;
        }
        ASSERT_TRUE(h) << c.x << "," << c.y;
        if (c.node) {
            EXPECT_EQ(h->node, *c.node) << c.x << "," << c.y;
        } else {
            EXPECT_TRUE(h->node == n.a1 || h->node == n.a2) << c.x << "," << c.y;
            // A hit on a child reports A's inner rectangle as its bounds.
            EXPECT_EQ(h->bounds, inner);
        }
        EXPECT_EQ(h->parent, c.parent) << c.x << "," << c.y;
    }
    // A point inside A's inner area descends to one of A's children.
    const auto deep = deepest_node_at(n.tab, n.tab.treemap_items, 300, 200, 0);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->parent, n.a);
    const auto top = deepest_node_at(n.tab, n.tab.treemap_items, 300, 10, 0);
    // A point in A's header stops at A itself, with the root as parent and A's own cell.
    EXPECT_EQ(top, (DeepestHit{n.a, 0, a}));
}

TEST(HitTests, NarrowExpandedFolderIsNotEntered) {
    TreeMaker t;
    const NodeIndex a = t.folder(0, "A", 49);
    t.folder(a, "A1", 49);
    TabState tab = tab_with(std::move(t));
    tab.expanded_dirs.insert(a);
    // A 49 px wide expanded folder is hit as itself and its children are not entered.
    const std::vector<TreemapItem> items{{Rect{0, 0, 49, 200}, a, 49}};
    EXPECT_EQ(hit_test_treemap(tab, items, 20, 100, 0, Rect{0, 0, 49, 200})->node, a);
    EXPECT_EQ(deepest_node_at(tab, items, 20, 100, 0)->node, a);
}

// Fault fixture: an expanded top-level folder whose cell and inner rectangle fall in different
// area buckets, holding files between the two fold limits.
TEST(HitTests, OtherBlockOfANestedFolderUsesTheInnerRectangle) {
    TreeMaker t;
    const NodeIndex d = t.folder_between_fold_limits();
    TabState tab = tab_with(std::move(t));
    tab.expanded_dirs.insert(d);
    tab.expanded_others.insert(d);
    const Rect view{0, 0, 400, 300};
    relayout_treemap(tab, view, T0);
    ASSERT_EQ(tab.treemap_items.size(), 1u);
    // The nested layout runs in the inner rectangle, not the folder's own cell.
    const Rect inner = inner_rect(tab.treemap_items[0].rect);
    const std::vector<TreemapItem> nested = treemap_layout(tab, d, inner);
    const TreemapItem* other = nullptr;
    for (const TreemapItem& item : nested) {
        if (item.id == OTHER_ITEM_ID) {
            other = &item;
        }
    }
    ASSERT_NE(other, nullptr) << "the inner layout folds the 1,050-byte files";
    const float cx = (other->rect.min_x + other->rect.max_x) / 2;
    const float cy = (other->rect.min_y + other->rect.max_y) / 2;
    const auto hit = hit_test_treemap(tab, tab.treemap_items, cx, cy, 0, view);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->parent, d);
    EXPECT_EQ(hit->bounds, inner);
    // The block's totals, looked up with the area the layout used, count all 20 files.
    const ChildItems items = treemap_child_items(tab, d, clamped_area(hit->bounds));
    ASSERT_TRUE(items.other);
    EXPECT_EQ(items.other->count, 20u);
    // The area of the folder's own cell would have found no Other block at all.
    EXPECT_FALSE(fold_child_items(child_source(tab), d, clamped_area(view)).other);
}

TEST(HitTests, ExpandedOtherBlockFindsFilesAndGaps) {
    TreeMaker t;
    t.folder(0, "big", 1'000'000'000);
    std::vector<NodeIndex> files;
    for (int i = 0; i < 10; ++i) {
        // Ten files of 1,000 to 1,090 bytes, which sum to 10,450 bytes, the size given to the
        // Other cell below.
        files.push_back(t.file(0, numbered("f", i), 1000 + 10 * static_cast<std::uint64_t>(i)));
    }
    TabState tab = tab_with(std::move(t));
    tab.expanded_others.insert(0);
    const Rect view{0, 0, 800, 600};
    // A hand-placed Other block, as a layout would keep it.
    const std::vector<TreemapItem> items{{Rect{0, 0, 700, 600}, 1, 1e9},
                                         {Rect{700, 0, 800, 600}, OTHER_ITEM_ID, 10450}};
    const Rect inner = inner_rect(items[1].rect);
    const std::vector<TreemapItem> placed =
        layout_treemap(other_block_files(tab, 0, clamped_area(view)), inner, tab.min_cell_side);
    ASSERT_FALSE(placed.empty());
    const Rect first = placed[0].rect;
    const auto on_file = hit_test_treemap(tab, items, (first.min_x + first.max_x) / 2,
                                          (first.min_y + first.max_y) / 2, 0, view);
    // A point in the first placed file reports that file.
    EXPECT_EQ(on_file->node, placed[0].id);
    // The header of the block hits the block itself.
    EXPECT_EQ(hit_test_treemap(tab, items, 750, 10, 0, view)->node, OTHER_ITEM_ID);
    // Clicks never enter an Other block.
    EXPECT_EQ(deepest_node_at(tab, items, (first.min_x + first.max_x) / 2,
                              (first.min_y + first.max_y) / 2, 0)
                  ->node,
              OTHER_ITEM_ID);
}

}  // namespace
}  // namespace moss

namespace moss {
namespace {

// The glide is 500 ms long with easing e = 1 − (1 − t)³. At t = 0.5 that gives e = 0.875. The
// moved cell's min_x goes 0 + 100 × 0.875 = 87.5 and its max_x goes 100 + 200 × 0.875 = 275.
TEST(ScanningView, CellsGlideFromWhereTheyWereOrGrowFromTheirCentre) {
    TabState tab(T0);
    tab.relayout_started = T0;
    tab.previous_rects[1] = Rect{0, 0, 100, 100};
    const TreemapItem moved{Rect{100, 100, 300, 300}, 1, 1};
    const TreemapItem fresh{Rect{0, 0, 40, 20}, 2, 1};
    // 250 ms in: e = 1 − 0.5³ = 0.875 of the way.
    const Rect m = scanning_cell_rect(tab, moved, T0 + milliseconds(250));
    EXPECT_FLOAT_EQ(m.min_x, 87.5f);
    EXPECT_FLOAT_EQ(m.max_x, 275.0f);
    // A cell with no previous rectangle grows outward from its centre (20, 10), so half its width
    // is 20 × e.
    const Rect f = scanning_cell_rect(tab, fresh, T0 + milliseconds(250));
    EXPECT_FLOAT_EQ(f.min_x, 20.0f - 20.0f * 0.875f);
    EXPECT_FLOAT_EQ(f.max_y, 10.0f + 10.0f * 0.875f);
    EXPECT_EQ(scanning_cell_rect(tab, moved, T0 + milliseconds(500)), moved.rect);
    // A clock that went backwards counts as no time.
    EXPECT_EQ(scanning_cell_rect(tab, moved, T0 - milliseconds(5)), (Rect{0, 0, 100, 100}));

    // The throttle: a due relayout waits 500 ms after the last one; a moved view does not.
    tab.laid_out_rect = Rect{0, 0, 800, 600};
    tab.layout_clock = T0;
    tab.relayout_due = true;
    // With the view unchanged, a due relayout runs only once 500 ms have passed since the last
    // one.
    EXPECT_FALSE(scanning_relayout_needed(tab, Rect{0, 0, 800, 600}, T0 + milliseconds(499)));
    EXPECT_TRUE(scanning_relayout_needed(tab, Rect{0, 0, 800, 600}, T0 + milliseconds(500)));
    // A width change of 1.5 px forces a relayout at once; 1.0 px does not.
    EXPECT_TRUE(scanning_relayout_needed(tab, Rect{0, 0, 801.5f, 600}, T0));
    EXPECT_FALSE(scanning_relayout_needed(tab, Rect{0, 0, 801.0f, 600}, T0));
}

}  // namespace
}  // namespace moss
