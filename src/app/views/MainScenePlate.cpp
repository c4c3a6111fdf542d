// The play screen's plate: the letter tiles, the trace line, the word
// bubble, the finger's trace over the tiles and the shuffle.
#include "views/MainScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "entity/LineNode.h"
#include "entity/Tishi.h"
#include "entity/Word.h"
#include "util/AudioUtil.h"
#include "util/rand_rer.h"

// Tile places for a puzzle of n letters. The count is held to 3 to 6, so two letters use the
// three-place layout and seven use the six-place one. The lists are static, so the returned
// reference stays valid.
const std::vector<engine::Vec2> &MainScene::slotsFor(int n) {
    static const std::vector<engine::Vec2> k3{{190, 250}, {360, 460}, {540, 250}};
    static const std::vector<engine::Vec2> k4{{160, 310}, {360, 460}, {560, 310}, {360, 190}};
    static const std::vector<engine::Vec2> k5{
        {160, 350}, {360, 470}, {570, 350}, {475, 200}, {255, 200}};
    static const std::vector<engine::Vec2> k6{{160, 330}, {265, 470}, {465, 470},
                                              {570, 330}, {465, 190}, {265, 190}};
    switch (std::clamp(n, 3, 6)) {
        case 3:
            return k3;
        case 4:
            return k4;
        case 5:
            return k5;
        default:
            return k6;
    }
}

// Builds the tiles and lets them pop in from nothing. It clears the list but not the plate's
// children; removeLetters is what takes old tiles off the plate. The bubble learns of the new
// tiles here only if it already exists.
void MainScene::createLetter(const std::vector<std::string> &letters) {
    Letters.clear();
    letterCount = static_cast<int>(letters.size());
    auto plate = Letterbg.lock();
    const auto &slots = slotsFor(letterCount);
    for (size_t i = 0; i < letters.size(); ++i) {
        auto tile = Word::create(letters[i]);
        tile->setTag(static_cast<int>(i) + 1);
        // A tile beyond the last place shares that place, which keeps the index within the list.
        tile->setPosition(slots[std::min(i, slots.size() - 1)]);
        tile->setScale(0);
        if (plate) plate->addChild(tile, 1);
        Letters.push_back(tile);
        tile->runAction(engine::Sequence::create(
            engine::EaseSineOut::create(engine::ScaleTo::create(0.2f, 1.2f)),
            engine::ScaleTo::create(0.08f, 1)));
    }
    if (auto bubble = tishiWord.lock()) bubble->initLetters(Letters);
}

void MainScene::initDrawNode() {
    auto plate = Letterbg.lock();
    if (!plate) return;
    auto l = LineNode::create();
    // The tag lets removeLetters tell the line from the tiles and leave it on the plate.
    plate->addChild(l, 11, LineNode::kTag);
    line = l;
}

void MainScene::addTishiWord() {
    auto panel = WordBgP.lock();
    if (!panel) return;
    auto bubble = Tishi::create();
    bubble->setAnchorPoint({0.5f, 0.5f});
    // shakeTishi moves the bubble back to this same point, so the two must be changed together.
    bubble->setPosition(349, -2);
    panel->addChild(bubble, 20);
    tishiWord = bubble;
}

void MainScene::addTouchLisition() {
    auto plate = Letterbg.lock();
    if (!plate || touchListener_) return;
    touchListener_ = engine::TouchListener::create();
    // A touch that onTouchBegan accepts goes no further to the listeners behind the plate.
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = bind([this](const engine::Touch &t) { return onTouchBegan(t); });
    touchListener_->onTouchMoved = bind([this](const engine::Touch &t) { onTouchMoved(t); });
    touchListener_->onTouchEnded = bind([this](const engine::Touch &t) { onTouchEnded(t); });
    touchListener_->onTouchCancelled =
        bind([this](const engine::Touch &t) { onTouchCancelled(t); });
    engine::Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
        touchListener_, plate.get());
    addKeyListener();
}

engine::Vec2 MainScene::toPlate(engine::Vec2 world) const {
    auto plate = Letterbg.lock();
    return plate ? plate->convertToNodeSpace(world) : world;
}

