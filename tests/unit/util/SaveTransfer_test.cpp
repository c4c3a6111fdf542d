// Progress codes: what goes in comes out exactly, however the player writes
// the code back, and every kind of bad code is named and changes nothing.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "state_fixture.h"
#include "util/SaveTransfer.h"

namespace {

using SaveTransfer::Entries;
using SaveTransfer::Problem;
using V = engine::SettingsStore::Value;

V integer(int64_t v) { return V(std::in_place_type<int64_t>, v); }
V textV(const std::string &s) { return V(std::in_place_type<std::string>, s); }

// One of every kind and edge of value, in key order.
const Entries &sample() {
    static const Entries e = {
        {"BoundsData", textV("12,ANT|TAN")},
        {"GameData", textV("7,2345,4900,120,61,9,0,14,6,3")},
        {"GameLevelFist", V(false)},
        {"Open_level", integer(33)},
        {"empty", textV("")},
        {"max", integer(std::numeric_limits<int64_t>::max())},
        {"min", integer(std::numeric_limits<int64_t>::min())},
        {"note", textV("caf\xc3\xa9 \xe8\xbf\x9b\xe5\xba\xa6")},
    };
    return e;
}

TEST(SaveTransfer, ACodeGivesBackExactlyWhatWentInHoweverItIsWritten) {
    const std::string code = SaveTransfer::encode(sample());
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(code.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ-"), std::string::npos);
    std::string lower, bare, confusable, broken;
    for (char c : code) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c != '-') bare += c;
        confusable += c == '0' ? 'O' : c == '1' ? (confusable.size() % 2 ? 'I' : 'l') : c;
        broken += c == '-' ? std::string(" \n") : std::string(1, c);
    }
    for (const std::string &written : {code, lower, bare, confusable, broken}) {
        const auto d = SaveTransfer::decode(written);
        ASSERT_EQ(d.problem, Problem::None) << written;
        EXPECT_EQ(d.entries, sample());
    }
}

TEST(SaveTransfer, AnyOneCharacterChangedIsADamagedCode) {
    const std::string code = SaveTransfer::encode(sample());
    const std::string last = std::string(1, code.back());
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '-') continue;
        std::string bad = code;
        bad[i] = code[i] == 'Q' ? 'R' : 'Q';
        const auto d = SaveTransfer::decode(bad);
        // The last character's low bits are only padding.
        if (i + 1 == code.size() && d.problem == Problem::None) {
            EXPECT_EQ(d.entries, sample());
            continue;
        }
        EXPECT_EQ(d.problem, Problem::Damaged) << "character " << i;
        EXPECT_TRUE(d.entries.empty());
    }
    const std::string cut = code.substr(0, code.size() - 7);
    EXPECT_EQ(SaveTransfer::decode(cut).problem, Problem::Damaged);
    EXPECT_EQ(SaveTransfer::decode(code + "7ZQ").problem, Problem::Damaged);
}

TEST(SaveTransfer, CodesThatAreNotOursOrTooNewAreNamedAsSuch) {
    const struct {
        std::string text;
        Problem problem;
    } cases[] = {
        {"", Problem::NotACode},
        {"   ", Problem::NotACode},
        {"hello, world!", Problem::NotACode},
        {"https://example.org/?code=12", Problem::NotACode},
        {"ABC12", Problem::NotACode},  // too short for any code
        {"ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ-ZZZZZ", Problem::Foreign},
        {"K7Q2M-9XW4T-PB3HD-RN8VF-C6JYA-5GE0S-1ZTQW", Problem::Foreign},
        {SaveTransfer::encode(sample(), SaveTransfer::kVersion + 1), Problem::Newer},
        {SaveTransfer::encode(sample(), 255), Problem::Newer},
        {SaveTransfer::encode(sample(), 0), Problem::Damaged},  // no version 0 was ever written
    };
    for (const auto &c : cases) {
        const auto d = SaveTransfer::decode(c.text);
        EXPECT_EQ(d.problem, c.problem) << c.text;
        EXPECT_TRUE(d.entries.empty());
        EXPECT_FALSE(SaveTransfer::problemText(c.problem).empty());
    }
}

TEST(SaveTransfer, PreviewFiguresComeFromTheRecordsWithTheirDefaults) {
    const auto f = SaveTransfer::figuresOf(sample());
    EXPECT_EQ(f.level, 33);
    EXPECT_EQ(f.coins, 2345);
    EXPECT_EQ(f.stars, 61);
    // A fresh state, and one whose records are damaged or out of range.
    const auto fresh = SaveTransfer::figuresOf({});
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.coins, 500);
    EXPECT_EQ(fresh.stars, 0);
    const auto odd = SaveTransfer::figuresOf(
        {{"GameData", textV("2,x,0,0,-4")}, {"Open_level", integer(151)}});
    EXPECT_EQ(odd.level, 150);
    EXPECT_EQ(odd.coins, 500);
    EXPECT_EQ(odd.stars, 0);
}

using SaveTransferState = statetest::StateTest;

// Restoring replaces the whole state but the device's switches, and the
// modules read the new state at once.
TEST_F(SaveTransferState, RestoreReplacesEverythingButTheDeviceSwitches) {
    store().putString("GameData", "2,90,0,0,3,1,0,10,0,0");
    store().putInteger("levelscore40", 700);
    store().putBool("IsSound", false);
    GameData::getData();
    const auto collected = SaveTransfer::collect();
    EXPECT_EQ(collected.size(), 2u);  // the switch stays out

    SaveTransfer::restore(sample());
    EXPECT_FALSE(has("levelscore40"));
    EXPECT_FALSE(store().getBool("IsSound", true));
    EXPECT_EQ(text("GameData"), "7,2345,4900,120,61,9,0,14,6,3");
    EXPECT_EQ(GameData::get(ID_CoinNum), 2345);
    EXPECT_EQ(Open_level, 33);
    const auto now = SaveTransfer::currentFigures();
    EXPECT_EQ(now.level, 33);
    EXPECT_EQ(now.stars, 61);
    // What a code holds of the device's switches is never taken.
    Entries withSwitch = sample();
    withSwitch.emplace_back("IsSound", V(true));
    EXPECT_EQ(SaveTransfer::decode(SaveTransfer::encode(withSwitch)).entries, sample());
}

}  // namespace
