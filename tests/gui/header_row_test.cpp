// Where the header's right-hand controls and the breadcrumbs' overflow popup go in windows from
// the smallest (400 px) to wide ones: always inside, the chips shortened first.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "gui/header/controls_row.h"
#include "gui/header/crumb_popup.h"
#include "gui/header/crumbs.h"

namespace moss {
namespace {

using Kind = FilterSpace::Kind;

TEST(GiveWayEvenly, TheWidestShrinkToACommonWidthAndNoneBelowItsLeast) {
    struct Case {
        const char* name;
        std::vector<float> widths;
        std::vector<float> least;
        float excess;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"nothing to take", {200, 100}, {50, 50}, 0, {200, 100}},
        {"only the wider gives", {200, 100}, {50, 50}, 60, {140, 100}},
        {"down to the other, then both", {200, 100}, {50, 50}, 160, {70, 70}},
        {"one at its least, the other goes on", {200, 100}, {50, 90}, 140, {70, 90}},
        {"more than can be taken: all at least", {200, 100}, {50, 60}, 500, {50, 60}},
        {"equal widths share", {120, 120}, {40, 40}, 60, {90, 90}},
        {"a least wider than the piece keeps it", {30, 200}, {50, 50}, 100, {30, 100}},
        {"no pieces", {}, {}, 40, {}},
    };
    for (const Case& c : cases) {
        const std::vector<float> got = give_way_evenly(c.widths, c.least, c.excess);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 0.01f) << c.name << ", piece " << i;
        }
    }
}

// Widths near the ones the interface's face gives: a chip with a long pattern, the same chip
// down to its sign and "…", the editor with its 100-px field and with a short one, the "+".
constexpr FilterSpace kLongInclude{Kind::Chip, 230, 54};
constexpr FilterSpace kLongExclude{Kind::Chip, 250, 54};
constexpr FilterSpace kShortInclude{Kind::Chip, 70, 54};
constexpr FilterSpace kEditor{Kind::Editor, 129, 53};
constexpr FilterSpace kAdd{Kind::Add, 24, 24};
constexpr float kSegmentLeast = 56;

// The header row of a window `window` px wide: 8 px in from each side.
constexpr float row_width(float window) {
    return window - 16;
}

TEST(ControlsRow, EveryControlStaysInsideTheRowChipsShortenedFirst) {
    struct Case {
        const char* name;
        std::vector<FilterSpace> filters;
    };
    const Case cases[] = {
        {"no filter", {kAdd}},
        {"include set", {kLongInclude, kAdd}},
        {"both set", {kLongInclude, kLongExclude}},
        {"one short, one long", {kShortInclude, kLongExclude}},
        {"include set, exclude being typed", {kLongInclude, kEditor}},
        {"include being typed", {kEditor}},
    };
    for (const float window : {400.0f, 1000.0f, 1600.0f}) {
        const float left = 8;
        const float right = left + row_width(window);
        for (const Case& c : cases) {
            const std::string what = std::string(c.name) + " at " + std::to_string(int(window));
            const ControlsRow row = controls_row(c.filters, kSegmentLeast, left, row_width(window));
            ASSERT_EQ(row.filters.size(), c.filters.size()) << what;
            EXPECT_GE(row.left, left) << what;
            EXPECT_LE(row.left + row.width, right + 0.01f) << what;
            float natural = 0;
            bool chips_at_least = true;
            for (std::size_t i = 0; i < c.filters.size(); ++i) {
                EXPECT_GE(row.filters[i], c.filters[i].least - 0.01f) << what << ", filter " << i;
                EXPECT_LE(row.filters[i], c.filters[i].width) << what << ", filter " << i;
                natural += 4 + c.filters[i].width;
                if (c.filters[i].kind == Kind::Chip) {
                    chips_at_least = chips_at_least && row.filters[i] <= c.filters[i].least + 0.01f;
                }
                if (c.filters[i].kind == Kind::Editor && row.filters[i] < c.filters[i].width) {
                    EXPECT_EQ(row.segment, kSegmentLeast) << what << ": the segments give first";
                }
            }
            EXPECT_GE(row.segment, kSegmentLeast) << what;
            if (row.segment < kSegmentWidth) {
                EXPECT_TRUE(chips_at_least) << what << ": the chips give way first";
            }
            // 308 px of fixed controls: whatever fits keeps its own width and hugs the right.
            if (natural + 308 <= row_width(window)) {
                EXPECT_FLOAT_EQ(row.width, natural + 308) << what;
                EXPECT_FLOAT_EQ(row.segment, kSegmentWidth) << what;
                EXPECT_FLOAT_EQ(row.left + row.width, right) << what;
            }
        }
    }
}

TEST(ControlsRow, TwoLongChipsInTheSmallestWindowShareWhatIsLeft) {
    const ControlsRow row = controls_row({kLongInclude, kLongExclude}, kSegmentLeast, 8, 384);
    // Even at their least the chips leave the segments too little: they narrow as well.
    EXPECT_FLOAT_EQ(row.filters[0], 54);
    EXPECT_FLOAT_EQ(row.filters[1], 54);
    EXPECT_NEAR(row.segment, 72 - 40.0f / 3, 0.01f);
    EXPECT_FLOAT_EQ(row.left + row.width, 8 + 384);
    // At 1000 px the longer chip gives first, down to the other's width.
    const ControlsRow wide = controls_row({kLongInclude, kLongExclude}, kSegmentLeast, 8, 700);
    EXPECT_FLOAT_EQ(wide.filters[0], wide.filters[1]);
    EXPECT_FLOAT_EQ(wide.filters[0], (700.0f - 308 - 8) / 2);
}

