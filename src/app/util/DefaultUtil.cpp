#include "util/DefaultUtil.h"

#include <engine/log.h>
#include <engine/settings_store.h>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <variant>

namespace DefaultUtil {

namespace {

using Value = engine::SettingsStore::Value;

// The batch that puts join now (the innermost live one).
Batch *g_open = nullptr;

// The value of key put in a live batch and not yet written, if any.
const Value *pendingValue(const std::string &key) {
    for (const Batch *b = g_open; b; b = b->outer())
        if (const Value *v = b->find(key)) return v;
    return nullptr;
}

// A pending value read as the store reads its own: a number also reads as
// the digits it spells; a value of another kind gives the default.
template <class T>
T readAs(const Value &v, const T &def) {
    if (const auto *t = std::get_if<T>(&v)) return *t;
    if constexpr (std::is_same_v<T, std::string>) {
        if (const auto *i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    }
    return def;
}

void put(const std::string &key, Value value) {
    if (g_open) {
        g_open->add(key, std::move(value));
        return;
    }
    engine::SettingsStore::instance().putAll({{key, std::move(value)}});
}

}  // namespace

void putInteger(const std::string &key, int value) {
    put(key, Value(std::in_place_type<int64_t>, value));
}

int getInteger(const std::string &key, int def) {
    const Value *p = pendingValue(key);
    const int64_t v =
        p ? readAs<int64_t>(*p, def) : engine::SettingsStore::instance().getInteger(key, def);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

void putString(const std::string &key, const std::string &value) {
    put(key, Value(std::in_place_type<std::string>, value));
}

std::string getString(const std::string &key, const std::string &def) {
    if (const Value *p = pendingValue(key)) return readAs(*p, def);
    return engine::SettingsStore::instance().getString(key, def);
}

void putBool(const std::string &key, bool value) { put(key, Value(value)); }

bool getBool(const std::string &key, bool def) {
    if (const Value *p = pendingValue(key)) return readAs(*p, def);
    return engine::SettingsStore::instance().getBool(key, def);
}

std::map<std::string, Value> all() { return engine::SettingsStore::instance().all(); }

void replaceAll(const std::vector<std::pair<std::string, Value>> &values,
                const std::function<bool(const std::string &)> &keep) {
    // Puts waiting in a batch would be undone by the replacement: they go first.
    if (g_open) engine::logWarn("DefaultUtil: the saved state is replaced while a batch is open");
    for (Batch *b = g_open; b; b = const_cast<Batch *>(b->outer())) b->commit();
    engine::SettingsStore::instance().replaceAll(values, keep);
}

Batch::Batch() : outer_(g_open) { g_open = this; }

Batch::~Batch() {
    // Whatever was put goes in, even when an error cut the group short: the
    // game's values in memory have changed as far as the puts went.
    commit();
    g_open = outer_;
}

Batch &Batch::putInteger(const std::string &key, int value) {
    add(key, Value(std::in_place_type<int64_t>, value));
    return *this;
}

Batch &Batch::putString(const std::string &key, const std::string &value) {
    add(key, Value(std::in_place_type<std::string>, value));
    return *this;
}

Batch &Batch::putBool(const std::string &key, bool value) {
    add(key, Value(value));
    return *this;
}

void Batch::add(const std::string &key, Value value) {
    for (auto &[k, v] : values_) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    values_.emplace_back(key, std::move(value));
}

const Value *Batch::find(const std::string &key) const {
    for (const auto &[k, v] : values_)
        if (k == key) return &v;
    return nullptr;
}

void Batch::commit() {
    if (values_.empty()) return;
    auto values = std::move(values_);
    values_.clear();
    if (outer_) {
        for (auto &[k, v] : values) outer_->add(k, std::move(v));
        return;
    }
    engine::SettingsStore::instance().putAll(values);
}

}  // namespace DefaultUtil
