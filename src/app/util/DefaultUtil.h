// The only door between the game and the saved settings: every saved value is
// read and written through these six functions, over the engine's store.
#pragma once

#include <string>

namespace DefaultUtil {

void putInteger(const std::string &key, int value);
// Returns def when the key is absent. A stored value outside the int range is
// clamped to it.
int getInteger(const std::string &key, int def = 0);
void putString(const std::string &key, const std::string &value);
std::string getString(const std::string &key, const std::string &def = "");
void putBool(const std::string &key, bool value);
bool getBool(const std::string &key, bool def = false);

}  // namespace DefaultUtil
