// Daily mode on the play screen, driven through the script driver: the
// grades' word lengths and goals, the rows that grow as words are found,
// the hints, the win with its crown, slot machine and record, and the next
// grade.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver_output.h"
#include "node_texts.h"

#include "GameProgram.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "data/bs_word_daily.h"
#include "driver/Driver.h"
#include "driver/Runner.h"
#include "engine/label.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "entity/LevelWord.h"
#include "entity/Word.h"
#include "packages/mvc/AppBase.h"
#include "util/core.h"
#include "views/GameDaily.h"

namespace {

using nlohmann::json;

using nodetexts::hasText;
using nodetexts::textOf;
using nodetexts::textsUnder;

// Fixture that gives each test a running headless session of its own. The clock is fixed at 7
// March 2026 and the seed at 7, so the date's letters and words come out the same on every run.
class Daily : public ::testing::Test {
protected:
    void SetUp() override { begin({}); }

    // Starts a session with the fixed options followed by the extra ones. SetUp calls it with
    // none; a test that needs other options resets session_ and calls it again.
    void begin(const std::vector<std::string> &extra) {
        std::vector<std::string> args{"--headless", "--clock", "2026-03-07T10:00:00",
                                      "--seed",     "7",       "--strict"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<std::string> errors;
        opts_ = driver::parseOptions(args, errors);
        ASSERT_TRUE(errors.empty());
        session_ = std::make_unique<driver::Session>(opts_, makeGameProgram(opts_));
        ASSERT_TRUE(session_->start());
        run("frames 2");
    }

    // Runs a script, supplies its final newline and returns the output as parsed lines. The status
    // starts at -1, so a run that never sets it fails the check; a script meant to be refused
    // passes the status it expects.
    std::vector<json> run(const std::string &script, int expectStatus = 0) {
        int status = -1;
        auto out = session_->run(script + "\n", &status);
        EXPECT_EQ(status, expectStatus) << script;
        return drivertest::lines(out);
    }

    // Grade g of today, with the first-entry help already seen.
    std::shared_ptr<GameDaily> startGrade(int g) {
        // Must be stored before the daily command, because entering the mode with the flag unset
        // opens the help dialog over the play screen.
        engine::SettingsStore::instance().putBool("GameDailyFist", false);
        run("daily " + std::to_string(g) + "\nwait 0.6");
        // self_ is weak, so the lock is what yields an owning pointer. The check in the next line
        // does not stop a test, which is why callers assert the result again.
        auto s = GameDaily::self_.lock();
        EXPECT_TRUE(s);
        return s;
    }

    // The answer words whose length passes keep, in the order of Words.
    static std::vector<std::string> wordsOf(const GameDaily &s,
                                            const std::function<bool(size_t)> &keep) {
        std::vector<std::string> out;
        for (const auto &w : s.Words)
            if (keep(w.size())) out.push_back(w);
        return out;
    }

    static std::string progress(const GameDaily &s) {
        return textOf(get_child(s.WordBgP.lock(), "Text"));
    }

    static bool hasPrompt(const GameDaily &s) {
        return s.WordBgP.lock()->getChildByName(GameDaily::kPromptName) != nullptr;
    }

    // Record of the date being played: the highest grade won. Days count from 1 and the array from
    // 0, so day 7 is read at index 6.
    int dayRecord() {
        return LevelData::getDailyLevelData(Daily_data)[static_cast<size_t>(Daily_day - 1)];
    }

    // Declared before session_, so it is destroyed after the session that was built from it.
    driver::Options opts_;
    std::unique_ptr<driver::Session> session_;
};

TEST_F(Daily, GradeTwoRefusesALengthScoresAnAnswerAndCallsARepeatFound) {
    auto s = startGrade(2);
    ASSERT_TRUE(s);
    EXPECT_EQ(progress(*s), "0/80");
    EXPECT_EQ(textOf(get_child(s->MenuLayer.lock(), "levelbg.Text")), "2/3");
    EXPECT_EQ(textOf(get_child(s->WordBgP.lock(), "wordtishi")), "Words of 3 to 5 letters");
    EXPECT_TRUE(hasPrompt(*s));

    const auto three = wordsOf(*s, [](size_t n) { return n == 3; });
    ASSERT_FALSE(three.empty());
    const std::string w = three.front();
    // A find first, so that the refused length is seen to reset the combo.
    run("trace " + w + "\nwait 0.3");
    EXPECT_EQ(s->Score, 20);
    EXPECT_EQ(s->comboNum, 1);
    EXPECT_FALSE(hasPrompt(*s)) << "the first find replaces the prompt";
    ASSERT_TRUE(s->findRow(w));
    EXPECT_TRUE(s->findRow(w)->isShow);
    EXPECT_EQ(progress(*s), "20/80");

    run("sounds");
    // Two letters of a three-letter word fall below this grade's minimum of 3, so the trace is
    // refused for its length before it can count as a wrong word.
    run("trace " + w.substr(0, 2) + "\nframes 2");
    EXPECT_EQ(s->comboNum, 0);
    EXPECT_EQ(s->Score, 20);
    EXPECT_TRUE(hasText(s->WordBgP.lock(), "Words of 3 to 5 letters"));
    EXPECT_EQ(s->gridRows().size(), 1u);
    auto sounds = run("sounds").back()["effects"];
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound/wordwrong.mp3"), sounds.end());

    run("wait 2.5\ntrace " + w + "\nframes 2");
    EXPECT_TRUE(hasText(s->WordBgP.lock(), "Already found"));
    EXPECT_EQ(s->Score, 20);
    // The refused length already brought the combo to 0, so this shows that a repeat does not
    // start a new one.
    EXPECT_EQ(s->comboNum, 0);
    EXPECT_EQ(s->gridRows().size(), 1u);
}

TEST_F(Daily, AWordOfTheRightLengthThatIsNoAnswerIsWrongWithoutAToast) {
    auto s = startGrade(1);
    ASSERT_TRUE(s);
    // Two tiles in a row that spell no answer word.
    std::string wrong;
    // Both loops also test wrong, so the search ends at the first pair that is no answer.
    for (size_t i = 0; i < s->Letters.size() && wrong.empty(); ++i)
        for (size_t j = 0; j < s->Letters.size() && wrong.empty(); ++j) {
            // A trace cannot use one tile twice.
            if (i == j) continue;
            const std::string t = s->Letters[i]->word + s->Letters[j]->word;
            if (!s->WordsSet.count(t)) wrong = t;
        }
    ASSERT_FALSE(wrong.empty());
    run("trace " + wrong + "\nframes 2");
    std::vector<std::string> shown;
    textsUnder(s->WordBgP.lock(), shown);
    // The label and a length toast carry the same text, so finding it proves nothing; a count of 2
    // would mean that a toast had appeared.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Words of 2 to 4 letters"), 1)
        << "the length label alone, no toast";
    EXPECT_EQ(s->comboNum, 0);
    EXPECT_TRUE(s->gridRows().empty());
    EXPECT_TRUE(hasPrompt(*s));
}

TEST_F(Daily, GradeOneWinsAtExactlyItsGoalWithACrownAndTheRecord) {
    auto s = startGrade(1);
    ASSERT_TRUE(s);
    // Taken before the win, so that the check below measures what this win adds.
    const long long crowns = GameData::get(ID_Crown);
    // Longest words first, so that the last find passes the goal.
    auto words = s->Words;
    // The stable sort keeps words of equal length in their original order, so the same words are
    // traced on every run.
    std::stable_sort(words.begin(), words.end(),
                     [](const auto &a, const auto &b) { return a.size() > b.size(); });
    long long sum = 0;
    for (const auto &w : words) {
        if (sum >= 45) break;
        run("trace " + w + "\nwait 0.3");
        // Uncapped total, kept apart from the screen's own score. With three-letter words at 20
        // points it would run 20, 40, 60 while Score stops at the goal of 45.
        sum += bs_word_daily::wordPoints(static_cast<int>(w.size()));
    }
    ASSERT_GE(sum, 45);
    EXPECT_EQ(s->Score, 45);
    EXPECT_EQ(progress(*s), "45/45");
    EXPECT_FALSE(s->GameIng);
    EXPECT_EQ(GameData::get(ID_Crown), crowns + 1);
    EXPECT_EQ(dayRecord(), 1);
    // The win has already been written to the settings store, not just changed in memory.
    EXPECT_EQ(engine::SettingsStore::instance().getString("GameData", ""), GameData::record());
    EXPECT_FALSE(s->getChildByName("SlotDialog")) << "no slot machine before grade 3";
    auto end = s->getChildByName("GameDailyEnd");
    ASSERT_TRUE(end);
    // The dialog gets ten times the score: 450 pays 23 at level 1.
    EXPECT_EQ(textOf(get_child(end, "Scene.bg.bg.cointext")), "+23");
    run("wait 3");
    auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(s->ScoreLoadBar.lock());
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);

