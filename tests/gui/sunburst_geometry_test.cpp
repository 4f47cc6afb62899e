// Colours, ring shapes, hit tests and the frame's decisions of the sunburst, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "gui/sunburst/ring_geometry.h"
#include "gui/sunburst/sunburst_colors.h"
#include "gui/sunburst/sunburst_frame_rules.h"
#include "gui/sunburst/sunburst_hit.h"

namespace moss {
namespace {

// A quiet NaN, used to check that the functions tolerate angles, radii and coordinates that are
// not numbers.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Folders take their hue from the mid angle and their lightness from the depth. Files are grey,
// and each ring down is 10 darker in every channel (0x6E6E78, 0x64646E, … 0x464650). From depth 5
// the grey stops changing, so depth 900 gives the same colour. An angle of four full turns wraps
// back to the colour at angle 0.
TEST(SegmentColor, FoldersByAngleAndDepthFilesGreyByDepth) {
    struct Case {
        float mid;
        bool dir;
        std::uint64_t depth;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0.0f, true, 1, 0xCE3030},    {kPi / 2.0f, true, 1, 0x7FCE30},
        {kPi, true, 2, 0x34B0B0},     {1.0f, false, 1, 0x6E6E78},
        {1.0f, false, 2, 0x64646E},   {1.0f, false, 3, 0x5A5A64},
        {1.0f, false, 4, 0x50505A},   {1.0f, false, 5, 0x464650},
        {1.0f, false, 900, 0x464650}, {kFullCircle * 4.0f, true, 1, 0xCE3030},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segment_color(c.mid, c.dir, c.depth), Rgb::hex(c.expected))
            << c.mid << " " << c.dir << " " << c.depth;
    }
    // Depths 4 and 5 share lightness and saturation; NaN angles give some colour, not a crash.
    EXPECT_EQ(segment_color(2.0f, true, 4), segment_color(2.0f, true, 5));
    (void)segment_color(kNaN, true, 1);
}

// The outline keeps about 0.7 of each channel, rounded down: 206 → 144 and 48 → 33. Lightening
// moves each channel toward 255 by the factor, rounded down: 100 + 155 × 0.25 = 138.75 → 138, and
// 255 × 0.25 = 63.75 → 63. Non-folder swatches use the depth-1 file grey. Folder swatches spread
// the hue over the count, so index 1 of 2 is 180°. A count of 0 gives hue 0 and does not divide by
// zero.
TEST(SegmentColor, OutlineLightenAndSwatches) {
    EXPECT_EQ(outline_color(Rgb::hex(0xCE3030)), (Rgb{144, 33, 33}));
    EXPECT_EQ(lighten_color(Rgb{100, 0, 255}, 0.25f), (Rgb{138, 63, 255}));
    EXPECT_EQ(lighten_color(Rgb{100, 0, 255}, 0.0f), (Rgb{100, 0, 255}));
    EXPECT_EQ(legend_swatch_color(3, 10, false), Rgb::hex(0x6E6E78));
    EXPECT_EQ(legend_swatch_color(0, 10, true), Rgb::hex(0xCE3030));  // hue 0, S .62, L .5
    EXPECT_EQ(legend_swatch_color(0, 0, true), Rgb::hex(0xCE3030));
    EXPECT_EQ(legend_swatch_color(1, 2, true), hsl_to_rgb(180.0f, 0.62f, 0.5f));
}