// Starts a trace or a tap. It notes what lay under the finger, since onTouchEnded decides from
// these flags whether a tap adds a letter, takes one back or lifts the word. Returning false when
// play is over means the touch is not followed.
bool MainScene::onTouchBegan(const engine::Touch &t) {
    if (!GameIng) return false;
    fingerDown_ = true;
    guideIdle = 0;
    stopGuide();
    touchStart_ = t.getLocation();
    touchMoved_ = false;
    pressedNewTile_ = pressedLastTile_ = false;
    // A press on the bubble of a pending word lifts it when released there.
    pressedTishi_ = pendingWord_ && pointOnTishi(t.getLocation());
    if (pressedTishi_) return true;
    // A line still fading from the last judging goes at once: the new trace
    // draws in white from its first point. A pending word keeps its line.
    if (auto l = line.lock(); l && !pendingWord_) {
        l->hideLine();
        l->fireChange(l->fire_white);
    }
    const engine::Vec2 p = toPlate(t.getLocation());
    // Read before checkWord, which may change the last letter. Comparing the count before and
    // after then tells whether this press chose a new tile.
    pressedLastTile_ = pendingWord_ && !curLetters.empty() && curLetters.back()->isTouch(p);
    const size_t before = curLetters.size();
    checkWord(p);
    pressedNewTile_ = curLetters.size() > before;
    return true;
}

void MainScene::onTouchMoved(const engine::Touch &t) {
    guideIdle = 0;
    // Once the finger has gone farther than kTapSlop the touch stays a drag, even if it comes back
    // to where it began.
    if ((t.getLocation() - touchStart_).length() > kTapSlop) touchMoved_ = true;
    if (pressedTishi_) return;
    const engine::Vec2 p = toPlate(t.getLocation());
    checkWord(p);
    // The line runs through the chosen tiles and on to the finger, so it needs at least one tile.
    if (auto l = line.lock(); l && !pointArray.empty()) l->drawCardinalSpline(pointArray, p);
}

void MainScene::onTouchEnded(const engine::Touch & /*t*/) {
    fingerDown_ = false;
    // A press and release without moving is a tap: a new tile waits in the
    // pending word, the last one goes back, the bubble lifts the word, and
    // a tap elsewhere leaves a pending word alone. Anything else is a drag.
    if (!touchMoved_) {
        if (pressedTishi_) {
            liftWord();
            return;
        }
        if (pressedNewTile_) {
            pendingWord_ = true;
            redrawPendingLine();
            return;
        }
        if (pressedLastTile_) {
            takeBackLetter();
            return;
        }
        if (pendingWord_) return;
    } else if (pressedTishi_) {
        return;
    }
    // A drag ends here, and so does a tap on nothing with no word pending, where endWord finds no
    // letters. A drag made while a word is pending adds to the same letters, so the whole is
    // judged together.
    endWord();
    if (auto l = line.lock()) l->FadeLine();
}

// The system took the finger away (a lost focus, a scene change): the trace
// is dropped unjudged, so that no tile stays chosen for the next one.
void MainScene::onTouchCancelled(const engine::Touch & /*t*/) {
    fingerDown_ = false;
    // All tiles are reset, not just those in the current word, and nothing is passed to judging.
    for (const auto &tile : Letters) {
        tile->runAction(engine::ScaleTo::create(0.1f, 1));
        tile->isSelected = false;
    }
    if (!curLetters.empty())
        if (auto bubble = tishiWord.lock()) bubble->setWordEnd(nullptr, tishiBrown);
    initData();
    if (auto l = line.lock()) l->FadeLine();
}

// The first tile under the point decides and the search stops. This runs on every finger move, so
// the same tile is met again and again; removeLetter ignores it while it is the last one chosen.
void MainScene::checkWord(engine::Vec2 platePoint) {
    for (const auto &tile : Letters) {
        if (!tile->isTouch(platePoint)) continue;
        if (!tile->isSelected)
            addLetter(tile);
        else
            removeLetter(tile);
        return;
    }
}

// Letters, texts and points grow together and must keep equal lengths. The point is the tile's
// position now, so a tile that moved later would leave the line behind.
void MainScene::addLetter(const std::shared_ptr<Word> &tile) {
    curLetters.push_back(tile);
    curWord.push_back(tile->word);
    pointArray.push_back(tile->getPosition());
    tile->runAction(engine::ScaleTo::create(0.1f, 1.1f));
    tile->isSelected = true;
    if (auto bubble = tishiWord.lock()) bubble->setWord(curLetters);
}

