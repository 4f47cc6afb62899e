/*
 * Checks how a folder's subtree becomes ring segments. Each child gets a share of its parent's
 * sweep in proportion to its value against the folder's value, largest first with ties kept in
 * order. Children below the minimum sweep are dropped together with their subtrees, and rings stop
 * after five levels. TreeMaker builds folders and files with a given value, and
 * layout_sunburst_chart lays out a shown node between a hole and an outer radius. Further cases
 * cover saturated totals, children larger than their folder, and the choice between disk and file
 * sizes.
 */
#include "gui/sunburst/sunburst_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gui/sunburst/ring_geometry.h"
#include "gui/sunburst_trees.h"

namespace moss {
namespace {

using test::TreeMaker;

// Default parameters. Disk sizes are used unless size_mode is changed, as the last test shows.
const SunburstLayoutParams kParams{};

// Five rings of 20 px fit between a hole of 15 and a radius of 115.
std::vector<SunburstSegment> chart(const TreeMaker& t, NodeIndex shown = 0) {
    // Hole 15, radius 115: rings of 20 px.
    return layout_sunburst_chart(kParams, t.tree, shown, 15.0f, 115.0f);
}

TEST(SunburstLayout, SharesOfTheCircleLargestFirstAndTheSmallestDropped) {
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, 10000);
    const NodeIndex a = t.file("a", root, 999);
    const NodeIndex b = t.file("b", root, 6000);
    const NodeIndex c = t.file("c", root, 1);
    const NodeIndex d = t.file("d", root, 3000);
    const auto segments = chart(t, root);
    ASSERT_EQ(segments.size(), 3u);
    const NodeIndex order[] = {b, d, a};
    const float shares[] = {0.6f, 0.3f, 0.0999f};
    float start = 0.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(segments[i].node, order[i]);
        EXPECT_EQ(segments[i].parent, root);
        EXPECT_EQ(segments[i].depth, 1u);
        EXPECT_FLOAT_EQ(segments[i].start, start);
        EXPECT_NEAR(segments[i].end - segments[i].start, shares[i] * kFullCircle, 1e-5);
        EXPECT_FLOAT_EQ(segments[i].inner_radius, 15.0f);
        EXPECT_FLOAT_EQ(segments[i].outer_radius, 35.0f);
        start = segments[i].end;
    }
    (void)c;
    // Nothing fills the dropped child's share, so the last end stays at about 0.9999 × 2π.
    EXPECT_LT(segments.back().end, kFullCircle);  // the dropped child's angle stays empty
}

TEST(SunburstLayout, EdgeCases) {
    {  // no children, only placeholders, a file or a zero-valued folder: nothing
        TreeMaker t;
        const NodeIndex root = t.dir("root", std::nullopt, 10);
        EXPECT_TRUE(chart(t, root).empty());
        // Indices 2 and 3 sit in the arena as room made without nodes filled in, and 99 lies
        // outside it. None of them produce a segment.
        t.tree.make_room(3);
        t.tree.append_child(root, 2);
        t.tree.append_child(root, 3);
        t.tree.append_child(root, 99);  // outside the arena
        EXPECT_TRUE(chart(t, root).empty());
        // A shown node past the end of the tree yields an empty layout rather than a read out of
        // range.
        EXPECT_TRUE(chart(t, 500).empty());
        const NodeIndex f = t.file("f", root, 10);
        EXPECT_TRUE(chart(t, f).empty());
        TreeMaker z;
        const NodeIndex zr = z.dir("root", std::nullopt, 0);
        z.file("x", zr, 0);
        EXPECT_TRUE(chart(z, zr).empty());
    }
    {  // one child of the folder's value spans the whole circle
        TreeMaker t;
        const NodeIndex root = t.dir("root", std::nullopt, 50);
        t.file("only", root, 50);
        const auto s = chart(t, root);
        ASSERT_EQ(s.size(), 1u);
        EXPECT_FLOAT_EQ(s[0].start, 0.0f);
        EXPECT_FLOAT_EQ(s[0].end, kFullCircle);
    }
    {  // equal values keep the children's order; a zero-valued folder and its children vanish
        TreeMaker t;
        const NodeIndex root = t.dir("root", std::nullopt, 30);
        const NodeIndex x = t.file("x", root, 10);
        const NodeIndex empty = t.dir("empty", root, 0);
        t.file("inner", empty, 5);
        const NodeIndex y = t.file("y", root, 10);
        const NodeIndex z = t.file("z", root, 10);
        const auto s = chart(t, root);
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0].node, x);
        EXPECT_EQ(s[1].node, y);
        EXPECT_EQ(s[2].node, z);
    }
}