// The expected step counts fit one step per about 4 px of outer arc, rounded up and kept between 8
// and 128. For example 100 × 0.5 = 50 px gives 13, 33 × 1 = 33 px gives 9, and 300 × 2π ≈ 1885 px
// hits the cap of 128. Zero, negative and NaN input fall back to the minimum of 8, and a huge
// radius takes the cap.
TEST(RingGeometry, StepsFollowTheOuterArc) {
    struct Case {
        float outer;
        float sweep;
        std::uint32_t steps;
    };
    const Case cases[] = {{100, 0.5f, 13}, {100, 0.1f, 8},  {300, kFullCircle, 128}, {100, 0.0f, 8},
                          {100, -1.0f, 8}, {kNaN, 1.0f, 8}, {1e30f, 1.0f, 128},      {33, 1.0f, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(ring_steps(c.outer, c.sweep), c.steps) << c.outer << " " << c.sweep;
    }
}

// A quarter turn at radius 50 is about 78.5 px of arc, so 20 steps, and the point arrays hold
// steps + 1 entries (index 20 is the end). Triangle t uses the quad at vertex base 2 × (t / 2),
// with inner and outer points interleaved. So triangle 255 of 128 steps starts at vertex 254.
TEST(RingGeometry, PointsAndTrianglesCoverTheSector) {
    RingPoints p;
    ASSERT_TRUE(ring_points(Vec2{100, 100}, 10, 50, 0.0f, kPi / 2.0f, p));
    EXPECT_EQ(p.steps, 20u);
    EXPECT_NEAR(p.inner[0].x, 110, 1e-4);
    EXPECT_NEAR(p.outer[0].x, 150, 1e-4);
    // Angles grow clockwise on screen: a quarter turn points down.
    EXPECT_NEAR(p.outer[20].x, 100, 1e-4);
    EXPECT_NEAR(p.outer[20].y, 150, 1e-4);
    EXPECT_EQ(ring_triangle(0), (std::array<std::uint32_t, 3>{0, 1, 3}));
    EXPECT_EQ(ring_triangle(1), (std::array<std::uint32_t, 3>{0, 3, 2}));
    EXPECT_EQ(ring_triangle(2 * 128 - 1), (std::array<std::uint32_t, 3>{254, 257, 256}));
    // Equal start and end: eight steps of zero length.
    ASSERT_TRUE(ring_points(Vec2{0, 0}, 10, 50, 1.0f, 1.0f, p));
    EXPECT_EQ(p.steps, 8u);
    EXPECT_EQ(p.outer[0], p.outer[8]);
    // Anything not finite is not drawn.
    EXPECT_FALSE(ring_points(Vec2{0, 0}, kNaN, 50, 0, 1, p));
    EXPECT_FALSE(ring_points(Vec2{0, 0}, 10, std::numeric_limits<float>::infinity(), 0, 1, p));
    EXPECT_FALSE(ring_points(Vec2{kNaN, 0}, 10, 50, 0, 1, p));
    EXPECT_FALSE(ring_points(Vec2{0, 0}, 10, 50, 0, std::numeric_limits<float>::infinity(), p));
}

// Builds a segment by aggregate order: parent, node, two fields set to 1, then start and end
// angles, inner and outer radii, and the folder flag.
SunburstSegment seg(NodeIndex node, std::optional<NodeIndex> parent, float start, float end,
                    float inner, float outer, bool dir = true) {
    return SunburstSegment{parent, node, 1, 1, start, end, inner, outer, dir};
}

// Screen y grows downward, so a positive angle from here lies clockwise from the +x axis.
Vec2 polar(float angle, float radius) {
    return Vec2{std::cos(angle) * radius, std::sin(angle) * radius};
}

// The rules these cases pin down: the hole's edge belongs to ring 1; on a shared boundary the
// later segment in the list wins; and a segment whose end passes 2π also covers angles from 0 up
// to end − 2π.
TEST(HitTestSegment, RadiusAndAngleRules) {
    // A folder on ring 1 from 0 to 2 rad with a child on ring 2 from 0 to 0.5 rad, and a
    // segment running over angle 0 from 6.2 to 6.3.
    const std::vector<SunburstSegment> s = {
        seg(1, 0, 0.0f, 2.0f, 10, 20),
        seg(2, 1, 0.0f, 0.5f, 20, 30),
        seg(3, 0, 6.2f, 6.3f, 10, 20),
    };
    const Vec2 c{0, 0};
    struct Case {
        Vec2 at;
        std::optional<std::size_t> hit;
    };
    const Case cases[] = {
        {polar(0.3f, 5), std::nullopt},   // in the hole
        {Vec2{0, 10}, 0},                 // on the hole's edge: ring 1
        {Vec2{10, 0}, 2},                 // angle 0: the wrap segment, later in the list
        {polar(0.25f, 20), 1},            // shared ring edge: the later segment, the child
        {polar(0.75f, 20), 0},            // no child there: the folder
        {polar(0.01f, 15), 2},            // wrap segment just after 0
        {polar(6.25f, 15), 2},            // wrap segment before 2π
        {polar(0.05f, 15), 0},            // past end − 2π = 0.0168: not the wrap segment
        {polar(3.0f, 15), std::nullopt},  // no segment at that angle
        {polar(0.3f, 31), std::nullopt},  // outside every ring
        {Vec2{kNaN, 0}, std::nullopt},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(hit_test_segment(s, k.at, c), k.hit) << k.at.x << "," << k.at.y;
    }
    // An empty segment list hits nothing at any point.
    EXPECT_EQ(hit_test_segment({}, Vec2{15, 0}, c), std::nullopt);
}

// With a hole radius of 10, radius 5 counts as the hole and radius 15 finds the full-circle
// segment. A missing pointer is never in the hole.
TEST(ChartPointer, HoleSegmentsAndNoPointer) {
    const std::vector<SunburstSegment> s = {seg(1, 0, 0.0f, kFullCircle, 10, 20)};
    EXPECT_TRUE(chart_pointer(s, Vec2{5, 0}, Vec2{0, 0}, 10).in_hole);
    EXPECT_EQ(chart_pointer(s, Vec2{15, 0}, Vec2{0, 0}, 10).segment, 0u);
    EXPECT_FALSE(chart_pointer(s, std::nullopt, Vec2{0, 0}, 10).in_hole);
    EXPECT_EQ(chart_pointer({}, Vec2{15, 0}, Vec2{0, 0}, 10).segment, std::nullopt);
}

// Regions under 50 px on a side, with negative sides or non-finite coordinates are rejected. For
// the 50 × 50 square from (10, 20) to (60, 70) the centre is (35, 45), the radius is 0.95 × 25 =
// 23.75, and the hole is 23.75 × 0.15 = 3.5625.
TEST(ChartGeometry, SmallAndBrokenRegionsDrawNothing) {
    EXPECT_FALSE(chart_geometry(Rect{0, 0, 49, 200}, 0.15f));
    EXPECT_FALSE(chart_geometry(Rect{0, 0, 200, 49.9f}, 0.15f));
    EXPECT_FALSE(chart_geometry(Rect{0, 0, -100, 200}, 0.15f));
    EXPECT_FALSE(chart_geometry(Rect{0, 0, kNaN, 200}, 0.15f));
    EXPECT_FALSE(chart_geometry(Rect{kNaN, 0, 100, 200}, 0.15f));
    const auto g = chart_geometry(Rect{10, 20, 60, 70}, 0.15f);
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->radius, 23.75f);
    EXPECT_NEAR(g->hole, 3.5625f, 1e-5);
    EXPECT_EQ(g->centre, (Vec2{35, 45}));
}

