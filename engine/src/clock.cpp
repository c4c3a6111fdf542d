// Wall clock and local calendar arithmetic (through the C library's local
// time zone, so daylight-saving changes follow the device's rules).
#include "engine/clock.h"

#include <cmath>
#include <ctime>

namespace engine {
namespace {

std::shared_ptr<Clock> &current() {
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}

}  // namespace

LocalDate Clock::localDate() const { return localDateOf(static_cast<int64_t>(std::floor(now()))); }

LocalDate Clock::localDateOf(int64_t epochSeconds) {
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    LocalDate d;
    if (!localtime_r(&t, &tm)) return d;  // out of the C library's range
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.weekday = tm.tm_wday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    return d;
}

int64_t Clock::epochOf(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the zone's rules decide
    return static_cast<int64_t>(std::mktime(&tm));
}

int Clock::daysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

Clock &Clock::instance() { return *current(); }

void Clock::setInstance(std::shared_ptr<Clock> clock) {
    current() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

// Whole seconds: the game counts time in seconds since the epoch.
double RealClock::now() const { return static_cast<double>(std::time(nullptr)); }

}  // namespace engine