    // Next: grade 2 of the same date on the same screen, from an empty grid.
    run("wait 2\ntap GameDaily.GameDailyEnd.Scene.bg.bg.nextbtn\nwait 1");
    EXPECT_FALSE(s->getChildByName("GameDailyEnd"));
    // The same object is still current: the next grade reuses the screen instead of opening
    // another.
    EXPECT_EQ(GameDaily::self_.lock(), s);
    EXPECT_EQ(Daily_level, 2);
    EXPECT_TRUE(s->GameIng);
    EXPECT_TRUE(s->gridRows().empty());
    EXPECT_TRUE(hasPrompt(*s));
    // The prompt is rebuilt for the new grade: the panel of grade 2 is there and that of grade 1
    // is gone.
    EXPECT_TRUE(get_child(s->WordBgP.lock(), "TishiNode.Scene.Node.Panel2"));
    EXPECT_FALSE(get_child(s->WordBgP.lock(), "TishiNode.Scene.Node.Panel1"));
    EXPECT_EQ(progress(*s), "0/80");
    EXPECT_EQ(s->Letters.size(), 5u);
}

TEST_F(Daily, RowsStandShortestFirstWhateverTheOrderOfFinding) {
    auto s = startGrade(3);
    ASSERT_TRUE(s);
    auto words = s->Words;
    std::stable_sort(words.begin(), words.end(),
                     [](const auto &a, const auto &b) { return a.size() > b.size(); });
    // Longest first, until just before the goal.
    std::vector<std::string> found;
    long long sum = 0;
    for (const auto &w : words) {
        const int p = bs_word_daily::wordPoints(static_cast<int>(w.size()));
        // Reaching 120 would end the game, so such a word is passed over, yet a shorter one later
        // may still fit. At 100 points a 20-point word is skipped, since it would make exactly
        // 120.
        if (sum + p >= 120) continue;
        run("trace " + w + "\nframes 2");
        sum += p;
        found.push_back(w);
        if (found.size() == 3) break;
    }
    // With fewer than two rows the order check below would compare nothing.
    ASSERT_GE(found.size(), 2u);
    auto rows = s->gridRows();
    // Y grows upwards, so descending Y lists the rows from top to bottom.
    std::sort(rows.begin(), rows.end(),
              [](const auto &a, const auto &b) { return a->getPositionY() > b->getPositionY(); });
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1]->Len, rows[i]->Len);
    EXPECT_FLOAT_EQ(s->WordBg.lock()->getPositionY(), 242);
}