// Undoes addLetter on all three lists. The word must not be empty, as back and pop_back on an
// empty vector are undefined; both callers check this first.
void MainScene::popLastLetter() {
    auto last = curLetters.back();
    last->runAction(engine::ScaleTo::create(0.1f, 1));
    last->isSelected = false;
    curLetters.pop_back();
    curWord.pop_back();
    pointArray.pop_back();
}

// Sliding back to the tile before the last takes the last one off. In C-A-T, touching A removes T,
// while touching C or T changes nothing.
void MainScene::removeLetter(const std::shared_ptr<Word> &tile) {
    if (curLetters.size() < 2 || curLetters[curLetters.size() - 2] != tile) return;
    popLastLetter();
    if (auto bubble = tishiWord.lock()) bubble->setWord(curLetters);
}

// Releases the tiles and judges the word. One letter is too short to judge and just closes the
// bubble. The lists are emptied last, so the word is still there while checEndkWord runs.
void MainScene::endWord() {
    for (const auto &tile : Letters) {
        tile->runAction(engine::ScaleTo::create(0.1f, 1));
        tile->isSelected = false;
    }
    if (curLetters.empty()) return;
    if (curLetters.size() == 1) {
        if (auto bubble = tishiWord.lock()) bubble->setWordEnd(nullptr, tishiBrown);
    } else {
        checEndkWord(static_cast<int>(curLetters.size()));
    }
    initData();
}

std::string MainScene::getCurWord() const {
    std::string w;
    for (const auto &l : curWord) w += l;
    return w;
}

void MainScene::initData() {
    pendingWord_ = false;
    curLetters.clear();
    curWord.clear();
    pointArray.clear();
}

void MainScene::rePutLetters() {
    AudioUtil::playEffect(Sound_change);
    guideIdle = 0;
    stopGuide();
    // The tiles move away from a pending word's line: it goes unjudged.
    dropPendingWord();
    // A tile still popping in, scaling or flying stops the shuffle, because the steps below read
    // each tile's resting position.
    for (const auto &tile : Letters)
        if (tile->getNumberOfRunningActions() > 0) return;
    const int n = static_cast<int>(Letters.size());
    if (n == 0) return;
    const auto &slots = slotsFor(n);
    const auto perm = rand_rer::random_table_index(n);
    for (int i = 0; i < n; ++i) {
        auto &tile = Letters[static_cast<size_t>(i)];
        // Looks for the place this tile stands on, counted from 1, with a small tolerance for
        // float positions; if none matches, 1 is used.
        const engine::Vec2 pos = tile->getPosition();
        int j = 1;
        for (int s = 1; s <= n; ++s) {
            const engine::Vec2 d = slots[static_cast<size_t>(s - 1)] - pos;
            if (std::fabs(d.x) < 0.01f && std::fabs(d.y) < 0.01f) {
                j = s;
                break;
            }
        }
        engine::BezierConfig curve;
        curve.control1 = pos;
        // Since j counts from 1, j % n as an index from 0 is the place after the tile's own: with
        // four tiles, j = 2 bends the path toward the third place, and j = 4 wraps to the first.
        curve.control2 = slots[static_cast<size_t>(j % n)];
        curve.end = {360, 300};
        // The permutation holds numbers from 1, hence the - 1. All tiles meet at the curve's end
        // in the middle and then move out to their new places.
        const engine::Vec2 target = slots[static_cast<size_t>(perm[static_cast<size_t>(i)] - 1)];
        // RotateBy, so that every shuffle spins the tiles again.
        tile->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::EaseSineOut::create(engine::BezierTo::create(0.3f, curve)),
                engine::RotateBy::create(0.3f, 720)),
            engine::MoveTo::create(0.3f, target),
            engine::CallFuncN::create([target](engine::Node *t) {
                // The exact position is set at the end so that the next shuffle can match the tile
                // to its place again.
                t->setPosition(target);
                t->setRotation(0);
            })));
    }
}

void MainScene::removeLetters() {
    auto plate = Letterbg.lock();
    if (!plate) return;
    // Works on a copy, because removing a child changes the plate's own list during the loop.
    std::vector<engine::NodePtr> kids = plate->getChildren();
    for (const auto &c : kids)
        if (c->getTag() != LineNode::kTag) c->removeFromParent();
    Letters.clear();
}
