/*
 * Plays one date's graded puzzles, with the rows built up in the grid as words are found.
 * initLevel loads the grade for Daily_level, sets the goal and hands letters and words to the base
 * class. A finished line goes through checEndkWord, which turns it down or passes a row to
 * showRightWord; a hint that completes its word arrives there too. That method adds the points and
 * lets checkGameEnd decide whether gameFinish stores the win. Score, GoalScore and GameIng are
 * shared by all these steps, and nextLevel moves Daily_level on or leaves the screen.
 */
#include "views/GameDaily.h"

#include <algorithm>
#include <exception>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "data/bs_word_daily.h"
#include "engine/log.h"
#include "entity/LevelWord.h"
#include "entity/Tishi.h"
#include "packages/mvc/AppBase.h"
#include "util/AudioUtil.h"
#include "util/DefaultUtil.h"
#include "util/RankUtil.h"
#include "util/ToastSystem.h"
#include "util/Util.h"
#include "util/UtilLanguage.h"
#include "util/core.h"
#include "util/rand_rer.h"
#include "views/PlayDialogs.h"

namespace {
constexpr float kGridY = 242;
const engine::Vec2 kPromptPos{364, 250};
}  // namespace

GameDaily::GameDaily(AppBase *app, std::string name) : MainScene(app, std::move(name)) {}

void GameDaily::onCreate() {
    // shared_from_this needs an owning shared_ptr, so this cannot move into the constructor. It
    // runs before the base onCreate so that self_ is already set for whatever that call starts.
    self_ = std::static_pointer_cast<GameDaily>(shared_from_this());
    MainScene::onCreate();
}

void GameDaily::onCleanup() {
    MainScene::onCleanup();
    // A newer daily screen may have stored itself in self_ before this one is cleaned up. The
    // pointer is cleared only when it still names this object or nothing alive, so the newer
    // screen keeps its entry.
    if (self_.lock().get() == this || self_.expired()) self_.reset();
}

void GameDaily::onEnterTransitionFinish() {
    if (!DefaultUtil::getBool("GameDailyFist", true)) return;
    DefaultUtil::putBool("GameDailyFist", false);
    PlayDialogs::helpShowPage(openDialog("HelpDialog"), 2, 7);
}

// The layout is shared with level mode, so the nodes only that mode uses are taken out: the three
// stars, the level number and the bounds button. GameLevel::initMode does the reverse.
void GameDaily::initMode() {
    if (auto panel = WordBgP.lock())
        for (const char *s : {"stars1", "stars2", "stars3"}) panel->removeChildByName(s);
    if (auto menu = MenuLayer.lock()) {
        menu->removeChildByName("levelnum");
        menu->removeChildByName("level");
    }
    if (auto bg = Bg.lock()) bg->removeChildByName("bounds");
    if (auto grid = WordBg.lock()) grid->setPositionY(kGridY);
}

void GameDaily::initLevel() {
    initBianData();
    const auto &grade = bs_word_daily::grade(Daily_level);
    if (auto panel = WordBgP.lock())
        Util::setNodeText(get_child(panel, "wordtishi").get(),
                          Util::textFormat(190, {grade.shortest, grade.longest}));
    // The goal has to be set before showProgress, which prints it beside the score.
    GoalScore = grade.goal;
    if (auto menu = MenuLayer.lock())
        Util::setNodeText(get_child(menu, "levelbg.Text").get(),
                          std::to_string(std::clamp(Daily_level, 1, MaxDailyLevel)) + "/" +
                              std::to_string(MaxDailyLevel));
    showProgress();
    const auto puzzle = bs_word_daily::getLevelWord();
    MainScene::initLevel(puzzle.letters, puzzle.words);
}

void GameDaily::initWords(const std::vector<std::string> &words) {
    Words = words;
    WordsSet = std::set<std::string>(words.begin(), words.end());
}

void GameDaily::initWord() {
    auto panel = WordBgP.lock();
    if (panel && !panel->getChildByName(kPromptName)) {
        // The prompt is only decoration: if its view cannot be created, the failure is logged and
        // the puzzle starts without it.
        try {
            auto prompt = app_->createView("Tishi");
            prompt->setName(kPromptName);
            PlayDialogs::tishiInit(prompt, Daily_level);
            prompt->setPosition(kPromptPos);
            panel->addChild(prompt, 5);
        } catch (const std::exception &e) {
            engine::logWarn(std::string("GameDaily: no grade prompt: ") + e.what());
        }
    }
    resetWordPosition();
}

std::shared_ptr<LevelWord> GameDaily::createWord(const std::string &word, bool shown) {
    if (auto panel = WordBgP.lock()) panel->removeChildByName(kPromptName);
    auto row = LevelWord::create(word, false, false);
    if (shown) row->setShow();
    if (auto grid = WordBg.lock()) grid->addChild(row);
    return row;
}

bool GameDaily::isWordBgWord(const std::string &word, int /*letters*/) {
    return WordsSet.contains(word);
}

// The checks run from cheap to specific. A length outside the grade's range gets a bubble naming
// the range, a word outside the puzzle is marked wrong, and a word already revealed is reported as
// a repeat. None of these touches the score.
void GameDaily::checEndkWord(int letters) {
    const auto &grade = bs_word_daily::grade(Daily_level);
    if (letters < grade.shortest || letters > grade.longest) {
        redWord();
        auto panel = WordBgP.lock();
        if (!panel) return;
        if (auto bubble = ToastSystem::creatChatDialog(
                {Util::textFormat(190, {grade.shortest, grade.longest})}, 2, ToastPos))
            panel->addChild(bubble, 30);
        return;
    }
    const std::string w = getCurWord();
    if (!isWordBgWord(w, letters)) {
        redWord();
        showRealWord(w);
        return;
    }
    // A missing row means the word has not been touched yet. A row that exists but is not shown
    // was begun by a hint, and it is completed in place instead of being added twice.
    auto row = findRow(w);
    if (row && row->isShow) {
        showRepetitionWorld(209);
        return;
    }
    // The find reveals the new row, so it is added hidden.
    if (!row) row = createWord(w, false);
    showRightWord(row, letters, true);
    resetWordPosition();
}

