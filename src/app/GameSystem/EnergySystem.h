// Energy: one unit is spent to start a level; one comes back every 720 s of
// wall-clock time (also while the game is closed) up to 5. Purchases and
// gifts may go beyond 5. Saved as "EnergySystem": the clock at the last
// update, the seconds left until the next unit, and the energy.
#pragma once

#include <array>
#include <string>

#include <engine/node.h>

inline constexpr int EnergyMax = 5;
inline constexpr int EnergyTime = 720;

extern long long curEnergy;
// Whole seconds since the epoch at the last update.
extern long long SystemTime;
// Seconds left until the next unit.
extern long long CountdownTime;

namespace EnergySystem {

// Units of the three offers of the energy shop, and the coin price of each
// amount.
inline constexpr std::array<int, 3> EnergyNum{1, 3, 5};
// The price of 1, 3 or 5 units; 0 for another amount.
int EnergyPrice(int units);

// The timer key of an attached display.
inline constexpr const char *kTimerKey = "123";

// Brings the refill up to now; true while energy is below the cap.
bool coutTime();
// Shows energy on the panel's text children "num" and "time", at once and
// then every second while the panel lives; writes the record each second
// while energy is full.
void initDataToSender(const engine::NodePtr &panel);
// The panel attached last, if it still exists.
engine::NodePtr currentPanel();
// Takes one unit; false (nothing taken) at 0 or less. Writes nothing.
bool useEnergy();
// Adds units up to the cap; energy already above the cap stays as it is.
void addEnergy(long long units);
void addEnergyNotLimit(long long units);
void saveData();
// Reads the record, when present, into the three values.
void getData();

std::string record();
// Whole seconds of the game's clock.
long long now();
// Back to the initial values: energy 5, clock 0, countdown 0.
void reset();

}  // namespace EnergySystem
