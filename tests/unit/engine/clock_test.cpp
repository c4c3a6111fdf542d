// Calendar dates and weekdays of the clock across month, year and leap-day
// boundaries, in fixed time zones so the results do not depend on the host.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <memory>
#include <string>

#include "engine/clock.h"

using engine::Clock;
using engine::LocalDate;
using engine::VirtualClock;

namespace {

class ZoneGuard {
public:
    explicit ZoneGuard(const char *tz) {
        const char *old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ZoneGuard() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

void expectDate(const LocalDate &d, int y, int m, int day, int wd) {
    EXPECT_EQ(d.year, y);
    EXPECT_EQ(d.month, m);
    EXPECT_EQ(d.day, day);
    EXPECT_EQ(d.weekday, wd);
}

}  // namespace

TEST(Clock, VirtualClockCrossesMonthYearAndLeapDays) {
    ZoneGuard tz("UTC");
    struct Case {
        int y, m, d;          // start day, at 10:00
        int ny, nm, nd, nwd;  // the day after
    };
    const Case cases[] = {
        {2024, 2, 28, 2024, 2, 29, 4},  // leap year: Thursday 29 February
        {2024, 2, 29, 2024, 3, 1, 5},  {2023, 2, 28, 2023, 3, 1, 3},  // not a leap year
        {2100, 2, 28, 2100, 3, 1, 1},   // centuries are not leap years...
        {2000, 2, 28, 2000, 2, 29, 2},  // ...unless divisible by 400
        {2026, 12, 31, 2027, 1, 1, 5},  // year end: Friday
        {2026, 4, 30, 2026, 5, 1, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        VirtualClock clock(static_cast<double>(Clock::epochOf(c.y, c.m, c.d, 10)));
        const LocalDate start = clock.localDate();
        EXPECT_EQ(start.day, c.d);
        EXPECT_EQ(start.hour, 10);
        clock.advance(86400);
        expectDate(clock.localDate(), c.ny, c.nm, c.nd, c.nwd);
    }
}

TEST(Clock, FramesAdvanceThroughMidnight) {
    ZoneGuard tz("UTC");
    VirtualClock clock(static_cast<double>(Clock::epochOf(2026, 12, 31, 23, 59, 59)));
    for (int i = 0; i < 59; ++i) clock.advance(1.0 / 60);
    const LocalDate before = clock.localDate();  // 23:59:59.98
    expectDate(before, 2026, 12, 31, 4);
    EXPECT_EQ(before.second, 59);
    clock.advance(1.0 / 30);
    const LocalDate after = clock.localDate();
    expectDate(after, 2027, 1, 1, 5);
    EXPECT_EQ(after.hour, 0);
    EXPECT_EQ(after.second, 0);
}

TEST(Clock, EpochOfNormalisesOutOfRangeFields) {
    ZoneGuard tz("UTC");
    EXPECT_EQ(Clock::epochOf(1970, 1, 1), 0);
    EXPECT_EQ(Clock::epochOf(2024, 1, 32), Clock::epochOf(2024, 2, 1));
    EXPECT_EQ(Clock::epochOf(2024, 13, 1), Clock::epochOf(2025, 1, 1));
    EXPECT_EQ(Clock::epochOf(2024, 3, 0), Clock::epochOf(2024, 2, 29));
    EXPECT_EQ(Clock::epochOf(2024, 1, 1, 0, 0, -1), Clock::epochOf(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(Clock::epochOf(2024, 1, 1, 25), Clock::epochOf(2024, 1, 2, 1));
    // Two months back from January (the daily calendar's reach).
    expectDate(Clock::localDateOf(Clock::epochOf(2027, 1 - 2, 1)), 2026, 11, 1, 0);
}

TEST(Clock, LocalDatesFollowDaylightSaving) {
    // Central European rules, written out so no zone database is needed.
    ZoneGuard tz("CET-1CEST,M3.5.0,M10.5.0/3");
    // 29 March 2026 has 23 hours; 25 October 2026 has 25.
    EXPECT_EQ(Clock::epochOf(2026, 3, 30) - Clock::epochOf(2026, 3, 29), 23 * 3600);
    EXPECT_EQ(Clock::epochOf(2026, 10, 26) - Clock::epochOf(2026, 10, 25), 25 * 3600);
    const LocalDate noon = Clock::localDateOf(Clock::epochOf(2026, 7, 1, 12));
    EXPECT_EQ(noon.hour, 12);
    expectDate(Clock::localDateOf(Clock::epochOf(2026, 3, 29) + 86400), 2026, 3, 30, 1);
    // Local midnight is not UTC midnight.
    expectDate(Clock::localDateOf(Clock::epochOf(2026, 1, 1) + 1800), 2026, 1, 1, 4);
    EXPECT_EQ(Clock::epochOf(2026, 1, 1) % 86400, 23 * 3600);
}

TEST(Clock, DaysInMonth) {
    struct Case {
        int y, m, days;
    };
    const Case cases[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28},  {2000, 2, 29},
                          {2026, 1, 31}, {2026, 4, 30}, {2026, 11, 30}, {2026, 12, 31},
                          {2026, 0, 0},  {2026, 13, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(Clock::daysInMonth(c.y, c.m), c.days) << c.y << "-" << c.m;
}

TEST(Clock, SharedClockCanBeReplaced) {
    auto virt = std::make_shared<VirtualClock>(1000.5);
    Clock::setInstance(virt);
    EXPECT_DOUBLE_EQ(Clock::instance().now(), 1000.5);
    virt->advance(2);
    EXPECT_DOUBLE_EQ(Clock::instance().now(), 1002.5);
    Clock::setInstance(nullptr);  // back to the real clock
    const double now = Clock::instance().now();
    EXPECT_NEAR(now, static_cast<double>(time(nullptr)), 2.0);
}
