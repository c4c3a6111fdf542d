// The play screen's judging of a traced word, its score, combo and score
// bar, and the end of play.
#include "views/MainScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "data/RealWords.h"
#include "engine/action.h"
#include "engine/particles.h"
#include "engine/widgets.h"
#include "entity/LevelWord.h"
#include "entity/LineNode.h"
#include "entity/Tishi.h"
#include "entity/Word.h"
#include "util/AudioUtil.h"
#include "util/ToastSystem.h"
#include "util/Util.h"
#include "util/UtilLanguage.h"
#include "views/MainSceneParts.h"

namespace {

using main_scene::kScoreTimerKey;

// "A real word, but not in this puzzle".
constexpr int kTextRealWord = 216;

// Combo voices for combos 2 to 9; longer combos keep cycling through them.
const std::array<const char *, 8> kComboSounds{Sound_Good,      Sound_Nice,     Sound_Wonderful,
                                               Sound_fantastic, Sound_Good,     Sound_Nice,
                                               Sound_Wonderful, Sound_fantastic};

}  // namespace

// Points by word length, with the length held to 2 to 7 so the index stays in the table: 2 letters
// give 150, 5 give 300, and 7 or more give 750.
int MainScene::wordPoints(size_t letters) {
    static const int kPoints[] = {150, 200, 250, 300, 550, 750};
    const size_t i = std::clamp<size_t>(letters, 2, 7) - 2;
    return kPoints[i];
}

// One star for each 30 % of the goal, at most three. With a goal of 1000, a score of 599 gives a
// ratio just under 2 and so one star, 600 gives two, and 950 gives 3.17, cut to three. A goal of
// zero or less gives no stars and avoids the division.
int MainScene::starsFor(long long score, long long goal) {
    if (goal <= 0) return 0;
    const double ratio = static_cast<double>(score) / static_cast<double>(goal) / 0.3;
    // A hair of tolerance so that exactly 30 %, 60 % or 90 % counts.
    return static_cast<int>(std::min(3.0, std::floor(ratio + 1e-9)));
}

bool MainScene::isWordBgWord(const std::string &word, int /*letters*/) {
    return findRow(word) != nullptr;
}

bool MainScene::isBoundsWord(const std::string &word, int /*letters*/) {
    return Bounds.count(word) > 0;
}

void MainScene::showMessage(int textId) {
    auto panel = WordBgP.lock();
    if (!panel) return;
    if (auto bubble = ToastSystem::creatChatDialog({Util::textOrEnglish(textId)}, 2, ToastPos))
        panel->addChild(bubble, 30);
}

// Marks a wrong word on bubble and line and breaks the combo: the next right word counts as combo
// 1, which showCombo does not display.
void MainScene::redWord() {
    comboNum = 0;
    AudioUtil::playEffect(Sound_wordwrong);
    if (auto bubble = tishiWord.lock()) bubble->setWordEnd(tishiRed, tishiBrown, markCross);
    if (auto l = line.lock()) l->fireChange(l->fire_red);
}

void MainScene::showRealWord(const std::string &word) {
    if (RealWords::contains(word)) showMessage(kTextRealWord);
}

void MainScene::showHintMark(const std::shared_ptr<LevelWord> &row) {
    auto bubble = tishiWord.lock();
    // A word under way keeps the bubble.
    if (!bubble || !row || !curLetters.empty()) return;
    // The row's letters, each on a tile of its own, spell the word there.
    std::vector<std::shared_ptr<Word>> tiles;
    // A tile already taken is skipped, so a double letter needs two tiles: for "TOO" the second O
    // passes over the first O's tile and takes another.
    for (char ch : row->Word) {
        for (const auto &t : Letters) {
            if (t->word != std::string(1, ch) ||
                std::find(tiles.begin(), tiles.end(), t) != tiles.end())
                continue;
            tiles.push_back(t);
            break;
        }
    }
    // A letter without a free tile leaves the list short; the bubble then stays as it was instead
    // of showing part of the word.
    if (tiles.size() != row->Word.size()) return;
    bubble->setWord(tiles);
    bubble->setWordEnd(nullptr, tishiBrown, markHint);
}

void MainScene::showRepetitionWorld(int textId) {
    showMessage(textId);
    if (auto bubble = tishiWord.lock()) bubble->setWordEnd(tishiYellow, tishiBrown, markRepeat);
    if (auto l = line.lock()) l->fireChange(l->fire_yellow);
    comboNum = 0;
}

