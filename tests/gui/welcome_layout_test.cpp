/*
 * Checks the welcome page's layout arithmetic as plain functions, with no window drawn. It covers
 * how far the drop zone is pushed in to sit centred, how many recent rows fit a height, and the
 * drop zone's dashed border and its dash pieces. It also covers what a click on a drive card does
 * before and after a drive has been detected, checked through a DriveModeFields view over local
 * variables.
 */
#include "gui/welcome/welcome_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace moss {
namespace {

TEST(WelcomeLayout, DropZoneIsCentredOnceAndSnapped) {
    // The expected values fit half the width left beside a 576-wide zone, rounded down to a 1/32
    // step: (1200 − 576) / 2 = 312, and (577.1 − 576) / 2 ≈ 0.55 becomes 0.53125. A window
    // narrower than the zone gives 0.
    EXPECT_FLOAT_EQ(centring_space(1200.0f, kDropZoneWidth), 312.0f);
    EXPECT_FLOAT_EQ(centring_space(500.0f, kDropZoneWidth), 0.0f);
    EXPECT_FLOAT_EQ(centring_space(577.0f, kDropZoneWidth), 0.5f);
    EXPECT_FLOAT_EQ(centring_space(577.1f, kDropZoneWidth), 0.53125f);
    EXPECT_FLOAT_EQ(snapped_space(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(WelcomeLayout, VisibleRowsAreAtLeastOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float height;
        std::uint32_t rows;
    };
    // Heights of 300 and 291.9 fall on either side of a row boundary. Zero, negative, NaN and −inf
    // heights still give one row, and huge or infinite heights stop at 1 << 20.
    const Case cases[] = {
        {120.0f, 1},  {300.0f, 4}, {291.9f, 3}, {112.0f, 1},       {0.0f, 1},
        {-500.0f, 1}, {nan, 1},    {-inf, 1},   {1e30f, 1u << 20}, {inf, 1u << 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recent_visible_rows(c.height), c.rows) << c.height;
    }
}

TEST(WelcomeLayout, BorderStyleAndMovingOffset) {
    const DropZoneBorder idle = drop_zone_border(false, false, 0.3f);
    EXPECT_EQ(idle.dash, 6.0f);
    EXPECT_EQ(idle.gap, 4.0f);
    EXPECT_EQ(idle.width, 1.0f);
    EXPECT_FALSE(idle.accent);
    const DropZoneBorder inside = drop_zone_border(false, true, 0.3f);
    EXPECT_EQ(inside.width, 2.0f);
    EXPECT_TRUE(inside.accent);
    EXPECT_EQ(inside.offset, 0.0f);
    const DropZoneBorder dragging = drop_zone_border(true, false, 0.25f);
    EXPECT_EQ(dragging.dash, 8.0f);
    EXPECT_EQ(dragging.gap, 6.0f);
    EXPECT_TRUE(dragging.accent);
    EXPECT_FLOAT_EQ(dragging.offset, 7.0f);

    // The offsets fit 28 px per second wrapped at the 14 px pattern (dash 8 + gap 6): 0.25 s gives
    // 7, 0.6 s gives 16.8 − 14 = 2.8, and 2.25 s gives 63 − 4 × 14 = 7.
    EXPECT_FLOAT_EQ(dash_offset(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(dash_offset(0.5f), 0.0f);
    EXPECT_NEAR(dash_offset(0.6f), 2.8f, 1e-4f);
    EXPECT_NEAR(dash_offset(2.25f), 7.0f, 1e-4f);
}

TEST(WelcomeLayout, DashStretchesStartEachEdgeAndCutTheFirstDash) {
    auto as_pairs = [](const std::vector<DashStretch>& stretches) {
        std::vector<std::pair<float, float>> pairs;
        for (const DashStretch& s : stretches) {
            pairs.emplace_back(s.from, s.to);
        }
        return pairs;
    };
    using Pairs = std::vector<std::pair<float, float>>;
    EXPECT_EQ(as_pairs(dash_stretches(30.0f, 6.0f, 4.0f, 0.0f)),
              (Pairs{{0, 6}, {10, 16}, {20, 26}}));
    // Offset 7 of an 8/6 pattern: the first dash shows only its last px; the last is cut at the
    // end.
    EXPECT_EQ(as_pairs(dash_stretches(30.0f, 8.0f, 6.0f, 7.0f)),
              (Pairs{{0, 1}, {7, 15}, {21, 29}}));
    // An edge shorter than a useful piece, a negative or infinite length and a pattern of zero
    // length all give no pieces at all.
    EXPECT_TRUE(dash_stretches(0.09f, 6.0f, 4.0f, 0.0f).empty());
    EXPECT_TRUE(dash_stretches(-3.0f, 6.0f, 4.0f, 0.0f).empty());
    EXPECT_TRUE(dash_stretches(30.0f, 0.0f, 0.0f, 0.0f).empty());
    EXPECT_TRUE(dash_stretches(std::numeric_limits<float>::infinity(), 6, 4, 0).empty());
}

TEST(WelcomeLayout, DriveCardsBeforeAndAfterAPick) {
    DriveType mode = DriveType::SSD;
    bool manual = false;
    std::optional<DriveType> detected;
    std::optional<DriveType> pending;
    // The fields refer to the locals above, so each click's changes are read back through mode,
    // manual and pending.
    DriveModeFields fields{mode, manual, detected, pending};

    // Nothing picked yet: both cards set the mode at once.
    EXPECT_EQ(click_drive_card(DriveType::HDD, fields), DriveType::HDD);
    EXPECT_EQ(mode, DriveType::HDD);
    EXPECT_TRUE(manual);
    EXPECT_EQ(click_drive_card(DriveType::SSD, fields), DriveType::SSD);
    EXPECT_EQ(mode, DriveType::SSD);
    EXPECT_FALSE(pending.has_value());

    // After a pick (detected SSD): HDD waits for confirmation, SSD is set directly.
    detected = DriveType::SSD;
    EXPECT_EQ(click_drive_card(DriveType::HDD, fields), std::nullopt);
    EXPECT_EQ(mode, DriveType::SSD);
    EXPECT_EQ(pending, DriveType::HDD);
    pending.reset();
    EXPECT_EQ(click_drive_card(DriveType::SSD, fields), DriveType::SSD);
    EXPECT_FALSE(pending.has_value());

    detected = DriveType::HDD;
    mode = DriveType::HDD;
    EXPECT_EQ(click_drive_card(DriveType::SSD, fields), std::nullopt);
    EXPECT_EQ(pending, DriveType::SSD);
    EXPECT_EQ(mode, DriveType::HDD);
}

}  // namespace
}  // namespace moss
