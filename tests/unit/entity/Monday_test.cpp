// The month arithmetic of the calendar's month view.
#include <gtest/gtest.h>

#include "entity/Monday.h"

namespace {

TEST(Monday, MonthLengthsFollowTheGregorianCalendar) {
    struct Case {
        int year, month, days;
    };
    // The century years pin the rule: 2000 divides by 400 and is a leap year, 2100 divides only by
    // 100 and is not.
    const Case cases[] = {
        {2028, 2, 29}, {2027, 2, 28}, {2000, 2, 29}, {2100, 2, 28}, {2026, 1, 31},  {2026, 4, 30},
        {2026, 6, 30}, {2026, 7, 31}, {2026, 8, 31}, {2026, 9, 30}, {2026, 11, 30}, {2026, 12, 31},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Monday::count_month_day(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(Monday, FirstWeekdayOfAMonth) {
    struct Case {
        int year, month, weekday;
    };
    // Weekdays count from Sunday as 0: 1 August 2026 is a Saturday, 6, and 1 November 2026 a
    // Sunday, 0.
    const Case cases[] = {{2026, 8, 6}, {2026, 11, 0}, {2028, 2, 2}, {2028, 3, 3}, {2027, 1, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(Monday::firstWeekdayOf(c.year, c.month), c.weekday) << c.year << "-" << c.month;
}

}  // namespace
