// The seven-day login bonus: which day of the cycle today is, from the saved
// record "LoginSystemTime" (year, month, day, seconds, cycle day) of the last
// date offered, and the paying of a day's coins.
//
// A bonus is offered when the day is new and paid when the player receives
// it. The coins are saved together with "LoginReceiveTime" (the last date
// received, the latest one, each as yyyymmdd, and the cycle day of the
// latest), so a kill between the two offers the same day again instead of
// losing it, and a kill after them pays nothing twice; a clock set back to
// the last date or into the run of days that ended on the latest pays
// nothing.
#pragma once

#include <array>
#include <string>

namespace LoginBounsSystem {

// Coins of cycle days 1 to 7.
inline constexpr std::array<int, 7> DayCoins{100, 200, 250, 300, 350, 400, 500};
// The coins of cycle day 1..7; 0 for another day.
int dayCoins(int day);

// 0 when today's bonus has been received already (or today was received
// before a clock was set back); otherwise the cycle day to pay today, 1 to
// 7. A new day's offer is written to the record.
int getCurLoginDay();
// Writes the record.
void saveCurTime(const std::string &year, const std::string &month, const std::string &day,
                 long long seconds, int cycleDay);

// getCurLoginDay for the menu's first entry: a new day's offer and one more
// login day are saved together. An offer made again (the last one was never
// received) counts no second login day.
int offerToday();
// Pays the coins of cycle day `day` for today and marks today received, in
// one putAll. False, nothing paid, when today was received already or the
// day is not 1 to 7.
bool receive(int day);

}  // namespace LoginBounsSystem
