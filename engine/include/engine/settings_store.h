// Key-value settings store: integers, texts and booleans by key, each read
// with a default. Backed by one SQLite file; a put is durable when it returns.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
public:
    using Value = std::variant<int64_t, std::string, bool>;

    // Opens (or creates) the file. A file that cannot be opened or written
    // is logged and the store runs in memory; a corrupt file is moved aside
    // (renamed with a ".corrupt-<time>" suffix), never deleted.
    explicit SettingsStore(const std::string &path);
    // An in-memory store (nothing is written anywhere).
    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    void putInteger(const std::string &key, int64_t value);
    int64_t getInteger(const std::string &key, int64_t def) const;
    void putString(const std::string &key, const std::string &value);
    // An integer reads as the decimal digits it spells.
    std::string getString(const std::string &key, const std::string &def) const;
    void putBool(const std::string &key, bool value);
    bool getBool(const std::string &key, bool def) const;

    // Every stored key with its value (for the driver's `store` dump).
    std::map<std::string, Value> all() const;
    // True when values reach a file (false after falling back to memory).
    bool persistent() const;
    const std::string &path() const;

    // The store the game uses; set up by the application at start.
    static SettingsStore &instance();
    static void setInstance(std::unique_ptr<SettingsStore> store);

    // Default location: $XDG_DATA_HOME/wordwheel/settings.db (or
    // ~/.local/share/wordwheel/settings.db).
    static std::string defaultPath();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