// Shared end of a typed find and of a word completed by hints; feedback is false for the latter,
// which gets the hint mark but the same points. checkGameEnd must come before showProgress,
// because it may lower Score to the goal and the label should show the lowered value.
void GameDaily::showRightWord(const std::shared_ptr<LevelWord> &row, int letters, bool feedback) {
    AudioUtil::playEffect(Sound_wordright);
    // Only the bubble turns green: the line keeps its colour in daily mode.
    if (!feedback)
        showHintMark(row);
    else if (auto bubble = tishiWord.lock())
        bubble->setWordEnd(tishiGreen, tishiBrown, markTick);
    row->setShow();
    showCombo();
    Score += bs_word_daily::wordPoints(letters);
    checkGameEnd();
    loadbarAction();
    showProgress();
}

void GameDaily::wordSort(std::vector<std::shared_ptr<LevelWord>> &rows) {
    // Shortest first; words of one length keep the order they were found in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a->Len < b->Len; });
}

// Points beyond the goal are cut off before the win is stored. With a goal of 100 and a score of
// 96, a word worth 8 gives 104, which becomes 100; the label reads 100/100 and the result dialog
// receives 100 * 10 = 1000.
void GameDaily::checkGameEnd() {
    if (!GameIng || Score < GoalScore) return;
    Score = GoalScore;
    gameFinish(1);
}

void GameDaily::tishibtn(engine::Node * /*button*/) {
    if (!GameIng) return;
    std::string word;
    std::shared_ptr<LevelWord> row;
    // Finds the first word in puzzle order that is not revealed. Repeated hints therefore keep
    // working on one word until it is complete, and row stays null when the word has no row yet.
    for (const auto &w : Words) {
        auto r = findRow(w);
        if (r && r->isShow) continue;
        word = w;
        row = r;
        break;
    }
    if (word.empty()) return;
    // tishiPrice is held as a negative amount, so it can be passed to addCoin as it is and is
    // negated for comparing and display. At -60 the player needs 60 coins; after the hint it is
    // -90 and the button shows 90.
    if (GameData::get(ID_CoinNum) < -tishiPrice) {
        goShop();
        return;
    }
    std::optional<bool> done;
    if (!row) {
        row = createWord(word, false);
        done = row->tishiLetter(0);
        resetWordPosition();
    } else {
        done = row->tishiLetter(0);
    }
    GameData::addCoin(tishiPrice, true);
    tishiPrice -= 30;
    if (auto panel = BtnPanel.lock())
        Util::setNodeText(get_child(panel, "tishi.num").get(), std::to_string(-tishiPrice));
    updateCoinNum();
    // The hint may have filled in the last letter. The word then counts as found, with its points
    // and the check for the end of the grade.
    if (done == std::optional<bool>(true)) showRightWord(row, row->Len, false);
}

void GameDaily::gameFinish(double delay) {
    // A grade ends once: its crown and progress are not stored twice.
    if (!GameIng) {
        engine::logInfo("GameDaily: grade " + std::to_string(Daily_level) + " has already ended");
        return;
    }
    MainScene::gameFinish(delay);
    const int grade = std::clamp(Daily_level, 1, MaxDailyLevel);
    {
        // The crown and the date's progress are kept together or not at all.
        DefaultUtil::Batch win;
        GameData::addData(ID_Crown, 1, true);
        // A grade played again never lowers what the date already holds.
        const int held = LevelData::getDailyLevelData(Daily_data)[static_cast<size_t>(
            std::clamp(Daily_day, 1, LevelData::DaysPerMonthRecord) - 1)];
        // If the date already holds 3 and grade 1 is won again, max(3, 1) stores 3.
        LevelData::saveDailyLevelData(Daily_data, Daily_day, std::max(held, grade));
    }
    RankUtil::commitRank(RankUtil::Rank_Crown, GameData::get(ID_Crown));
    if (grade >= MaxDailyLevel)
        PlayDialogs::slotShow(openDialog("SlotDialog"), rand_rer::range(10, 150));
    PlayDialogs::dailyEndInitData(openDialog("GameDailyEnd"), Score * 10, delay, true);
    stopAllActions();
    unscheduleAllCallbacks();
}

bool GameDaily::nextLevel() {
    if (Daily_level >= MaxDailyLevel) {
        // The calendar, when it is there; else the main menu.
        const bool calendar = AppBase::registry("app.views").find("DailyScene") != nullptr;
        if (!calendar) engine::logWarn("GameDaily: no \"DailyScene\" yet; going to the main menu");
        app_->replaceScene(calendar ? "DailyScene" : "MenuScene");
        return true;
    }
    // Daily_level must be raised before the restart, since initLevel picks the puzzle, goal and
    // labels from it.
    ++Daily_level;
    playCurLevelGame();
    return true;
}

void GameDaily::showProgress() {
    if (auto panel = WordBgP.lock())
        Util::setNodeText(get_child(panel, "Text").get(),
                          std::to_string(Score) + "/" + std::to_string(GoalScore));
}
