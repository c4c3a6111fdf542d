/*
 * Keeps the energy count and works out its refill from clock differences, so units come back
 * without a running timer. coutTime moves curEnergy, CountdownTime and SystemTime on together, and
 * the panel's timer calls it before showing the result. getData restores the three values as
 * saved, and the next coutTime credits the time passed since. Spending and adding change memory
 * only, so callers follow them with saveData.
 */
#include "GameSystem/EnergySystem.h"

#include <algorithm>
#include <cmath>

#include <engine/clock.h>
#include <engine/log.h>

#include "GameSystem/Record.h"
#include "util/Util.h"
#include "util/core.h"

long long curEnergy = EnergyMax;
long long SystemTime = 0;
long long CountdownTime = 0;

namespace EnergySystem {

namespace {

engine::NodeWeak g_panel;

void showOn(engine::Node &panel) {
    // Must come first, since it updates the two values shown below.
    const bool refilling = coutTime();
    if (!refilling) saveData();
    Util::setNodeText(get_child(&panel, "num").get(), std::to_string(curEnergy));
    Util::setNodeText(get_child(&panel, "time").get(),
                      refilling ? Util::conertTime(CountdownTime) : "full");
}

}  // namespace

int EnergyPrice(int units) {
    switch (units) {
        case 1:
            return 100;
        case 3:
            return 290;
        case 5:
            return 470;
        default:
            return 0;
    }
}

long long now() {
    const double t = engine::Clock::instance().now();
    // Casting NaN or an infinity to an integer is undefined, so both are caught before the clamp
    // and the cast.
    if (!std::isfinite(t)) return 0;
    // Far beyond any real date, and inside the range of long long.
    constexpr double kLimit = 1e18;
    return static_cast<long long>(std::floor(std::clamp(t, -kLimit, kLimit)));
}

bool coutTime() {
    const long long t = now();
    // While energy is full the countdown stays at a whole unit and SystemTime at now, so a unit
    // spent later waits its full 720 s.
    if (curEnergy >= EnergyMax) {
        CountdownTime = EnergyTime;
        SystemTime = t;
        return false;
    }
    // A clock set back (or a record from the future) counts no time: the
    // countdown goes on from what was left, which is never more than a unit.
    long long elapsed = std::max(0LL, Record::subSat(t, SystemTime));
    CountdownTime = std::clamp<long long>(CountdownTime, 0, EnergyTime);
    // With 30 s left and 1500 s elapsed, 1500 / 720 pays 2 units and leaves 60 s; the countdown
    // falls to -30, which pays a third unit and becomes 690. Exactly 720 s skips this step and is
    // paid by the check below.
    if (elapsed > EnergyTime) {
        const long long units = elapsed / EnergyTime;
        addEnergy(units);
        elapsed -= units * EnergyTime;
    }
    CountdownTime -= elapsed;
    SystemTime = t;
    if (CountdownTime <= 0) {
        addEnergy(1);
        CountdownTime += EnergyTime;
    }
    // Still true when this very call reached the cap; the next call finds energy full and returns
    // false.
    return true;
}

void initDataToSender(const engine::NodePtr &panel) {
    if (!panel) return;
    g_panel = panel;
    panel->unschedule(kTimerKey);
    showOn(*panel);
    // A captured NodePtr would let the panel keep itself alive through its own timer.
    engine::Node *raw = panel.get();
    // The timer belongs to the panel and ends with it.
    panel->schedule(raw->bind([raw](float) { showOn(*raw); }), 1.0f, kTimerKey);
}

engine::NodePtr currentPanel() { return g_panel.lock(); }

bool useEnergy() {
    if (curEnergy <= 0) return false;
    --curEnergy;
    return true;
}

void addEnergy(long long units) {
    // Units bought beyond the cap are the player's: a capped gift never
    // takes energy away.
    const long long capped = std::min<long long>(Record::addSat(curEnergy, units), EnergyMax);
    // With 4 held, adding 3 gives 5; with 8 held, adding 1 leaves 8. Negative units change
    // nothing, because the larger value wins.
    curEnergy = std::max(curEnergy, capped);
}

void addEnergyNotLimit(long long units) { curEnergy = Record::addSat(curEnergy, units); }

std::string record() {
    const std::array<long long, 3> v{SystemTime, CountdownTime, curEnergy};
    return Record::format(v);
}

void saveData() {
    const std::array<long long, 3> v{SystemTime, CountdownTime, curEnergy};
    Record::save("EnergySystem", v);
}

void getData() {
    std::array<long long, 3> v{SystemTime, CountdownTime, curEnergy};
    if (Record::load("EnergySystem", v) == 0) return;
    SystemTime = v[0];
    CountdownTime = v[1];
    if (CountdownTime < 0 || CountdownTime > EnergyTime) {
        engine::logOnce("energy-countdown", "saved energy countdown " + std::to_string(v[1]) +
                                                " s lies outside 0 to " +
                                                std::to_string(EnergyTime) + "; read as the nearest end of that range");
        CountdownTime = std::clamp<long long>(CountdownTime, 0, EnergyTime);
    }
    curEnergy = Record::atLeastZero("EnergySystem", "energy", v[2]);
}

void reset() {
    curEnergy = EnergyMax;
    SystemTime = 0;
    CountdownTime = 0;
    g_panel.reset();
}

}  // namespace EnergySystem
