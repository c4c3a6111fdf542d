// The play screen's other ways in and out: typing and tapping a word, the
// note for a real word the puzzle does not use, the outcome marks in the
// bubble and the colour-blind palette.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "node_texts.h"
#include "play_fixture.h"

#include <algorithm>

#include "data/RealWords.h"
#include "data/bs_word_daily.h"
#include "engine/action.h"
#include "entity/Tishi.h"
#include "util/AudioUtil.h"
#include "util/OutcomePalette.h"
#include "util/UtilLanguage.h"
#include "views/GameDaily.h"

namespace {

using namespace playtest;

// A point of a node's centre, as driver arguments.
std::string at(const engine::NodePtr &n) {
    auto p = n->getParent()->convertToWorldSpace(n->getPosition());
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

std::string tapOn(const engine::NodePtr &n) { return "down " + at(n) + "\nup " + at(n); }

std::shared_ptr<Tishi> bubble(const std::shared_ptr<GameLevel> &s) { return s->tishiWord.lock(); }

TEST(RealWord, AWrongWordThatIsRealGetsANoteInEachLanguageAndStaysWrong) {
    // Level 6 (A, O, G asks GO, AGO): GOA is a real word it does not use.
    struct Case {
        int language;
        const char *note;
    };
    const Case cases[] = {{Util::Language_EN, "Real word, not in this puzzle"},
                          {Util::Language_CH, "是英文单词，但不在本题中"},
                          {Util::Language_TW, "是英文單字，但不在本題中"}};
    for (const auto &c : cases) {
        Game g;
        g.startLevel(6);
        Util::CurrentLanguageType = c.language;
        auto s = g.screen();
        g.run("trace GO\nwait 0.5");
        ASSERT_EQ(s->comboNum, 1);
        const long long coins = GameData::get(ID_CoinNum), score = s->Score;
        g.effects();
        g.run("trace GOA\nframes 2");
        EXPECT_TRUE(nodetexts::hasText(s->WordBgP.lock(), c.note)) << c.note;
        EXPECT_TRUE(contains(g.effects(), Sound_wordwrong));
        EXPECT_EQ(s->comboNum, 0);  // breaks the combo as any wrong word
        EXPECT_EQ(s->Score, score);
        EXPECT_EQ(GameData::get(ID_CoinNum), coins);
        // A wrong word that is not a word gets no note.
        g.run("wait 2.5\ntrace OGA\nframes 2");
        EXPECT_FALSE(nodetexts::hasText(s->WordBgP.lock(), c.note));
    }
}

TEST(RealWord, TheDailyPuzzleGivesTheNoteForARealWordItDoesNotUse) {
    Game g;
    g.run("daily 1\nwait 1.5\nback\nwait 0.8");
    auto s = GameDaily::self_.lock();
    ASSERT_TRUE(s);
    // A real word of the grade's lengths spelled by the plate, not an answer.
    const auto &grade = bs_word_daily::grade(1);
    std::string letters;
    for (const auto &t : s->Letters) letters += t->word;
    std::sort(letters.begin(), letters.end());
    std::string unused;
    do {
        for (int n = std::max(3, grade.shortest); n <= grade.longest && unused.empty(); ++n) {
            const std::string w = letters.substr(0, static_cast<size_t>(n));
            if (RealWords::contains(w) && !s->isWordBgWord(w, n)) unused = w;
        }
    } while (unused.empty() && std::next_permutation(letters.begin(), letters.end()));
    if (unused.empty()) GTEST_SKIP() << "today's plate spells no unused real word";
    g.run("trace " + unused + "\nframes 2");
    EXPECT_TRUE(nodetexts::hasText(s->WordBgP.lock(), "Real word, not in this puzzle")) << unused;
    EXPECT_EQ(s->Score, 0);
}

TEST(RealWord, CountsAsAWrongWordForTheButterfly) {
    // Level 24 (A, I, R, F) as the open level carries the butterfly; RIA is
    // real but unused, RFA is not a word: both move it one step on.
    for (const char *word : {"RIA", "RFA"}) {
        Game g;
        g.run("frames 1");
        Open_level = 24;
        g.startLevel(24);
        auto s = g.screen();
        auto row = s->butterflyWord.lock();
        ASSERT_TRUE(row);
        ASSERT_EQ(row->butterflyIndex, 0);
        g.run(std::string("trace ") + word + "\nwait 1.2");
        EXPECT_EQ(row->butterflyIndex, 1) << word;
    }
}

TEST(Typing, LettersTakeTheNextUnusedTileAndEnterJudges) {
    // Level 18: K, O, T, O asks TOO and TOOK.
    Game g;
    g.startLevel(18);
    auto s = g.screen();
    g.run("type too");
    ASSERT_EQ(s->getCurWord(), "TOO");
    ASSERT_EQ(s->curLetters.size(), 3u);
    EXPECT_NE(s->curLetters[1], s->curLetters[2]);  // both O tiles, each once
    EXPECT_TRUE(s->hasPendingWord());
    EXPECT_TRUE(s->line.lock()->isVisible());
    EXPECT_FALSE(s->findRow("TOO")->isShow);  // nothing is judged before Enter

    // A letter not on the plate (or a third O) shakes the bubble and adds nothing.
    g.run("type Z");
    EXPECT_EQ(s->getCurWord(), "TOO");
    EXPECT_TRUE(bubble(s)->getActionByTag(MainScene::kShakeActionTag));
    g.run("wait 0.5\ntype o");
    EXPECT_EQ(s->getCurWord(), "TOO");

    // Backspace takes back the last letter; Enter judges the word as a lift.
    g.run("type K\nkey BackSpace");
    EXPECT_EQ(s->getCurWord(), "TOO");
    g.run("key Return\nwait 0.5");
    EXPECT_TRUE(s->findRow("TOO")->isShow);
    EXPECT_TRUE(s->curLetters.empty());
    EXPECT_FALSE(s->hasPendingWord());
    EXPECT_EQ(s->comboNum, 1);
}

TEST(Typing, BackspaceIsTheBackKeyWithNoWordAndSpaceShuffles) {
    Game g;
    g.startLevel(18);
    auto s = g.screen();
    // The last letter taken back leaves no word: the next Backspace is the back key.
    g.run("type t\nkey BackSpace");
    EXPECT_TRUE(s->curLetters.empty());
    EXPECT_FALSE(s->getChildByName("SettingDialog"));
    g.run("key BackSpace\nwait 0.5");
    ASSERT_TRUE(s->getChildByName("SettingDialog"));
    // Letters typed over a dialog do not reach the plate.
    g.run("type t");
    EXPECT_TRUE(s->curLetters.empty());
    g.run("key Escape\nwait 0.5");
    EXPECT_FALSE(s->getChildByName("SettingDialog"));

    g.effects();
    g.run("key space");
    EXPECT_TRUE(contains(g.effects(), Sound_change));
    EXPECT_GT(s->Letters[0]->getNumberOfRunningActions(), 0u);
    g.run("wait 1");
}

TEST(Tapping, TilesTappedOneByOneWaitForATapOnTheBubble) {
    Game g;
    g.startLevel(18);
    auto s = g.screen();
    auto tile = [&](const std::string &letter, int nth) {
        for (const auto &t : s->Letters)
            if (t->word == letter && nth-- == 0) return std::static_pointer_cast<engine::Node>(t);
        return engine::NodePtr();
    };
    g.run(tapOn(tile("T", 0)) + "\n" + tapOn(tile("O", 0)) + "\n" + tapOn(tile("K", 0)));
    EXPECT_EQ(s->getCurWord(), "TOK");
    // Tapping the last tile again takes it back; a tap beside the tiles changes nothing.
    const auto middle = s->Letterbg.lock()->convertToWorldSpace({360, 310});
    const std::string beside = std::to_string(middle.x) + " " + std::to_string(middle.y);
    g.run(tapOn(tile("K", 0)) + "\ndown " + beside + "\nup " + beside);
    EXPECT_EQ(s->getCurWord(), "TO");
    g.run(tapOn(tile("O", 1)) + "\nwait 0.3");
    EXPECT_FALSE(s->findRow("TOO")->isShow);
    g.run(tapOn(bubble(s)) + "\nwait 0.5");
    EXPECT_TRUE(s->findRow("TOO")->isShow);
    EXPECT_TRUE(s->curLetters.empty());

    // A press that moves is a drag, judged when lifted (KOOT is wrong).
    ASSERT_EQ(s->comboNum, 1);
    g.run("down " + at(tile("K", 0)) + "\nmove " + at(tile("O", 0)) + "\nmove " + at(tile("O", 1)) +
          "\nmove " + at(tile("T", 0)) + "\nup " + at(tile("T", 0)) + "\nwait 0.5");
    EXPECT_EQ(s->comboNum, 0);
    EXPECT_FALSE(s->hasPendingWord());
    // One tile and a move away: no judging, nothing waits.
    g.run("down " + at(tile("K", 0)) + "\nmove 0 0\nup 0 0");
    EXPECT_FALSE(s->hasPendingWord());
    EXPECT_TRUE(s->curLetters.empty());
}

TEST(OutcomeMarks, EachOutcomeShowsItsMarkInTheBubble) {
    // Level 24 as the open level: IF, AIR, FAR, FAIR, and the bonus word FIR.
    Game g;
    g.run("frames 1");
    Open_level = 24;
    g.startLevel(24);
    auto s = g.screen();
    struct Case {
        const char *script;
        engine::TexturePtr mark, colour;
    };
    const Case cases[] = {
        {"trace AIR", s->markTick, s->tishiGreen},
        {"trace AIR", s->markRepeat, s->tishiYellow},
        {"trace FIR", s->markStar, s->tishiBlue},
        {"trace FIR", s->markRepeat, s->tishiYellow},
        {"trace RIA", s->markCross, s->tishiRed},
        // IF is the first row left: two hints complete it.
        {"tap GameLevel.Scene.bg.btnpanel.tishi\nwait 0.3\ntap GameLevel.Scene.bg.btnpanel.tishi",
         s->markHint, s->tishiBrown},
    };
    for (const auto &c : cases) {
        g.run(std::string(c.script) + "\nframes 1");
        auto b = bubble(s);
        ASSERT_TRUE(b->getMark()) << c.script;
        EXPECT_EQ(b->getMark()->getTexture(), c.mark) << c.script;
        EXPECT_EQ(b->getTexture(), c.colour) << c.script;
        g.run("wait 2.5");
    }
    EXPECT_TRUE(s->findRow("IF")->isShow);
    // A new word hides the last mark.
    g.run("trace FA hold");
    EXPECT_FALSE(bubble(s)->getMark());
    g.run("up 0 0");
}

TEST(ColourBlind, TheSettingsSwitchChangesThePaletteAtOnceAndIsKept) {
    Game g;
    g.startLevel(6);
    auto s = g.screen();
    auto &cache = engine::TextureCache::getInstance();
    EXPECT_EQ(s->tishiRed, cache.addImage("main/TISHI_RED.png"));
    g.run("back\nwait 0.5\ntap GameLevel.SettingDialog.Layer.bg.bg.colourbtn\nwait 0.3");
    EXPECT_EQ(g.one("store")[OutcomePalette::kKey]["value"], true);
    EXPECT_EQ(s->tishiRed, cache.addImage("main/TISHI_RED_CB.png"));
    EXPECT_EQ(s->line.lock()->fire_green, cache.addImage("main/fire_green_cb.png"));
    g.run("back\nwait 0.5\ntrace OGA\nframes 1");
    EXPECT_EQ(bubble(s)->getTexture(), cache.addImage("main/TISHI_RED_CB.png"));
    EXPECT_EQ(bubble(s)->getMark()->getTexture(), s->markCross);

    g.run("restart\nframes 2");
    g.startLevel(6);
    EXPECT_EQ(g.screen()->tishiGreen, cache.addImage("main/TISHI_GREEN_CB.png"));
    g.run("back\nwait 0.5\ntap GameLevel.SettingDialog.Layer.bg.bg.colourbtn\nwait 0.3");
    EXPECT_EQ(g.one("store")[OutcomePalette::kKey]["value"], false);
    EXPECT_EQ(g.screen()->tishiGreen, cache.addImage("main/TISHI_GREEN.png"));
}

}  // namespace
