// The word card over the play screen: a tap on a found row opens it in the
// player's language, it closes by a tap beside it or the back key, and it
// never touches the trace, the combo or the score.
#include "play_fixture.h"

#include "dialog/WordCard.h"
#include "util/AudioUtil.h"
#include "util/UtilLanguage.h"

using namespace playtest;

namespace {

constexpr const char *kRow = "GameLevel.Scene.bg.wordbg.Node.";

std::string text(Game &g, const std::string &path) {
    return g.one("dump GameLevel.WordCard.Layer.layer.bg." + path).value("text", "");
}

bool cardOpen(const std::shared_ptr<GameLevel> &s) { return s->getChildByName("WordCard") != nullptr; }

struct LangCase {
    int language;
    const char *pos;
    const char *gloss;  // "" when the card shows none
};

class WordCardLanguage : public ::testing::TestWithParam<LangCase> {};

TEST_P(WordCardLanguage, AFoundRowShowsItsCardInThePlayersScript) {
    const auto &c = GetParam();
    Game g;
    Util::CurrentLanguageType = c.language;
    g.startLevel(11);  // AS, SAW, WAS
    g.run("trace AS\nwait 1.5");
    g.run(std::string("tap ") + kRow + "AS.S\nwait 0.5");
    ASSERT_TRUE(cardOpen(g.screen()));
    EXPECT_EQ(text(g, "word"), "AS");
    EXPECT_EQ(text(g, "pos"), c.pos);
    EXPECT_EQ(text(g, "inset.definition"), "in the way that; while; because");
    EXPECT_EQ(text(g, "inset.example"), "\xE2\x80\x9C" "do as I say" "\xE2\x80\x9D");
    auto gloss = g.one("dump GameLevel.WordCard.Layer.layer.bg.gloss");
    EXPECT_EQ(gloss.value("text", ""), c.gloss);
    EXPECT_EQ(gloss.value("visible", true), *c.gloss != '\0');
    Util::CurrentLanguageType = Util::Language_EN;
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WordCardLanguage,
    ::testing::Values(LangCase{Util::Language_EN, "conjunction", ""},
                      LangCase{Util::Language_CH, "conjunction \xC2\xB7 连词", "像；当…时"},
                      LangCase{Util::Language_TW, "conjunction \xC2\xB7 連詞", "像；當…時"}),
    [](const ::testing::TestParamInfo<LangCase> &i) {
        return std::string(i.param.language == Util::Language_EN   ? "English"
                           : i.param.language == Util::Language_CH ? "Simplified"
                                                                   : "Traditional");
    });

TEST(WordCard, OnlyAFoundRowOpensACardAndATapIsNeverAWrongWord) {
    Game g;
    g.startLevel(11);
    auto s = g.screen();
    // A row not found yet is no card, and no trace either.
    g.run(std::string("tap ") + kRow + "SAW.A\nwait 0.5");
    EXPECT_FALSE(cardOpen(s));
    g.run("trace AS\nwait 1.5\nsounds");
    const int combo = s->comboNum;
    const auto score = s->Score;
    g.run(std::string("tap ") + kRow + "AS.A\nwait 0.5");
    ASSERT_TRUE(cardOpen(s));
    EXPECT_EQ(s->comboNum, combo);
    EXPECT_EQ(s->Score, score);
    EXPECT_TRUE(s->getCurWord().empty());
    for (const auto &e : g.effects()) EXPECT_NE(e, Sound_wordwrong);
    g.run("back\nwait 0.5");
    EXPECT_FALSE(cardOpen(s));
    // A trace that ends over a found row is judged as a trace, no card.
    g.run("swipe GameLevel.Scene.bg.Letterbg.W " + std::string(kRow) + "AS.A\nwait 0.5");
    EXPECT_FALSE(cardOpen(s));
    EXPECT_TRUE(s->getCurWord().empty());
    // A slide that starts on the row and ends off it opens nothing more.
    g.run(std::string("swipe ") + kRow + "AS.A GameLevel.Scene.bg.btnpanel.reset\nwait 0.5");
    EXPECT_FALSE(cardOpen(s));
}

TEST(WordCard, ClosesByATapBesideItOrTheBackKeyAndPlayGoesOn) {
    Game g;
    g.startLevel(11);
    auto s = g.screen();
    g.run("trace AS\nwait 1.5");
    g.run(std::string("tap ") + kRow + "AS.A\nwait 0.5");
    ASSERT_TRUE(cardOpen(s));
    // A tap on the card itself keeps it.
    g.run("tap GameLevel.WordCard.Layer.layer.bg.inset\nwait 0.5");
    EXPECT_TRUE(cardOpen(s));
    g.run("down 360 60\nup 360 60\nwait 0.6");
    EXPECT_FALSE(cardOpen(s));
    g.run(std::string("tap ") + kRow + "AS.A\nwait 0.5");
    ASSERT_TRUE(cardOpen(s));
    // The back key closes the card, not the play screen's settings.
    g.run("back\nwait 0.6");
    EXPECT_FALSE(cardOpen(s));
    EXPECT_FALSE(s->getChildByName("SettingDialog"));
    g.run("trace SAW\nwait 1.5");
    EXPECT_TRUE(s->findRow("SAW")->isShow);
}

}  // namespace

namespace {

// The level-end dialog lists the level's words; a tap on one opens its card
// over the result, and the back key closes the card, not the result.
TEST(WordCard, TheLevelEndListsTheLevelsWordsAndATapOpensTheirCard) {
    Game g;
    g.startLevel(150);
    auto s = g.screen();
    g.run("gameend 3 410 410 21\nwait 3");
    const std::string words = "GameLevel.GameEnd.Layer.bg.bg.words";
    std::vector<std::string> names;
    const json list = g.one("dump " + words);
    for (const auto &chip : list["children"]) names.push_back(chip["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"CONE", "CORE", "CORK", "CORN", "NECK", "ONCE",
                                                "ROCK", "RECKON"}));
    g.run("tap " + words + ".RECKON\nwait 0.6");
    ASSERT_TRUE(cardOpen(s));
    EXPECT_EQ(text(g, "word"), "RECKON");
    EXPECT_EQ(text(g, "pos"), "verb");
    g.run("back\nwait 0.6");
    EXPECT_FALSE(cardOpen(s));
    EXPECT_TRUE(s->getChildByName("GameEnd"));
}

}  // namespace