// The holes here come to 0.95 × side / 2 × 0.15: 28.5, about 35.6, 57 and about 64.1. The name
// appears somewhere above 28.5, the size from about 57, and the hint only above that and only with
// the back arrow. The arrow follows the back flag alone.
TEST(CentreLayout, TextsByHoleRadius) {
    struct Case {
        float side;
        bool back;
        bool name, size, hint;
    };
    const Case cases[] = {{400, true, false, false, false},
                          {500, true, true, false, false},
                          {800, true, true, true, false},
                          {900, true, true, true, true},
                          {900, false, true, true, false}};
    for (const Case& k : cases) {
        const auto g = chart_geometry(Rect{0, 0, k.side, k.side}, 0.15f);
        ASSERT_TRUE(g);
        const CentreLayout l = centre_layout(g->centre, g->hole, k.back);
        EXPECT_EQ(l.name_at.has_value(), k.name) << k.side;
        EXPECT_EQ(l.size_at.has_value(), k.size) << k.side;
        EXPECT_EQ(l.hint_at.has_value(), k.hint) << k.side;
        EXPECT_EQ(l.arrow.has_value(), k.back);
    }
    // At hole 57 the name gets 11 characters, 10 px below the centre. The size sits 24 px below
    // with the back arrow and 14 px below without it.
    const CentreLayout l = centre_layout(Vec2{100, 100}, 57.0f, true);
    EXPECT_EQ(l.name_chars, 11u);
    EXPECT_EQ(*l.name_at, (Vec2{100, 110}));
    EXPECT_EQ(*l.size_at, (Vec2{100, 124}));
    EXPECT_EQ(centre_layout(Vec2{100, 100}, 57.0f, false).size_at, (Vec2{100, 114}));
}

