#include "util/DefaultUtil.h"

#include <engine/settings_store.h>

#include <cstdint>
#include <limits>

namespace DefaultUtil {

void putInteger(const std::string &key, int value) {
    engine::SettingsStore::instance().putInteger(key, value);
}

int getInteger(const std::string &key, int def) {
    const int64_t v = engine::SettingsStore::instance().getInteger(key, def);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

void putString(const std::string &key, const std::string &value) {
    engine::SettingsStore::instance().putString(key, value);
}

std::string getString(const std::string &key, const std::string &def) {
    return engine::SettingsStore::instance().getString(key, def);
}

void putBool(const std::string &key, bool value) {
    engine::SettingsStore::instance().putBool(key, value);
}

bool getBool(const std::string &key, bool def) {
    return engine::SettingsStore::instance().getBool(key, def);
}

Batch &Batch::putInteger(const std::string &key, int value) {
    values_.emplace_back(key, engine::SettingsStore::Value(std::in_place_type<int64_t>, value));
    return *this;
}

Batch &Batch::putString(const std::string &key, const std::string &value) {
    values_.emplace_back(key, engine::SettingsStore::Value(std::in_place_type<std::string>, value));
    return *this;
}

Batch &Batch::putBool(const std::string &key, bool value) {
    values_.emplace_back(key, engine::SettingsStore::Value(value));
    return *this;
}

void Batch::commit() {
    if (!values_.empty()) engine::SettingsStore::instance().putAll(values_);
    values_.clear();
}

}  // namespace DefaultUtil