// The direct call passes root's children, their folder's value of 100, start angle 0, a total
// sweep and the first depth. Each of the two halves gets sweep × 50 / 100.
TEST(SunburstLayout, MinimumSweepIsInclusiveAndCutsTheSubtree) {
    // Sweeps of exactly 0.01 rad are hard to hit with whole values; use the sweep argument.
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, 100);
    const NodeIndex big = t.dir("big", root, 50);
    t.file("deep", big, 50);
    const NodeIndex small = t.dir("small", root, 50);
    t.file("deep2", small, 50);
    std::vector<SunburstSegment> out;
    // Half of 0.02 is exactly 0.01: both halves are shown.
    layout_sunburst(kParams, t.tree, t.tree.node(root).children(), 100, 0.0f, 0.02f, 1, 10.0f,
                    10.0f, out, root);
    // Each half is exactly 0.01 rad, the minimum, which counts as enough: two folders plus their
    // two files.
    EXPECT_EQ(out.size(), 4u);
    out.clear();
    const float just_below = std::nextafter(0.02f, 0.0f);
    layout_sunburst(kParams, t.tree, t.tree.node(root).children(), 100, 0.0f, just_below, 1, 10.0f,
                    10.0f, out, root);
    // Just below the minimum, both folders are dropped and so are their children.
    EXPECT_TRUE(out.empty());
}

// A straight chain of six folders, each valued 100, so every level fills the whole circle.
TEST(SunburstLayout, PreOrderRingsAndDepthLimit) {
    TreeMaker t;
    NodeIndex parent = t.dir("root", std::nullopt, 100);
    const NodeIndex root = parent;
    for (int depth = 1; depth <= 6; ++depth) {
        parent = t.dir(std::to_string(depth), parent, 100);
    }
    const auto s = chart(t, root);
    // Segments come out in pre-order, one ring per depth. The depth limit stops after depth 5,
    // whose outer edge is the chart radius of 115.
    ASSERT_EQ(s.size(), 5u);  // the folder at depth 5 is shown, its child is not
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].depth, i + 1);
        EXPECT_EQ(s[i].node, root + i + 1);
        EXPECT_EQ(s[i].parent, root + i);
        EXPECT_FLOAT_EQ(s[i].inner_radius, 15.0f + 20.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(s[i].outer_radius, 15.0f + 20.0f * static_cast<float>(i + 1));
    }
    EXPECT_FLOAT_EQ(s.back().outer_radius, 115.0f);
}

// The child's value of 2^64 − 1 exceeds its folder's 40. It is still confined to the folder's
// span, and the angles stay finite with no overflow.
TEST(SunburstLayout, ChildLargerThanItsFolderTakesNoMoreThanItsSpan) {
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, 10);
    const NodeIndex big = t.dir("big", root, 40);
    t.file("huge", big, ~std::uint64_t{0});
    const auto s = chart(t, root);
    ASSERT_EQ(s.size(), 2u);
    for (const SunburstSegment& seg : s) {
        EXPECT_TRUE(std::isfinite(seg.start) && std::isfinite(seg.end)) << seg.node;
        EXPECT_FLOAT_EQ(seg.start, 0.0f);
        EXPECT_FLOAT_EQ(seg.end, kFullCircle);
    }
}

// Sum of the sweeps of ring `depth` whose segments have `parent`.
float ring_sweep(const std::vector<SunburstSegment>& segments, std::uint64_t depth,
                 NodeIndex parent) {
    // Sums in float, so callers compare with a small relative tolerance.
    float sum = 0.0f;
    for (const SunburstSegment& s : segments) {
        if (s.depth == depth && s.parent == parent) {
            sum += s.end - s.start;
        }
    }
    return sum;
}