TEST_F(Daily, HintsRiseInPriceUncoverTheFirstWordAndScoreItWhenComplete) {
    auto s = startGrade(1);
    ASSERT_TRUE(s);
    // Enough for every hint here: a four-letter word, the longest in this grade, costs 60 + 90 +
    // 120 + 150 = 420, and the 580 left covers the next hint at 180.
    GameData::set(ID_CoinNum, 1000);
    const std::string first = s->Words.front();
    auto hint = get_child(s->BtnPanel.lock(), "tishi");
    long long paid = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        s->tishibtn(hint.get());
        // The first hint costs 60 and each further one 30 more. A three-letter word takes 60 + 90
        // + 120 = 270 and leaves the button showing 150.
        paid += 60 + 30 * static_cast<long long>(i);
        if (i == 0) {
            EXPECT_FALSE(hasPrompt(*s)) << "a hint before any find removes the prompt";
            ASSERT_TRUE(s->findRow(first));
        }
    }
    EXPECT_EQ(GameData::get(ID_CoinNum), 1000 - paid);
    EXPECT_EQ(textOf(get_child(hint, "num")),
              std::to_string(60 + 30 * static_cast<long long>(first.size())));
    // Uncovering the last letter turns the row into a found word, which scores the same points as
    // tracing it.
    EXPECT_TRUE(s->findRow(first)->isShow);
    EXPECT_EQ(s->Score, bs_word_daily::wordPoints(static_cast<int>(first.size())));

    // The next hint skips the found word.
    s->tishibtn(hint.get());
    EXPECT_TRUE(s->findRow(s->Words[1]));
}