TEST(ControlsRow, ControlsThatCannotFitStartAtTheRowsLeftEdge) {
    const ControlsRow row = controls_row({kLongInclude, kEditor}, kSegmentLeast, 8, 200);
    EXPECT_EQ(row.left, 8);
    EXPECT_GT(row.width, 200);
}

// A chain of ten long folders below the scanned one, each crumb 260 px, the current one 250.
std::vector<float> deep_chain() {
    std::vector<float> widths(11, 260.0f);
    widths.front() = 40;
    widths.back() = 250;
    return widths;
}

TEST(CrumbPopup, TheWholeChainLiesInsideTheWindowInRows) {
    struct Case {
        const char* name;
        std::vector<float> widths;
        Rect window;
        Vec2 anchor;
    };
    const std::vector<float> one_wide{40, 2000, 250};
    const Case cases[] = {
        {"smallest window", deep_chain(), {0, 0, 400, 300}, {90, 70}},
        {"1000 px", deep_chain(), {0, 0, 1000, 700}, {160, 70}},
        {"1600 px", deep_chain(), {0, 0, 1600, 1000}, {160, 70}},
        {"a window that does not start at 0", deep_chain(), {300, 200, 1300, 900}, {460, 270}},
        {"a short chain", {40, 80, 90}, {0, 0, 1000, 700}, {160, 70}},
        {"a name wider than the window", one_wide, {0, 0, 1000, 700}, {160, 70}},
        {"a chain taller than the window",
         std::vector<float>(40, 260.0f),
         {0, 0, 400, 300},
         {90, 70}},
    };
    const float row_height = 19;
    for (const Case& c : cases) {
        const CrumbPopupLayout layout =
            crumb_popup_layout(c.widths, c.anchor, c.window, row_height, 14);
        const Rect& r = layout.rect;
        EXPECT_GE(r.min_x, c.window.min_x) << c.name;
        EXPECT_GE(r.min_y, c.window.min_y) << c.name;
        EXPECT_LE(r.max_x, c.window.max_x) << c.name;
        EXPECT_LE(r.max_y, c.window.max_y) << c.name;
        // Every crumb in order, each row within the popup's inner width.
        ASSERT_EQ(layout.widths.size(), c.widths.size()) << c.name;
        ASSERT_FALSE(layout.row_starts.empty()) << c.name;
        EXPECT_EQ(layout.row_starts.front(), 0u) << c.name;
        const float inner = r.width() - 2 * kCrumbPopupMarginX - (layout.scrolls ? 14 : 0);
        for (std::size_t row = 0; row < layout.row_starts.size(); ++row) {
            const std::size_t end =
                row + 1 < layout.row_starts.size() ? layout.row_starts[row + 1] : c.widths.size();
            ASSERT_LT(layout.row_starts[row], end) << c.name << ", row " << row;
            float used = 0;
            for (std::size_t i = layout.row_starts[row]; i < end; ++i) {
                used += layout.widths[i] + (i + 1 < c.widths.size() ? kChevronCost : 0);
            }
            EXPECT_LE(used, inner + 0.01f) << c.name << ", row " << row;
        }
        // Names are whole unless wider than a row.
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            if (c.widths[i] + kChevronCost <= inner) {
                EXPECT_EQ(layout.widths[i], c.widths[i]) << c.name << ", crumb " << i;
            }
        }
        // Rows scroll only when they are taller than the window.
        const float rows_height =
            float(layout.row_starts.size()) * row_height + 2 * kCrumbPopupMarginY;
        EXPECT_EQ(layout.scrolls, rows_height > c.window.height()) << c.name;
        if (!layout.scrolls) {
            EXPECT_FLOAT_EQ(r.height(), rows_height) << c.name;
        }
    }
}

TEST(CrumbPopup, OpensBelowTheElementAndMovesOnlyAsFarAsItMust) {
    // Fits from the element: stays there.
    const CrumbPopupLayout small =
        crumb_popup_layout({40, 80, 90}, {160, 70}, {0, 0, 1000, 700}, 19, 14);
    EXPECT_EQ(small.rect.min_x, 160);
    EXPECT_EQ(small.rect.min_y, 70);
    EXPECT_EQ(small.row_starts.size(), 1u);
    EXPECT_FLOAT_EQ(small.rect.width(), 40 + 18 + 80 + 18 + 90 + 24);
    // Would pass the right edge: moved left until its right edge meets the window's.
    const CrumbPopupLayout deep =
        crumb_popup_layout(deep_chain(), {160, 70}, {0, 0, 1000, 700}, 19, 14);
    EXPECT_FLOAT_EQ(deep.rect.max_x, 1000);
    EXPECT_EQ(deep.rect.min_y, 70);
    EXPECT_GT(deep.row_starts.size(), 1u);
}

}  // namespace
}  // namespace moss
