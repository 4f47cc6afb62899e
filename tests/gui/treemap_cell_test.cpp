// Cell geometry, labels and overlay texts of the treemap.
#include <gtest/gtest.h>

#include <cmath>

#include "gui/treemap/cell_geometry.h"
#include "gui/treemap/scan_overlay_text.h"

namespace moss {
namespace {

TEST(CellGeometry, LiftStaysTwoPixelsInsideTheBounds) {
    const Rect bounds{0, 0, 400, 300};
    // At full lift the cell grows 2 px left and right and 4 px upward while its bottom stays, so
    // 100..200 becomes 98..202 across and 96..200 down.
    EXPECT_EQ(lifted_rect(Rect{100, 100, 200, 200}, 1.0f, bounds), (Rect{98, 96, 202, 200}));
    EXPECT_EQ(lifted_rect(Rect{100, 100, 200, 200}, 0.0f, bounds), (Rect{100, 100, 200, 200}));
    // Growth is clamped two pixels inside the bounds: a cell filling 0..400 by 0..300 ends at
    // 2..398 by 2..298.
    EXPECT_EQ(lifted_rect(Rect{0, 0, 400, 300}, 1.0f, bounds), (Rect{2, 2, 398, 298}));
    EXPECT_TRUE(shadow_layers(Rect{10, 10, 50, 50}, 0.0f).empty());
    // A lift this small leaves every layer's alpha below 1, so no layer is drawn.
    EXPECT_TRUE(shadow_layers(Rect{10, 10, 50, 50}, 0.01f).empty());
    const std::vector<ShadowLayer> full = shadow_layers(Rect{10, 10, 50, 50}, 1.0f);
    ASSERT_FALSE(full.empty());
    EXPECT_LE(full.size(), 20u);
    for (const ShadowLayer& l : full) {
        EXPECT_GE(l.alpha, 1);
        EXPECT_LE(l.alpha, 8);
    }
    // The first layer (t = 0) lies on the cell; later ones spread and sink, and the faint
    // outermost ones (alpha below 1) are left out.
    EXPECT_EQ(full.front().rect, (Rect{10, 10, 50, 50}));
    EXPECT_EQ(full.front().rounding, 2.0f);
    EXPECT_EQ(full.front().alpha, 4);
    EXPECT_LT(full.size(), 20u);
    // The outermost layer that is kept reaches more than 10 px below the cell's bottom edge at 50.
    EXPECT_GT(full.back().rect.max_y, 60.0f);
}

TEST(CellGeometry, InnerRectangleAndContainment) {
    const Rect cell{0, 0, 50, 50};
    const Rect inner = inner_rect(cell);
    // Two pixels come off the sides and the bottom and 23 off the top, so a 50 by 50 cell leaves
    // 46 by 25.
    EXPECT_EQ(inner, (Rect{2, 23, 48, 48}));
    EXPECT_FLOAT_EQ(inner.width(), 46);
    EXPECT_FLOAT_EQ(inner.height(), 25);
    EXPECT_TRUE(inner_usable(inner));
    // A cell 27 tall leaves an inner height of 2, which is too small to use.
    EXPECT_FALSE(inner_usable(inner_rect(Rect{0, 0, 50, 27})));
    // The far edge counts as inside, while a NaN coordinate is never inside.
    EXPECT_TRUE(rect_contains(cell, 50, 50));
    EXPECT_FALSE(rect_contains(cell, NAN, 5));
    // A cell 49 wide fails the minimum side even though it is 300 tall.
    EXPECT_FALSE(rect_at_least(Rect{0, 0, 49, 300}, kNestedFolderMinSide));
    // A negative or NaN side gives an area of 0 rather than a negative or NaN value.
    EXPECT_EQ(clamped_area(Rect{0, 0, -5, 10}), 0.0f);
    EXPECT_EQ(clamped_area(Rect{0, 0, NAN, 10}), 0.0f);
}

TEST(CellGeometry, OutlinesByDepth) {
    EXPECT_EQ(depth_outline(0).width, 1.5f);
    EXPECT_EQ(depth_outline(1).rgb, 0x3F4554u);
    // Outlines thin with depth: 1.5 px at the top level, 0.5 at depth 2 and 0.25 by depth 7.
    EXPECT_EQ(depth_outline(2).width, 0.5f);
    EXPECT_EQ(depth_outline(7).rgb, 0x9FA2A9u);
    EXPECT_EQ(depth_outline(7).width, 0.25f);
}

// Letters too narrow to matter: only the character rule cuts.
float no_width(std::string_view) {
    return 0.0f;
}

TEST(CellLabels, WhatFitsACell) {
    using K = CellLabel::Kind;
    struct Case {
        float w, h;
        const char* name;
        bool folder;
        K kind;
        const char* label;
        float font;
    };
    // At 60 px wide six characters fit: "holiday-photo.jpeg" loses its ending, while "document.md"
    // keeps ".md" behind a middle ellipsis. At 90 px ten fit, enough to keep ".jpeg" too, and the
    // folder name is cut at its end. Larger cells get larger fonts: 11 at 200 by 100 and 13 at 300
    // by 300.
    const Case cases[] = {
        {200, 100, "report.pdf", false, K::NameAndSize, "report.pdf", 11},
        {60, 30, "holiday-photo.jpeg", false, K::NameAndSize, "holid…", 9},
        {60, 30, "document.md", false, K::NameAndSize, "d…t.md", 9},
        {90, 30, "holiday-photo.jpeg", false, K::NameAndSize, "ho…to.jpeg", 9},
        {90, 30, "a-very-long-folder", true, K::NameAndSize, "a-very-lo…", 9},
        {48, 30, "abcdefgh", false, K::SizeOnly, "", 9},  // budget 5
        {40, 30, "x", false, K::CompactOnly, "", 9},
        {21, 16, "x", false, K::CompactOnly, "", 9},
        {20, 100, "x", false, K::None, "", 9},
        {300, 300, "big", true, K::NameAndSize, "big", 13},
    };
    for (const Case& c : cases) {
        const CellLabel label = plan_cell_label(c.w, c.h, c.name, c.folder, 1536, no_width);
        EXPECT_EQ(label.kind, c.kind) << c.w << "x" << c.h << " " << c.name;
        if (c.kind == K::NameAndSize) {
            EXPECT_EQ(label.name, c.label) << c.name;
        }
        EXPECT_EQ(label.font, c.font) << c.w;
    }
    // 1536 bytes read as 1.50 KiB where there is room, and as the compact 2K in a cell 80 wide.
    EXPECT_EQ(plan_cell_label(200, 100, "f", false, 1536, no_width).size, "1.50 KiB");
    EXPECT_EQ(plan_cell_label(80, 100, "f", false, 1536, no_width).size, "2K");
}

TEST(ScanOverlayText, ElapsedPathDotsAndWords) {
    using std::chrono::seconds;
    EXPECT_EQ(scan_elapsed_text(seconds(75)), "1:15");
    // Minutes do not roll over into hours, and a negative time shows as 0:00.
    EXPECT_EQ(scan_elapsed_text(seconds(3725)), "62:05");
    EXPECT_EQ(scan_elapsed_text(seconds(-3)), "0:00");
    const std::string sixty(60, 'a');
    EXPECT_EQ(shorten_scan_path(sixty), sixty);
    std::string sixty_one = "0123456789abcdefghij";
    sixty_one += std::string(41, 'x');
    const std::string cut = shorten_scan_path(sixty_one);
    EXPECT_EQ(cut.size(), 60u);
    // A 61-character path is cut to 60 characters, keeping its first 20 before the dots.
    EXPECT_EQ(cut.substr(0, 23), "0123456789abcdefghij...");
    EXPECT_EQ(scanning_dots(0.0), "");
    EXPECT_EQ(scanning_dots(0.4), ".");
    EXPECT_EQ(scanning_dots(1.2), "...");
    // The dots grow with time and by 1.6 have wrapped back to none; NaN also gives none.
    EXPECT_EQ(scanning_dots(1.6), "");
    EXPECT_EQ(scanning_dots(NAN), "");
    EXPECT_EQ(count_word_from_label("Files:"), "files");
    // The word is the label lowercased without its colon, for Cyrillic letters as well as Latin
    // ones.
    EXPECT_EQ(count_word_from_label("Папки:"), "папки");
}

}  // namespace
}  // namespace moss