TEST_F(Daily, AHintWithTooFewCoinsOpensTheShopAndChangesNothing) {
    auto s = startGrade(1);
    ASSERT_TRUE(s);
    // One coin short of the first hint's price of 60.
    GameData::set(ID_CoinNum, 59);
    s->tishibtn(get_child(s->BtnPanel.lock(), "tishi").get());
    EXPECT_EQ(GameData::get(ID_CoinNum), 59);
    const auto &asked = s->requestedViews();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "ShopDialog"), asked.end());
    EXPECT_TRUE(s->gridRows().empty());
    EXPECT_TRUE(hasPrompt(*s));
}

TEST_F(Daily, WinningGradeThreeAddsTheCrownOpensTheSlotAndPostsTheCrowns) {
    // The session from SetUp has no fake host. It is destroyed first because begin builds the new
    // session before assigning it, and the two would otherwise exist side by side.
    session_.reset();
    begin({"--host", "fake"});
    auto s = startGrade(3);
    ASSERT_TRUE(s);
    for (const auto &w : s->Words) {
        // Words holds more than the goal may need, so tracing stops once the win has ended the
        // game.
        if (!s->GameIng) break;
        run("trace " + w + "\nframes 2");
    }
    ASSERT_FALSE(s->GameIng);
    EXPECT_EQ(s->Score, 120);
    EXPECT_EQ(GameData::get(ID_Crown), 1);
    // The record takes the number of the grade won, even though grades 1 and 2 were not played
    // here.
    EXPECT_EQ(dayRecord(), 3);
    auto slot = s->getChildByName("SlotDialog");
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->getTag(), kTagOverlay);
    bool posted = false;
    const json calls = run("hostcalls").back();
    // Looks for a commit call whose second argument is 1, the crown total after this win.
    for (const auto &c : calls)
        if (c["method"] == "commit" && c["args"][1] == 1) posted = true;
    EXPECT_TRUE(posted) << "the crown total goes to leaderboard 3";

    // After the third grade, next leaves for the calendar, where today
    // wears its three crowns.
    s->nextLevel();
    run("wait 0.6");
    ASSERT_EQ(AppBase::currentScreen()->getViewName(), "DailyScene");
    const json today = run("dump DailyScene.Scene.bg.Node.calendar.month1.day7").back();
    EXPECT_EQ(drivertest::find(today, "crown")["image"], "LevelScene/crown_3.png");
}

TEST_F(Daily, AGradePlayedAgainNeverLowersTheDatesRecord) {
    auto s = startGrade(1);
    ASSERT_TRUE(s);
    // Stands for an earlier win of grade 3. Winning grade 1 would record 1, and the higher value
    // has to survive.
    LevelData::saveDailyLevelData(Daily_data, Daily_day, 3);
    for (const auto &w : s->Words) {
        if (!s->GameIng) break;
        run("trace " + w + "\nframes 2");
    }
    ASSERT_FALSE(s->GameIng);
    EXPECT_EQ(dayRecord(), 3);
}

TEST_F(Daily, TheHelpOpensAtPageSevenOnTheFirstEntryOnly) {
    // Enters without startGrade, which would mark the help as already seen.
    run("daily 1\nwait 1");
    auto s = GameDaily::self_.lock();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->getChildByName("HelpDialog"));
    // The default is true, so this passes only if false was really stored.
    EXPECT_FALSE(engine::SettingsStore::instance().getBool("GameDailyFist", true));
    run("daily 2\nwait 1");
    s = GameDaily::self_.lock();
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->getChildByName("HelpDialog"));
}

TEST_F(Daily, TheSettingsCalendarButtonLeavesForTheCalendar) {
    auto s = startGrade(1);
    ASSERT_TRUE(s);
    const std::string box = "GameDaily.SettingDialog.Layer.bg.bg";
    // On the play screen the back key opens the settings dialog, which holds the calendar button.
    run("back\nwait 0.5\ntap " + box + ".levelbtn\nwait 1");
    ASSERT_TRUE(AppBase::currentScreen());
    EXPECT_EQ(AppBase::currentScreen()->getViewName(), "DailyScene");
}

TEST_F(Daily, TheDailyCommandTakesOnlyAGrade) {
    // Below and above the grades 1 to 3, a fraction and a missing argument: the driver must answer
    // each with status 2.
    for (const char *bad : {"daily 0", "daily 4", "daily 1.5", "daily"}) run(bad, 2);
}

}  // namespace
