// The only door between the game and the saved settings: every saved value is
// read and written through these functions, over the engine's store.
#pragma once

#include <engine/settings_store.h>

#include <string>
#include <utility>
#include <vector>

namespace DefaultUtil {

void putInteger(const std::string &key, int value);
// Returns def when the key is absent. A stored value outside the int range is
// clamped to it.
int getInteger(const std::string &key, int def = 0);
void putString(const std::string &key, const std::string &value);
std::string getString(const std::string &key, const std::string &def = "");
void putBool(const std::string &key, bool value);
bool getBool(const std::string &key, bool def = false);

// Values that only make sense together (a choice and its counter, a count
// and its list), written in one transaction by commit(): a kill leaves all
// of them or none.
class Batch {
public:
    Batch &putInteger(const std::string &key, int value);
    Batch &putString(const std::string &key, const std::string &value);
    Batch &putBool(const std::string &key, bool value);
    void commit();

private:
    std::vector<std::pair<std::string, engine::SettingsStore::Value>> values_;
};

}  // namespace DefaultUtil
