#include "GameSystem/LoginBounsSystem.h"

#include <engine/clock.h>
#include <engine/log.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "GameSystem/GameData.h"
#include "GameSystem/Record.h"
#include "util/DefaultUtil.h"
#include "util/core.h"

namespace LoginBounsSystem {

namespace {

constexpr const char *kRecordKey = "LoginSystemTime";
constexpr const char *kReceiveKey = "LoginReceiveTime";

struct DateText {
    std::string year, month, day;
    bool operator==(const DateText &) const = default;
};

std::string pad(int v, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

DateText textOf(const engine::LocalDate &d) {
    return {pad(d.year, 4), pad(d.month, 2), pad(d.day, 2)};
}

long long numberOf(const engine::LocalDate &d) { return d.year * 10000LL + d.month * 100 + d.day; }

// The day before a date. Counted from its noon, so a day of 23 or 25 hours
// (a change of summer time) still has the calendar's day before it.
engine::LocalDate dayBefore(const engine::LocalDate &d) {
    return engine::Clock::localDateOf(engine::Clock::epochOf(d.year, d.month, d.day, 12) - 86400);
}

struct Offer {
    int day = 0;
    // A day not offered before; false when the last offer is offered again.
    bool fresh = false;
};

// What has been received: the last date, the latest date and the cycle
// day paid on the latest one (dates as yyyymmdd, 0 for none).
struct Received {
    long long last = 0, latest = 0, latestDay = 0;
};

Received received() {
    std::array<long long, 3> r{0, 0, 0};
    Record::load(kReceiveKey, r);
    return {r[0], r[1], r[2]};
}

// A date paid already, as far as the saved marks tell: the last one, or one
// of the run of consecutive days that ended with the latest one (a clock set
// back and forward again would otherwise pay them twice).
bool paidAlready(const engine::LocalDate &date) {
    const Received r = received();
    const long long n = numberOf(date);
    if (n == r.last) return true;
    if (r.latest == 0 || n > r.latest) return false;
    const long long run = std::clamp<long long>(r.latestDay, 1, 7);
    const int y = static_cast<int>(r.latest / 10000), m = static_cast<int>(r.latest / 100 % 100),
              d = static_cast<int>(r.latest % 100);
    const long long first = numberOf(
        engine::Clock::localDateOf(engine::Clock::epochOf(y, m, d, 12) - (run - 1) * 86400LL));
    return n >= first;
}

void write(const engine::LocalDate &today, int cycleDay) {
    DateText t = textOf(today);
    saveCurTime(t.year, t.month, t.day, static_cast<long long>(engine::Clock::instance().now()),
                cycleDay);
}

Offer offer() {
    const engine::LocalDate today = engine::Clock::instance().localDate();
    // Received today, or a clock set back to a day received.
    if (paidAlready(today)) return {};

    const std::string text = DefaultUtil::getString(kRecordKey, "");
    if (text.empty()) {
        write(today, 1);
        return {1, true};
    }
    const std::vector<std::string> f = core::split(text, ',');
    const auto stored = f.size() >= 5 ? core::toNumber(f[4]) : std::nullopt;
    if (!stored || *stored < 1 || *stored > 7) {
        engine::logWarn("LoginBounsSystem: \"" + text + "\" is no login record; day 1");
        write(today, 1);
        return {1, true};
    }
    const DateText storedDate{f[0], f[1], f[2]};
    const int storedDay = static_cast<int>(*stored);
    // Offered today and never received (the game ended first): the same day again.
    if (storedDate == textOf(today)) return {storedDay, false};
    // Yesterday's day goes on; any gap, or a date before the stored one, starts again.
    const int day = storedDate == textOf(dayBefore(today)) ? storedDay % 7 + 1 : 1;
    write(today, day);
    return {day, true};
}

}  // namespace

int dayCoins(int day) { return day >= 1 && day <= 7 ? DayCoins[static_cast<size_t>(day - 1)] : 0; }

void saveCurTime(const std::string &year, const std::string &month, const std::string &day,
                 long long seconds, int cycleDay) {
    DefaultUtil::putString(kRecordKey, year + "," + month + "," + day + "," +
                                           std::to_string(seconds) + "," +
                                           std::to_string(cycleDay));
}

int getCurLoginDay() { return offer().day; }

int offerToday() {
    DefaultUtil::Batch batch;
    const Offer o = offer();
    if (o.fresh) GameData::addData(ID_LoginDay, 1, true);
    return o.day;
}

bool receive(int day) {
    const int coins = dayCoins(day);
    const engine::LocalDate today = engine::Clock::instance().localDate();
    if (coins == 0 || paidAlready(today)) {
        engine::logWarn("LoginBounsSystem: day " + std::to_string(day) + " not paid");
        return false;
    }
    Received r = received();
    r.last = numberOf(today);
    if (r.last > r.latest) {
        r.latest = r.last;
        r.latestDay = day;
    }
    const std::array<long long, 3> fields{r.last, r.latest, r.latestDay};
    DefaultUtil::Batch batch;
    GameData::addCoin(coins, true);
    Record::save(kReceiveKey, fields);
    return true;
}

}  // namespace LoginBounsSystem