// These cases encode the rebuild rules. With no previous layout, a rebuild always happens. Moves
// of up to 1 px per edge are ignored, while 1.5 px triggers a rebuild even during a scan. A due
// flag rebuilds at once when idle, but during a scan only once 500 ms have passed, never for a
// clock running backwards, and never without the flag. A NaN previous rectangle forces a rebuild.
TEST(SunburstRebuild, RectangleRelayoutAndScanThrottle) {
    using std::chrono::milliseconds;
    const Instant t0 = Instant() + std::chrono::hours(1);
    const Rect r{0, 0, 500, 400};
    struct Case {
        std::optional<Rect> laid_out;
        Rect now_rect;
        bool due;
        bool scanning;
        milliseconds since_clock;
        bool rebuild;
    };
    const Case cases[] = {
        {std::nullopt, r, false, false, milliseconds(0), true},
        {r, r, false, false, milliseconds(0), false},
        {r, Rect{0.9f, -1, 501, 400.5f}, false, false, milliseconds(0), false},
        {r, Rect{0, 0, 501.5f, 400}, false, true, milliseconds(0), true},
        {r, r, true, false, milliseconds(0), true},
        {r, r, true, true, milliseconds(499), false},
        {r, r, true, true, milliseconds(500), true},
        {r, r, true, true, milliseconds(-50), false},
        {r, r, false, true, milliseconds(9000), false},
        {Rect{kNaN, 0, 500, 400}, r, false, false, milliseconds(0), true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(sunburst_needs_rebuild(k.laid_out, k.now_rect, k.due, k.scanning, t0,
                                         t0 + k.since_clock),
                  k.rebuild)
            << k.since_clock.count() << " " << k.due << k.scanning;
    }
}

// The walk as first written: a linear search per step and a visited set per walk.
std::set<NodeIndex> naive_highlight(const std::vector<SunburstSegment>& segments, NodeIndex focus) {
    // Reference set: the focus, plus each segment's node whose chain of parents reaches the focus.
    // Each step looks up the first segment listed for the current node. The walk stops at a node
    // without a segment, at a segment without a parent, or at a parent already visited, which
    // guards against cycles.
    std::set<NodeIndex> set{focus};
    for (const SunburstSegment& s : segments) {
        std::set<NodeIndex> visited;
        NodeIndex node = s.node;
        while (true) {
            const SunburstSegment* found = nullptr;
            for (const SunburstSegment& t : segments) {
                if (t.node == node) {
                    found = &t;
                    break;
                }
            }
            if (found == nullptr || !found->parent) {
                break;
            }
            if (*found->parent == focus) {
                set.insert(s.node);
                break;
            }
            if (!visited.insert(*found->parent).second) {
                break;
            }
            node = *found->parent;
        }
    }
    return set;
}

// A fixed seed keeps the 300 random lists reproducible. Results are compared as sets, so the order
// highlight_set returns does not matter.
TEST(HighlightSet, EqualsTheNaiveWalkOnRandomLists) {
    std::mt19937_64 rng(12);
    for (int round = 0; round < 300; ++round) {
        const int count = 1 + static_cast<int>(rng() % 60);
        // Few ids among up to 60 segments force duplicate nodes and parent cycles.
        const NodeIndex ids = 1 + rng() % 40;  // few ids: nodes listed twice, cycles
        std::vector<SunburstSegment> segments;
        for (int i = 0; i < count; ++i) {
            std::optional<NodeIndex> parent;
            if (rng() % 8 != 0) {
                // Parents range up to ids + 1, so some refer to nodes that have no segment.
                parent = rng() % (ids + 2);  // sometimes a node without a segment
            }
            segments.push_back(seg(rng() % ids, parent, 0, 1, 10, 20));
        }
        // The focus may also be a node with no segment of its own.
        const NodeIndex focus = rng() % (ids + 1);
        const auto fast = highlight_set(segments, focus);
        const auto naive = naive_highlight(segments, focus);
        EXPECT_EQ(std::set<NodeIndex>(fast.begin(), fast.end()), naive) << "round " << round;
    }
}

// The first segment for node 5 has parent 2, so 5 and its child 7 join the focus 2. Nodes 1 and 8
// hang from 0 and stay out.
TEST(HighlightSet, FirstOccurrenceDecidesAndFocusAlwaysIn) {
    // Node 5 is listed twice: first under 2 (the focus's child), then under 9. The first wins.
    const std::vector<SunburstSegment> s = {seg(1, 0, 0, 1, 10, 20), seg(2, 1, 0, 1, 20, 30),
                                            seg(5, 2, 0, 1, 30, 40), seg(5, 9, 0, 1, 30, 40),
                                            seg(7, 5, 0, 1, 40, 50), seg(8, 0, 1, 2, 10, 20)};
    const auto set = highlight_set(s, 2);
    EXPECT_EQ(std::set<NodeIndex>(set.begin(), set.end()), (std::set<NodeIndex>{2, 5, 7}));
    // The focus is in the set even when there are no segments at all.
    EXPECT_EQ(highlight_set({}, 42).count(42), 1u);
    // highlight_focus takes its first argument when present and otherwise falls back to the
    // second.
    EXPECT_EQ(highlight_focus(std::nullopt, 3), 3u);
    EXPECT_EQ(highlight_focus(4, 3), 4u);
    EXPECT_EQ(highlight_focus(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace moss
