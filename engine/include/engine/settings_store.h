// Key-value settings store: integers, texts and booleans by key, each read
// with a default. Backed by one SQLite file; a put is in the file when it
// returns, unless the file does not take writes just then: the value is then
// kept in memory, marked unsaved, and written again by the next put (or,
// behind a lock, between frames). Closing the store writes what is left.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class SettingsStore {
public:
    using Value = std::variant<int64_t, std::string, bool>;

    // Something the player should be told once.
    enum class Notice {
        None,
        NotSaving,  // values are kept in memory only until the file takes writes again
        Repaired,   // a damaged file was moved aside; what it still held was kept
    };
    // Why a store cannot serve a run at all (the program should not start).
    enum class Problem {
        None,
        BadPath,  // the path can never be a file (too long, its folder cannot exist)
        InUse,    // another process has this store open
    };

    // Opens (or creates) the file and takes its lock ("<path>.lock"). A
    // damaged or unusable file is moved aside (renamed with a
    // ".corrupt-<time>" suffix, never deleted) after every readable value
    // has been copied into a new file. A file that can be read but not
    // written is read, and its values kept in memory.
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
    // Values that belong together, written in one transaction: after a kill
    // the file holds all of them or none.
    void putAll(const std::vector<std::pair<std::string, Value>> &values);
    // The whole state replaced by `values` in one transaction: every key
    // for which `keep` is false and that `values` lacks is removed. After a
    // kill the file holds the old state or the new one, whole. Rows this
    // version cannot read are kept.
    void replaceAll(const std::vector<std::pair<std::string, Value>> &values,
                    const std::function<bool(const std::string &)> &keep);

    // Between frames: values held back by a write lock another program
    // holds are tried again (a put never waits for the lock).
    void retryQueued();

    // Every stored key with its value (for the driver's `store` dump).
    std::map<std::string, Value> all() const;
    // Keys whose latest value is in memory only (its write failed).
    const std::set<std::string> &unsavedKeys() const;
    // True when every value put so far is in the file.
    bool persistent() const;
    // Writes that failed in this run (each retried by the next put).
    int failedWrites() const;
    // The oldest notice not yet taken, or None.
    Notice takeNotice();
    Problem problem() const;
    const std::string &path() const;

    // The store the game uses; set up by the application at start.
    static SettingsStore &instance();
    static void setInstance(std::unique_ptr<SettingsStore> store);

    // Default location: "settings.db" in the program's data folder
    // (app::dataDir); empty when there is none.
    static std::string defaultPath();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