// Opens a found row and pays for it. With feedback the traced bubble and line turn green; without
// it the row's word is put into the bubble with the hint mark, provided no word is under way.
void MainScene::showRightWord(const std::shared_ptr<LevelWord> &row, int letters, bool feedback) {
    AudioUtil::playEffect(Sound_wordright);
    if (feedback) {
        if (auto bubble = tishiWord.lock()) bubble->setWordEnd(tishiGreen, tishiBrown, markTick);
        if (auto l = line.lock()) l->fireChange(l->fire_green);
    } else {
        showHintMark(row);
    }
    const auto [coins, hadButterfly] = row->setShow();
    if (coins > 0) {
        GameData::addCoin(coins, true);
        if (auto parent = row->getParent())
            addCoinAction(parent->convertToWorldSpace(row->getPosition()));
    }
    // The combo is raised before scoring, because the bonus uses the new count. A four-letter word
    // that starts a combo earns 250 + 20 = 270, and a second one right after it 250 + 40 = 290.
    showCombo();
    addScore(wordPoints(static_cast<size_t>(letters)) + 20LL * comboNum);
    loadbarAction();
    // A row that held the butterfly ends its tracking. Any other row makes the butterfly take a
    // step of -1 in the word where it sits.
    if (hadButterfly)
        butterflyWord.reset();
    else
        moveButterfly(row, -1);
}

void MainScene::moveButterfly(const std::shared_ptr<LevelWord> &row, int step) {
    auto bw = butterflyWord.lock();
    if (!bw || bw == row) return;
    bw->moveButterfly(step);
    // The move can take the butterfly off the word; the reference is then dropped so later calls
    // return early.
    if (!bw->hasButterfly()) butterflyWord.reset();
}

void MainScene::showCombo() {
    ++comboNum;
    if (comboNum < 2) return;
    // Combo 2 takes index 0 and combo 9 index 7; combo 10 wraps round to index 0.
    AudioUtil::playEffect(kComboSounds[static_cast<size_t>((comboNum - 2) % 8)]);
    if (auto combo = Combo.lock()) {
        Util::setNodeText(ComboNum.lock().get(), std::to_string(comboNum));
        // An earlier pop may still be fading or moving, so it is stopped and its visibility,
        // opacity, scale and height are set afresh before the new one runs.
        combo->stopAllActions();
        combo->setVisible(true);
        combo->setOpacity(255);
        combo->setScale(2);
        combo->setPositionY(70);
        combo->runAction(engine::Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1)),
            engine::Spawn::create(
                engine::FadeOut::create(1), engine::MoveTo::create(1, {320, 120}),
                engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.9f, 1.2f),
                                         engine::ScaleTo::create(0.2f, 1.1f, 0.9f),
                                         engine::ScaleTo::create(0.2f, 1)))));
    }
    GameData::setCombo(comboNum, true);
}

// Fills the bar in steps of 10 every 0.1 seconds up to the score's share of the goal, capped at
// 100. From 0 to a target of 35 it shows 10, 20 and 30; the next step would reach 40, so it sets
// 35 and ends the timer.
void MainScene::loadbarAction() {
    auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(ScoreLoadBar.lock());
    if (!bar || GoalScore <= 0) return;
    const float target = static_cast<float>(
        std::min(100.0, static_cast<double>(Score) / static_cast<double>(GoalScore) * 100.0));
    // The timer belongs to the bar itself, so its callback takes a raw pointer; a shared one would
    // make the bar hold itself.
    engine::ui::LoadingBar *raw = bar.get();
    bar->schedule(
        raw->bind([raw, target](float) {
            float p = raw->getPercent() + 10;
            if (p >= target) {
                raw->setPercent(target);
                raw->unschedule(kScoreTimerKey);
                return;
            }
            raw->setPercent(p);
        }),
        0.1f, kScoreTimerKey);
}

// Ends play once no row is left closed. A word for which findRow gives no row does not hold up the
// end.
void MainScene::checkGameEnd() {
    for (const auto &w : Words) {
        auto row = findRow(w);
        if (row && !row->isShow) return;
    }
    gameFinish(1);
}

void MainScene::gameFinish(double /*delay*/) {
    // Cleared first: new touches, typing and keys all check this flag and are refused from here
    // on.
    GameIng = false;
    // Letters typed or tapped when a hint ended the puzzle go back unjudged.
    dropPendingWord();
    auto plate = Letterbg.lock();
    for (const auto &tile : Letters) {
        engine::NodeWeak plateWeak = plate;
        tile->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f),
            engine::CallFuncN::create([plateWeak](engine::Node *t) {
                auto p = plateWeak.lock();
                if (!p) return;
                if (auto burst =
                        engine::ParticleSystem::create("main/xingxinggougou_yellow.plist")) {
                    // The burst is placed on the plate, not on the tile, which shrinks to nothing
                    // while the burst still shows.
                    burst->setPosition(t->getPosition());
                    p->addChild(burst, 2);
                    burst->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                                              engine::RemoveSelf::create()));
                }
            }),
            engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.5f, 0)));
    }
}

// A level below Open_level counts as passed whatever the score; otherwise two stars are needed,
// that is 60 % of the goal.
bool MainScene::isPassLevel() {
    if (cur_level < Open_level) return true;
    return starsFor(Score, GoalScore) >= 2;
}
