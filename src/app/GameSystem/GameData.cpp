/*
 * Holds the player's statistics in one array whose order is also the field order of the saved
 * record. A puzzle reward enters through addGameExp, which lets addLvExp raise the level and pay
 * its coins in memory, then adds to the total and the coins, saves once and posts the total.
 * Changes made without the save flag stay in memory until the next saveData, which writes the
 * whole array.
 */
#include "GameSystem/GameData.h"

#include <engine/log.h>

#include "GameSystem/Record.h"
#include "data/bs_level.h"
#include "util/DefaultUtil.h"
#include "util/RankUtil.h"

namespace GameData {

namespace {

// Position decides, not the text: ID_Key is 8 and reaches the eighth entry. Moving an entry would
// also give the values of existing records to the wrong statistic.
constexpr std::array<Entry, Count> kDefaults{{{"LV", 1},
                                              {"COIN", 500},
                                              {"EXP", 0},
                                              {"LVEXP", 0},
                                              {"Stars", 0},
                                              {"LoginDays", 0},
                                              {"slotexp", 0},
                                              {"key", 10},
                                              {"Combo", 0},
                                              {"Crown", 0}}};

std::array<Entry, Count> g_entries = kDefaults;

bool validId(int id) { return id >= 1 && id <= Count; }

// Does no check of its own, so ids from callers pass validId first; id 0 would turn into an index
// far outside the array.
long long &ref(int id) { return g_entries[static_cast<size_t>(id - 1)].data; }

std::array<long long, Count> values() {
    std::array<long long, Count> v{};
    for (size_t i = 0; i < Count; ++i) v[i] = g_entries[i].data;
    return v;
}

}  // namespace

std::array<Entry, Count> &entries() { return g_entries; }

long long get(int id) {
    if (!validId(id)) {
        engine::logWarn("GameData: no entry " + std::to_string(id));
        return 0;
    }
    return ref(id);
}

void set(int id, long long value) {
    if (!validId(id)) {
        engine::logWarn("GameData: no entry " + std::to_string(id));
        return;
    }
    ref(id) = value;
}

void addLvExp(long long amount) {
    long long &exp = ref(ID_ExpLv);
    long long &lv = ref(ID_LV);
    exp = Record::addSat(exp, amount);
    // A level is left once its experience is exceeded (equal fills the bar),
    // the same rule the bar fill shows; every level gained pays its coins
    // here, once, so the stored level is always the one shown.
    while (exp > bs_level::row(lv).Exp) {
        if (lv >= MaxExpLevel) {
            // The surplus is dropped at the top level, which leaves the bar exactly full.
            exp = bs_level::row(MaxExpLevel).Exp;
            return;
        }
        exp -= bs_level::row(lv).Exp;
        // A stored level below 1 goes to 2, as if it had been level 1.
        lv = lv < 1 ? 2 : lv + 1;
        // Left unsaved because addGameExp saves after the loop; any other caller of addLvExp has
        // to save for itself.
        addCoin(bs_level::row(lv).Gold, false);
    }
}

void addGameExp(long long amount, bool /*save*/) {
    addLvExp(amount);
    ref(ID_ExpTotal) = Record::addSat(ref(ID_ExpTotal), amount);
    addCoin(amount, false);
    saveData();
    RankUtil::commitRank(RankUtil::Rank_Exp, ref(ID_ExpTotal));
}

void addCoin(long long amount, bool save) {
    ref(ID_CoinNum) = Record::addSat(ref(ID_CoinNum), amount);
    if (save) saveData();
}

void addData(int id, long long amount, bool save) {
    if (!validId(id)) {
        engine::logWarn("GameData: no entry " + std::to_string(id));
        return;
    }
    ref(id) = Record::addSat(ref(id), amount);
    if (save) saveData();
}

void setCombo(long long combo, bool save) {
    if (combo <= ref(ID_Combo)) return;
    ref(ID_Combo) = combo;
    if (save) saveData();
}

std::string record() {
    const auto v = values();
    return Record::format(v);
}

void saveData() {
    const auto v = values();
    Record::save("GameData", v);
}

void getData() {
    auto v = values();
    if (Record::load("GameData", v) == 0) return;
    // Counts the player spends can never be below nothing.
    for (int id : {ID_CoinNum, ID_Key}) {
        auto &field = v[static_cast<size_t>(id - 1)];
        field = Record::atLeastZero("GameData", kDefaults[static_cast<size_t>(id - 1)].des, field);
    }
    for (size_t i = 0; i < Count; ++i) g_entries[i].data = v[i];
}

void reset() { g_entries = kDefaults; }

}  // namespace GameData
