#include "gui/status_bar/status_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace moss {
namespace {

using Steady = std::chrono::steady_clock;

TEST(StatusTexts, DotsStepEvery400Milliseconds) {
    const std::pair<double, std::string_view> cases[] = {
        {0.2, ""},
        {0.6, "."},
        {1.0, ".."},
        {1.4, "..."},
        {1.8, ""},
        // Negative and huge times stay in range.
        {-5.0, ""},
        {1e300, "..."},
    };
    for (const auto& [time, dots] : cases) {
        EXPECT_EQ(scanning_dots(time), dots) << "at " << time << " s";
    }
}

TEST(StatusTexts, DurationSources) {
    const Steady::time_point start{std::chrono::seconds(100)};
    const auto end = start + std::chrono::milliseconds(2500);
    const double inf = std::numeric_limits<double>::infinity();
    // A loaded duration wins over the instants.
    EXPECT_EQ(scan_duration(7.25, start, end), 7.25);
    // A scan run in this tab.
    EXPECT_DOUBLE_EQ(*scan_duration(std::nullopt, start, end), 2.5);
    // The end before the start.
    EXPECT_EQ(scan_duration(std::nullopt, end, start), 0.0);
    // Still running: no end yet.
    EXPECT_EQ(scan_duration(std::nullopt, start, std::nullopt), std::nullopt);
    // A damaged saved scan: not a number of seconds.
    EXPECT_EQ(scan_duration(inf, start, end), std::nullopt);
    EXPECT_EQ(scan_duration(std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt),
              std::nullopt);
    EXPECT_EQ(duration_text("Duration:", 0.0), "Duration: 0.00 sec.");
    EXPECT_EQ(duration_text("Duration:", 2.5), "Duration: 2.50 sec.");
}

TEST(StatusTexts, ModeWithAndWithoutFilesystemFacts) {
    FilesystemInfo facts;
    EXPECT_EQ(scan_mode_text(false, std::nullopt), "SSD");
    EXPECT_EQ(scan_mode_hint(std::nullopt), std::nullopt);
    // An empty type still brings the colon and a space.
    EXPECT_EQ(scan_mode_text(false, facts), "SSD: ");
    EXPECT_EQ(scan_mode_hint(facts), "");
    facts.fs_type = "ext4";
    EXPECT_EQ(scan_mode_text(true, facts), "HDD: EXT4");
    EXPECT_EQ(scan_mode_hint(facts), "EXT4");
}

TEST(StatusTexts, DateInLocalTime) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    ::setenv("TZ", "EST5", 1);
    const WallTime moment{std::chrono::seconds(1711845000)};  // 2024-03-31 00:30 UTC
    EXPECT_EQ(scan_date_text("Date:", moment), "Date: 30.03.24   19:30");
    // Before 1970 the seconds round down, not toward zero.
    EXPECT_EQ(scan_date_text("Date:", WallTime{std::chrono::milliseconds(-500)}),
              "Date: 31.12.69   18:59");
    if (old) {
        ::setenv("TZ", saved.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
}

}  // namespace
}  // namespace moss
