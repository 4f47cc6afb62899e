#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace moss {
namespace {

// Sets TZ for one test and puts the old value back.
class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        ::setenv("TZ", zone, 1);
    }
    ~ZoneScope() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
    }

  private:
    std::optional<std::string> old_;
};

// 2024-03-31 00:30:00 UTC: the night Central Europe moves its clocks forward.
constexpr std::int64_t kSpringNight = 1711845000;

TEST(LocalTime, FollowsTheZoneAndItsDaylightSaving) {
    const char* format = "%d.%m.%y   %H:%M";
    {
        ZoneScope zone("UTC0");
        EXPECT_EQ(format_local_time(kSpringNight, format), "31.03.24   00:30");
    }
    {
        ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
        EXPECT_EQ(format_local_time(kSpringNight, format), "31.03.24   01:30");
        EXPECT_EQ(format_local_time(kSpringNight + 3600, format), "31.03.24   03:30");
    }
    {
        ZoneScope zone("EST5");
        EXPECT_EQ(format_local_time(0, format), "31.12.69   19:00");
    }
}

TEST(LocalTime, FailuresGiveNothing) {
    ZoneScope zone("UTC0");
    // A year beyond what the calendar conversion holds.
    EXPECT_EQ(format_local_time(std::numeric_limits<std::int64_t>::max(), "%d.%m.%y"),
              std::nullopt);
    // Text that cannot come out: empty, or longer than the buffer.
    EXPECT_EQ(format_local_time(kSpringNight, ""), std::nullopt);
    EXPECT_EQ(format_local_time(kSpringNight, std::string(200, 'x').c_str()), std::nullopt);
}

}  // namespace
}  // namespace moss
