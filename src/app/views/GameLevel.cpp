/*
 * Runs one numbered level from its puzzle to its stored result. initLevel resets the stars and
 * loads the words, and for the newest open level also the bounds words. checEndkWord sorts each
 * line into grid word, bounds word or miss, while addScore lights the stars as points arrive.
 * gameFinish turns the final score into stars, best score and award, may open the next level, and
 * passes the result to the dialog. cur_level equal to Open_level marks a first-time play, and help
 * pages, bounds words and unlocking all depend on it.
 */
#include "views/GameLevel.h"

#include <algorithm>
#include <cmath>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "data/bs_level_word.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "entity/LevelWord.h"
#include "entity/LineNode.h"
#include "entity/Tishi.h"
#include "util/AudioUtil.h"
#include "util/DefaultUtil.h"
#include "util/Util.h"
#include "util/core.h"
#include "util/rand_rer.h"
#include "views/PlayDialogs.h"

namespace {
constexpr const char *kStarGrey = "LevelScene/stars_level_grey.png";
constexpr const char *kStarYellow = "LevelScene/stars_level_yellow.png";

// The star may be either an image widget or a plain sprite, and each takes its picture through a
// different call. A null or other node matches neither cast and is left alone.
void setStarImage(const engine::NodePtr &star, const char *image) {
    if (auto iv = std::dynamic_pointer_cast<engine::ui::ImageView>(star))
        iv->loadTexture(image);
    else if (auto s = std::dynamic_pointer_cast<engine::Sprite>(star))
        s->setTexture(std::string(image));
}
}  // namespace

GameLevel::GameLevel(AppBase *app, std::string name) : MainScene(app, std::move(name)) {}

// Returns 0 for a level without a page of its own, which showHelpDialog takes as nothing to open.
int GameLevel::helpPageFor(int level) {
    switch (level) {
        case 3:
            return 2;
        case 4:
            return 4;
        case 11:
            return 5;
        default:
            return 0;
    }
}

// A rise from 300 to 500 on level 10 gives 200 / 20 * 1.05 = 10.5, paid as 11. A score at or below
// the old best makes the product zero or negative, and the lower bound turns that into 1. The
// tolerance keeps 11.0000000001 from being paid as 12.
long long GameLevel::awardFor(long long score, long long oldBest, int level) {
    const double raw =
        static_cast<double>(score - oldBest) / 20.0 * (1.0 + 0.005 * static_cast<double>(level));
    // Rounding up, with a hair of tolerance for sums that should be whole.
    const long long up = static_cast<long long>(std::ceil(raw - 1e-9));
    return std::max(1LL, up);
}

void GameLevel::onCreate() {
    self_ = std::static_pointer_cast<GameLevel>(shared_from_this());
    MainScene::onCreate();
}

void GameLevel::onCleanup() {
    MainScene::onCleanup();
    if (self_.lock().get() == this || self_.expired()) self_.reset();
}

void GameLevel::openHelp(int page) { PlayDialogs::helpShowPage(openDialog("HelpDialog"), 2, page); }

void GameLevel::onEnterTransitionFinish() {
    // The very first visit shows page 1 and stops there, so two help dialogs never open on top of
    // each other.
    if (DefaultUtil::getBool("GameLevelFist", true)) {
        DefaultUtil::putBool("GameLevelFist", false);
        openHelp(1);
        return;
    }
    showHelpDialog();
}

void GameLevel::showHelpDialog() {
    if (cur_level != Open_level) return;
    if (int page = helpPageFor(cur_level)) openHelp(page);
}

void GameLevel::initMode() {
    if (auto panel = WordBgP.lock()) {
        panel->removeChildByName("Text");
        panel->removeChildByName("wordtishi");
    }
    if (auto menu = MenuLayer.lock()) menu->removeChildByName("levelbg");
}

void GameLevel::initLevel() {
    initBianData();
    if (auto panel = WordBgP.lock())
        for (const char *s : {"stars1", "stars2", "stars3"})
            setStarImage(panel->getChildByName(s), kStarGrey);
    LevelData::getBoundsData();
    if (auto menu = MenuLayer.lock())
        Util::setNodeText(get_child(menu, "levelnum").get(), std::to_string(cur_level));
    const auto puzzle = BsLevelWorld::getLevelWord(cur_level);
    // Bounds words are taken in only on the newest open level; replays skip this step. Those
    // already in BoundsWords are copied to curFindBounds, so finding one again after a restart
    // counts as a repeat.
    if (cur_level == Open_level) {
        for (const auto &b : puzzle.bounds)
            if (!b.empty()) Bounds.insert(b);
        for (const auto &w : BoundsWords)
            if (Bounds.count(w)) curFindBounds.insert(w);
    }
    MainScene::initLevel(puzzle.letters, puzzle.words);
    initBoundsBtn();
    addGuide();
}

