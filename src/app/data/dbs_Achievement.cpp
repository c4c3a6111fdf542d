/*
 * Holds the achievement rows in one array built from a constant table, of which the code here
 * changes only the states. An update moves finished rows from open to waiting, and receiving moves
 * a waiting row on and pays it. The saved states must be loaded before the first update: on fresh
 * rows, which are all open, an update would set finished achievements to waiting and save that
 * over the ones already received.
 */
#include "data/dbs_Achievement.h"

#include <algorithm>

#include <engine/log.h>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "GameSystem/Record.h"
#include "util/DefaultUtil.h"

namespace dbs_Achievement {

namespace {

constexpr const char *kKey = "ReceiveData";

// ID, Type, Quantity, Gold, name, des.
constexpr std::array<std::array<int, 6>, Count> kTable{{
    {1, 1, 5, 100, 70, 50},    {2, 1, 25, 200, 71, 50},   {3, 1, 60, 400, 72, 50},
    {4, 1, 100, 600, 73, 50},  {5, 1, 150, 800, 74, 50},  {6, 2, 15, 100, 80, 51},
    {7, 2, 75, 200, 81, 51},   {8, 2, 180, 400, 82, 51},  {9, 2, 300, 600, 83, 51},
    {10, 2, 450, 800, 84, 51}, {11, 3, 10, 100, 90, 52},  {12, 3, 40, 200, 91, 52},
    {13, 3, 80, 400, 92, 52},  {14, 3, 120, 600, 93, 52}, {15, 3, 180, 800, 94, 52},
    {16, 4, 2, 100, 100, 53},  {17, 4, 4, 200, 101, 53},  {18, 4, 6, 400, 102, 53},
    {19, 4, 8, 600, 103, 53},  {20, 4, 10, 800, 104, 53}, {21, 5, 2, 100, 110, 54},
    {22, 5, 5, 200, 110, 54},  {23, 5, 10, 400, 110, 54}, {24, 5, 18, 600, 110, 54},
    {25, 5, 30, 800, 110, 54},
}};

std::array<Row, Count> fresh() {
    std::array<Row, Count> r{};
    for (size_t i = 0; i < Count; ++i) {
        const auto &t = kTable[i];
        r[i] = Row{t[0], t[1], t[2], t[3], t[4], t[5], State_Open};
    }
    return r;
}

std::array<Row, Count> g_rows = fresh();

}  // namespace

std::string Row::icon() const { return "achievementicon" + std::to_string(ID) + ".png"; }

std::array<Row, Count> &rows() { return g_rows; }

// The id picks the row and the row's Type picks the statistic, so the rows of one kind share one
// value and differ only in Quantity. For kind 1, an Open_level of 6 means 5 levels passed, which
// completes row 1.
long long GetAchievemtProgress(int id) {
    if (id < 1 || id > Count) return 0;
    switch (g_rows[static_cast<size_t>(id - 1)].Type) {
        case 1:
            return Open_level - 1;
        case 2:
            return GameData::get(ID_Stars);
        case 3:
            return GameData::get(ID_Crown);
        case 4:
            return GameData::get(ID_Combo);
        case 5:
            return GameData::get(ID_LoginDay);
        default:
            return 0;
    }
}

std::pair<int, std::vector<int>> updateReceiveData() {
    int waiting = 0;
    std::vector<int> moved;
    for (auto &row : g_rows) {
        if (row.isReceived == State_Open && GetAchievemtProgress(row.ID) >= row.Quantity) {
            row.isReceived = State_Waiting;
            moved.push_back(row.ID);
        }
        // Counts rows left waiting by earlier calls too, so the count can be larger than the list
        // of moved ids.
        if (row.isReceived == State_Waiting) ++waiting;
    }
    if (!moved.empty()) saveReceiveData();
    return {waiting, moved};
}

std::string record() {
    std::array<long long, Count> v{};
    for (size_t i = 0; i < Count; ++i) v[i] = g_rows[i].isReceived;
    return Record::format(v);
}

void saveReceiveData() {
    std::array<long long, Count> v{};
    for (size_t i = 0; i < Count; ++i) v[i] = g_rows[i].isReceived;
    Record::save(kKey, v);
}

int receive(int id) {
    if (id < 1 || id > Count) return 0;
    Row &row = g_rows[static_cast<size_t>(id - 1)];
    // This check makes a second call for the same row pay nothing.
    if (row.isReceived != State_Waiting) return 0;
    // The batch is opened before the coins are added, so that the coin and state saves both fall
    // inside it and are committed together.
    DefaultUtil::Batch receipt;
    GameData::addCoin(row.Gold, true);
    row.isReceived = State_Received;
    saveReceiveData();
    receipt.commit();
    return row.Gold;
}

void getReceiveData() {
    std::array<long long, Count> v{};
    // The fill has to come before the load: a field absent from the record would otherwise stay 0,
    // which means a waiting reward.
    v.fill(State_Open);
    Record::load(kKey, v);
    for (size_t i = 0; i < Count; ++i) {
        // A damaged record may hold anything; a state is one of three values.
        long long s = std::clamp<long long>(v[i], State_Open, State_Received);
        if (s != v[i])
            engine::logWarn("ReceiveData: state " + std::to_string(v[i]) + " of achievement " +
                            std::to_string(i + 1) + " read as " + std::to_string(s));
        g_rows[i].isReceived = static_cast<int>(s);
    }
}

void reset() { g_rows = fresh(); }

}  // namespace dbs_Achievement