// Sparse files of 8 EiB saturate their folder's total at 2^64 - 1: sized by that total, three
// of them would sweep one and a half circles and 50,000 of them thousands of segments each.
TEST(SunburstLayout, ChildrenThatSaturateTheirFolderShareTheCircle) {
    // 2^63 − 1 is the largest file size. Three of these already exceed 2^64 − 1, so their folder's
    // total saturates.
    constexpr std::uint64_t kEightEiB = (std::uint64_t{1} << 63) - 1;  // the largest file
    constexpr std::uint64_t kSaturated = ~std::uint64_t{0};
    const struct {
        int files;
        std::size_t segments;
    } cases[] = {{3, 3}, {5'000, 0}, {50'000, 0}};  // 2π / 5,000 is below the minimum sweep
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        TreeMaker t;
        const NodeIndex root = t.dir("root", std::nullopt, kSaturated);
        for (int i = 0; i < c.files; ++i) {
            t.file("sparse", root, kEightEiB);
        }
        const auto s = chart(t, root);
        EXPECT_EQ(s.size(), c.segments);
        // The children's sweeps, summed, never exceed the full circle beyond float rounding.
        EXPECT_LE(ring_sweep(s, 1, root), kFullCircle * (1.0f + 1e-6f));
        for (const SunburstSegment& seg : s) {
            EXPECT_LE(seg.end, kFullCircle * (1.0f + 1e-6f));
        }
        if (c.segments == 3) {
            EXPECT_NEAR(s[0].end - s[0].start, kFullCircle / 3.0f, 1e-5f);
        }
    }
}

// Two saturated folders under a saturated root each hold three files of half the maximum. That
// gives 8 segments: two folders on ring 1 taking half a circle each, and six files that must stay
// within their own folder's half.
TEST(SunburstLayout, SaturatedFoldersKeepTheirChildrenInsideTheirSpan) {
    constexpr std::uint64_t kSaturated = ~std::uint64_t{0};
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, kSaturated);
    const NodeIndex a = t.dir("a", root, kSaturated);
    const NodeIndex b = t.dir("b", root, kSaturated);
    for (int i = 0; i < 3; ++i) {
        t.file("sparse", a, kSaturated / 2);
        t.file("sparse", b, kSaturated / 2);
    }
    const auto s = chart(t, root);
    ASSERT_EQ(s.size(), 8u);
    for (const NodeIndex folder : {a, b}) {
        const auto own = std::find_if(s.begin(), s.end(), [folder](const SunburstSegment& seg) {
            return seg.node == folder;
        });
        ASSERT_NE(own, s.end());
        EXPECT_NEAR(own->end - own->start, kFullCircle / 2.0f, 1e-5f);
        for (const SunburstSegment& seg : s) {
            if (seg.parent == folder) {
                EXPECT_GE(seg.start, own->start - 1e-5f);
                EXPECT_LE(seg.end, own->end + 1e-5f);
            }
        }
        EXPECT_LE(ring_sweep(s, 2, folder), (own->end - own->start) * (1.0f + 1e-6f));
    }
}

// The two modes order the children oppositely: on disk b is larger (90 vs 10), by file size a is
// larger (60 vs 40). So the first segment shows which size was used.
TEST(SunburstLayout, FileSizeModeUsesFileSizes) {
    TreeMaker t;
    const NodeIndex root = t.dir("root", std::nullopt, 100);
    const NodeIndex a = t.file("a", root, 60);
    const NodeIndex b = t.file("b", root, 40);
    t.tree.set_disk_size(a, 10);
    t.tree.set_disk_size(b, 90);
    t.tree.set_size(root, 100);
    t.tree.set_disk_size(root, 100);
    SunburstLayoutParams disk = kParams;
    SunburstLayoutParams file = kParams;
    file.size_mode = SizeMode::FileSize;
    EXPECT_EQ(layout_sunburst_chart(disk, t.tree, root, 10, 100)[0].node, b);
    EXPECT_EQ(layout_sunburst_chart(file, t.tree, root, 10, 100)[0].node, a);
}

}  // namespace
}  // namespace moss
