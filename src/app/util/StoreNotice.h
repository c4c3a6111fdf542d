// Tells the player, once each, what the settings store reports: that
// progress cannot be saved just now, or that a damaged save was repaired.
#pragma once

#include <string>

namespace StoreNotice {

// Text ids of the two messages.
inline constexpr int kNotSavingText = 240;
inline constexpr int kRepairedText = 241;
inline constexpr float kToastSeconds = 3.5f;

// Looks at the store twice a second from now on (an app-wide timer).
void install();
// Shows the next notice, if any, as a toast on the running scene; returns
// its text ("" when there was none or no scene to show it on, in which case
// it waits for the next look).
std::string poll();

}  // namespace StoreNotice
