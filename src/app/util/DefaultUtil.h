// The only door between the game and the saved settings: every saved value is
// read and written through these functions, over the engine's store.
#pragma once

#include <engine/settings_store.h>

#include <functional>
#include <map>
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

// Every saved value by key, and the whole saved state replaced in one
// transaction: keys `keep` is false for and `values` lacks are removed
// (a restored save). Not while a batch is open.
std::map<std::string, engine::SettingsStore::Value> all();
void replaceAll(const std::vector<std::pair<std::string, engine::SettingsStore::Value>> &values,
                const std::function<bool(const std::string &)> &keep);

// Values that only make sense together (a choice and its counter, a level's
// end, an emptied jar), written in one transaction: a kill leaves all of them
// or none. While a batch is alive every put above joins it (the innermost one
// when batches nest) and reads see its values; commit(), or the end of the
// batch, writes them with one putAll. A nested batch hands its values on to
// the one around it.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

    Batch &putInteger(const std::string &key, int value);
    Batch &putString(const std::string &key, const std::string &value);
    Batch &putBool(const std::string &key, bool value);
    void commit();

    // Joins a value to the batch; a later value of the same key replaces it.
    void add(const std::string &key, engine::SettingsStore::Value value);
    // The value put under key in this batch, if any.
    const engine::SettingsStore::Value *find(const std::string &key) const;
    // The batch around this one, if any.
    const Batch *outer() const { return outer_; }

private:
    std::vector<std::pair<std::string, engine::SettingsStore::Value>> values_;
    Batch *outer_ = nullptr;
};

}  // namespace DefaultUtil