// A grid word takes precedence over a bounds word. A new bounds word enters curFindBounds at once,
// so drawing it again gives message 210 and no second reward. The butterfly is moved by -1 for a
// new bounds word and by 1 for a miss; repeats do not ask for a move here.
void GameLevel::checEndkWord(int letters) {
    const std::string w = getCurWord();
    if (isWordBgWord(w, letters)) {
        auto row = findRow(w);
        if (row->isShow)
            showRepetitionWorld(209);
        else
            showRightWord(row, letters, true);
        checkGameEnd();
        return;
    }
    if (isBoundsWord(w, letters)) {
        if (!curFindBounds.count(w)) {
            curFindBounds.insert(w);
            showMessage(208);
            if (auto bubble = tishiWord.lock()) bubble->setWordEnd(tishiBlue, tishiBrown, markStar);
            if (auto l = line.lock()) l->fireChange(l->fire_blue);
            addParticle();
            moveButterfly(nullptr, -1);
            addBoundWord(w);
            AudioUtil::playEffect(Sound_extraword);
        } else {
            showRepetitionWorld(210);
        }
        return;
    }
    redWord();
    showRealWord(w);
    moveButterfly(nullptr, 1);
}

// Stars are only ever switched to yellow here; initLevel is what turns them grey again.
void GameLevel::addScore(long long points) {
    Score += points;
    const int stars = starsFor(Score, GoalScore);
    if (auto panel = WordBgP.lock())
        for (int i = 1; i <= stars; ++i)
            setStarImage(panel->getChildByName("stars" + std::to_string(i)), kStarYellow);
}

void GameLevel::gameFinish(double delay) {
    // A level ends once: a second finish (the settings' finish-now pressed
    // while the result is on its way) would store it again and open a
    // second level.
    if (!GameIng) {
        engine::logInfo("GameLevel: level " + std::to_string(cur_level) + " has already ended");
        return;
    }
    MainScene::gameFinish(delay);
    const int stars = starsFor(Score, GoalScore);
    // Remembered now because Open_level is raised further down, after which the comparison would
    // give a different answer.
    const bool openLevel = cur_level == Open_level;
    if (stars == 3 && openLevel && cur_level % 5 == 0) {
        PlayDialogs::slotShow(openDialog("SlotDialog"), rand_rer::range(10, 150));
    }
    long long best = 0;
    long long award = 0;
    ResultDialog::LevelStart start;
    {
        // The level's end is kept whole or not at all: its stars with the
        // chapter and star totals, its score, the open level and the award.
        DefaultUtil::Batch levelEnd;
        LevelData::saveLevelsStars(cur_level, stars);
        // The old best must be read before the new score is saved, as the award is paid on the
        // rise between them. With an old best of 300, a score of 250 leaves the best at 300 and
        // pays 1.
        best = LevelData::getLevelScore(cur_level);
        award = awardFor(Score, best, cur_level);
        if (Score > best) {
            LevelData::saveLevelScore(cur_level,
                                      static_cast<int>(std::min<long long>(Score, INT32_MAX)));
            best = Score;
        }
        // Only three stars on the newest level open the next one. Open_Chapter is derived from the
        // raised Open_level, and both are set before saveOpenLevel.
        if (stars == 3 && openLevel) {
            EnergySystem::addEnergy(1);
            EnergySystem::saveData();
            ++Open_level;
            Open_Chapter = LevelData::openChapterOf(Open_level);
            LevelData::saveOpenLevel();
        }
        LevelData::updateLastPlay(cur_level, stars);
        // Taken before addGameExp, so the dialog receives the player's standing from before this
        // award.
        start = ResultDialog::levelNow();
        GameData::addGameExp(award);
    }
    lastEnd_ = {Score, stars, best, award, delay};
    PlayDialogs::gameEndInitData(openDialog("GameEnd"), Score, stars, best, award, delay, start);
    stopAllActions();
    unscheduleAllCallbacks();
}

bool GameLevel::nextLevel() {
    const bool moved = MainScene::nextLevel();
    // The help check reads cur_level, so it has to wait until the base class has moved on.
    if (moved) showHelpDialog();
    return moved;
}
