// The text table, the lookup by language and the start-up language choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "data/bs_wordlanguage.h"
#include "engine/device.h"
#include "util/UtilLanguage.h"

namespace {

// The language code, the host query and the device overrides are shared by the whole process, so
// what one test sets would still hold in the next. The reset in SetUp leaves English, which the
// tests that read a text without choosing a language count on.
class Texts : public ::testing::Test {
protected:
    void SetUp() override { Util::resetLanguage(); }
    void TearDown() override {
        Util::resetLanguage();
        // A test may install a lambda that holds a reference to one of its own locals. That local
        // is gone by now, so the query has to go before another test can call it.
        Util::setHostLanguageQuery(nullptr);
        engine::Device::clearLanguageOverride();
        engine::Device::clearPlatformOverride();
    }
};

// Counts "%d" by searching on from two characters past each hit. "%d of %d" has hits at 0 and 6,
// then the search from 8 finds nothing, which gives 2. A text without a placeholder gives 0.
int placeholders(const std::string &s) {
    int n = 0;
    for (size_t i = 0; (i = s.find("%d", i)) != std::string::npos; i += 2) {
        ++n;
    }
    return n;
}

// Every id the game looks up, with the number of "%d" its texts carry.
std::map<int, int> expectedIds() {
    std::map<int, int> ids;
    for (int id : {1,   2,   3,   4,   10,  20,  22,  23,  24,  25,  26,  28,  30,
                   41,  62,  63,  110, 161, 162, 184, 185, 186, 191, 206, 207, 208,
                   209, 210, 211, 212, 213, 215, 216, 240, 241, 250, 251, 252, 253, 260, 261, 262}) {
        ids[id] = 0;
    }
    for (int id : {21, 27, 29, 40, 50, 51, 52, 53, 54, 214}) {
        ids[id] = 1;
    }
    // Each base opens a block of five ids without numbers: 70 to 74, 80 to 84, 90 to 94 and 100 to
    // 104.
    for (int base : {70, 80, 90, 100}) {
        for (int k = 0; k < 5; ++k) {
            ids[base + k] = 0;
        }
    }
    for (int id = 130; id <= 150; ++id) ids[id] = 0;
    for (int id = 171; id <= 182; ++id) ids[id] = 0;
    for (int id = 194; id <= 205; ++id) ids[id] = 1;
    // The save transfer dialogs.
    for (int id : {280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 294, 295, 296, 297, 298, 299})
        ids[id] = 0;
    // Two numbers, the shortest and the longest word length: filled with 4 and 6 it reads "4到6个字母"
    // in Chinese.
    ids[190] = 2;
    return ids;
}

// Compares table and list both ways: a row whose id is not listed fails, and so does a listed id
// without a row. A new text therefore needs its id and its number count in expectedIds as well.
TEST_F(Texts, EveryIdHasThreeTextsWithExactlyItsPlaceholders) {
    auto ids = expectedIds();
    std::set<int> inTable;
    for (const auto &row : dbs_wordlanguage::rows()) {
        inTable.insert(row.id);
        // Must come before ids[row.id] is read, because operator[] would quietly add an unknown id
        // with a count of 0.
        ASSERT_TRUE(ids.count(row.id)) << "unexpected id " << row.id;
        for (const char *text : {row.CH, row.EN, row.TW}) {
            std::string t = text;
            EXPECT_FALSE(t.empty()) << row.id;
            EXPECT_EQ(placeholders(t), ids[row.id]) << row.id << ": " << t;
            // "%" only as "%d": the caller fills texts with a formatter.
            size_t percents = std::count(t.begin(), t.end(), '%');
            // A bare percent sign makes the two counts differ: "50%" has one "%" and no "%d", and
            // "%%d" has two against one.
            EXPECT_EQ(percents, static_cast<size_t>(placeholders(t))) << row.id << ": " << t;
        }
    }
    for (const auto &[id, n] : ids) {
        EXPECT_TRUE(inTable.count(id)) << "missing id " << id;
    }
}

// The trailing space of text 50, the 妳 in text 27 and the lower-case "daily challenge" in text 40
// belong to the given wording. They would break the house style below, which is why that test
// starts after id 50.
TEST_F(Texts, GivenTextsAreVerbatim) {
    const auto *r26 = dbs_wordlanguage::find(26);
    ASSERT_NE(r26, nullptr);
    EXPECT_STREQ(r26->TW, "選擇1個禮盒！");
    EXPECT_STREQ(dbs_wordlanguage::find(50)->EN, "Pass level %d ");
    EXPECT_STREQ(dbs_wordlanguage::find(27)->TW, "恭喜！妳獲得%d個免費金幣。");
    EXPECT_STREQ(dbs_wordlanguage::find(40)->EN, "Play %d levels more to go to daily challenge");
}

// Our own texts (the table's given texts end at id 50) read as a finished
// game's: no stray spaces, real bullets, one term for each thing, and the
// Chinese of each region rather than a character-by-character conversion.
TEST_F(Texts, OurOwnTextsFollowTheHouseStyle) {
    using dbs_wordlanguage::Row;
    // The member pointer ties a banned fragment to one language, so 提交 is refused in TW and still
    // allowed in CH. The last field names the wanted wording and appears in the failure message.
    struct Avoid {
        const char *Row::*field;
        const char *text;
        const char *why;
    };
    // Fragments match anywhere in a text and by exact case: "daily challenge" is refused while
    // "Daily Challenge" passes, and " box" also catches " boxes".
    const Avoid avoid[] = {
        {&Row::EN, "--", "a real bullet"},
        {&Row::EN, "daily challenge", "\"Daily Challenge\""},
        {&Row::EN, "Receive", "\"Collect\""},
        {&Row::CH, "--", "a real bullet"},
        {&Row::CH, "日常挑战", "每日挑战"},
        {&Row::CH, "开始", "a spin button that says what it does"},
        {&Row::TW, "--", "a real bullet"},
        {&Row::TW, "妳", "你"},
        {&Row::TW, "單詞", "單字"},
        {&Row::TW, "視頻", "影片"},
        {&Row::TW, "登錄", "登入"},
        {&Row::TW, "劃過", "滑過"},
        {&Row::TW, "提交", "送出"},
        {&Row::TW, "日常挑戰", "每日挑戰"},
        {&Row::TW, "保存", "儲存"},
        {&Row::EN, " box", "\"square\" for a grid square"},
    };
    for (const auto &row : dbs_wordlanguage::rows()) {
        if (row.id <= 50) {
            continue;
        }
        for (const char *text : {row.CH, row.EN, row.TW}) {
            std::string t = text;
            EXPECT_FALSE(t.front() == ' ' || t.back() == ' ') << row.id << ": '" << t << "'";
        }
        for (const auto &a : avoid) {
            EXPECT_EQ(std::string(row.*a.field).find(a.text), std::string::npos)
                << row.id << ": '" << row.*a.field << "' wants " << a.why;
        }
    }
}

// The star lines of the help say the shares the game computes stars from.
TEST_F(Texts, StarLinesSayTheFiguresOfTheStars) {
    // Chinese states these shares in tenths, so 三成 is 30 percent. The characters are the same in
    // both Chinese columns, so one value checks CH and TW.
    const std::tuple<int, const char *, const char *> lines[] = {
        {148, "30 percent", "三成"}, {149, "60 percent", "六成"}, {150, "90 percent", "九成"}};
    for (const auto &[id, en, zh] : lines) {
        const auto *row = dbs_wordlanguage::find(id);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(std::string(row->EN).find(en), std::string::npos) << row->EN;
        EXPECT_NE(std::string(row->CH).find(zh), std::string::npos) << row->CH;
        EXPECT_NE(std::string(row->TW).find(zh), std::string::npos) << row->TW;
    }
}

TEST_F(Texts, LookupFollowsTheLanguageCode) {
    const std::pair<int, const char *> cases[] = {
        {Util::Language_TW, "選擇1個禮盒！"},
        {Util::Language_CH, "选择1个礼盒！"},
        {Util::Language_EN, "Select a gift box!"},
    };
    for (const auto &[code, text] : cases) {
        Util::CurrentLanguageType = code;
        EXPECT_EQ(Util::dbs_language(26).value_or("<absent>"), text) << code;
    }
}

TEST_F(Texts, DayThreeOfTheLoginBonus) {
    EXPECT_EQ(Util::textFormat(21, {3}), "Day 3");
    Util::CurrentLanguageType = Util::Language_CH;
    EXPECT_EQ(Util::textFormat(21, {3}), "第3天");
    EXPECT_EQ(Util::textFormat(190, {4, 6}), "单词长度：4到6个字母");
    // Numbers fill the placeholders from the left. With one number for two places, the second "%d"
    // stays in the text.
    EXPECT_EQ(Util::fillNumbers("%d of %d", {7}), "7 of %d");
}

// dbs_language reports a missing text as absent, while textOrEnglish and textFormat try the
// English column next. Id 5 has no row at all, so even the fallback ends in an empty string. Id 26
// has a row, so code 7 still gets its English text.
TEST_F(Texts, MissingTextsAreAbsentWhileLabelsFallBackToEnglish) {
    EXPECT_FALSE(Util::dbs_language(5).has_value());
    EXPECT_FALSE(Util::dbs_language(99999).has_value());
    EXPECT_EQ(Util::textOrEnglish(5), "");
    Util::CurrentLanguageType = 7;  // a code the host may send that we have no texts for
    EXPECT_FALSE(Util::dbs_language(26).has_value());
    EXPECT_EQ(Util::textOrEnglish(26), "Select a gift box!");
    EXPECT_EQ(Util::textFormat(21, {2}), "Day 2");
}

TEST_F(Texts, DeviceLanguageSetsEnglishOrSimplifiedChineseOnly) {
    engine::Device::overridePlatform(engine::PlatformKind::Linux);
    const std::tuple<engine::DeviceLanguage, int, int> cases[] = {
        {engine::DeviceLanguage::English, Util::Language_CH, Util::Language_EN},
        {engine::DeviceLanguage::Chinese, Util::Language_EN, Util::Language_CH},
        {engine::DeviceLanguage::Other, Util::Language_TW, Util::Language_TW},
    };
    // The first two cases start from a language other than the expected one, so a call that did
    // nothing would fail. The third starts from TW and must leave it alone.
    for (const auto &[device, before, after] : cases) {
        engine::Device::overrideLanguage(device);
        Util::CurrentLanguageType = before;
        Util::getCurLanguage();
        EXPECT_EQ(Util::CurrentLanguageType, after);
    }
}

TEST_F(Texts, FrenchDeviceOffThePhoneStartsInEnglish) {
    engine::Device::overridePlatform(engine::PlatformKind::Linux);
    engine::Device::overrideLanguage(engine::DeviceLanguage::Other);
    bool asked = false;
    // The query would answer TW, so calling it would show twice: in the flag and in the language
    // code.
    Util::setHostLanguageQuery([&] {
        asked = true;
        return std::optional<int>(Util::Language_TW);
    });
    Util::resetLanguage();
    Util::getCurLanguage();
    Util::getCurLanguageFromHost();
    EXPECT_EQ(Util::CurrentLanguageType, Util::Language_EN);
    EXPECT_FALSE(asked);
}

TEST_F(Texts, OnThePhoneTheHostAnswerIsKeptUnchanged) {
    engine::Device::overridePlatform(engine::PlatformKind::Android);
    engine::Device::overrideLanguage(engine::DeviceLanguage::Chinese);
    // The device says Chinese here, so the TW seen after the host call can only be the host's
    // answer.
    Util::getCurLanguage();
    Util::setHostLanguageQuery([] { return std::optional<int>(Util::Language_TW); });
    Util::getCurLanguageFromHost();
    EXPECT_EQ(Util::CurrentLanguageType, Util::Language_TW);
    // A failed host call leaves the code alone; an odd answer is stored as given.
    Util::setHostLanguageQuery([] { return std::optional<int>(); });
    Util::getCurLanguageFromHost();
    EXPECT_EQ(Util::CurrentLanguageType, Util::Language_TW);
    Util::setHostLanguageQuery([] { return std::optional<int>(9); });
    Util::getCurLanguageFromHost();
    EXPECT_EQ(Util::CurrentLanguageType, 9);
    // Without a bridge at all nothing changes either.
    Util::setHostLanguageQuery(nullptr);
    Util::getCurLanguageFromHost();
    EXPECT_EQ(Util::CurrentLanguageType, 9);
}

}  // namespace
