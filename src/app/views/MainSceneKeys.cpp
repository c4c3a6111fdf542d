// The play screen's other ways to trace: typing on a keyboard (desktop and
// web) and tapping tiles one by one. Both build a pending word over the same
// tiles, line and bubble as a drag; Enter or a tap on the bubble lifts it
// into the same judging.
#include <cctype>
#include <string>

#include "engine/action.h"
#include "engine/director.h"
#include "entity/LineNode.h"
#include "entity/Tishi.h"
#include "entity/Word.h"
#include "packages/mvc/AppBase.h"
#include "views/MainScene.h"

// Sets up the keyboard once: a second call finds the listener and returns. It is tied to the
// plate, so its place among listeners follows the plate's place in the scene.
void MainScene::addKeyListener() {
    auto plate = Letterbg.lock();
    if (!plate || keyListener_) return;
    keyListener_ = engine::KeyListener::create();
    keyListener_->onKeyReleased = bind([this](engine::KeyCode k) { return onKey(k); });
    keyListener_->onText = bind([this](const std::string &text) { return typeText(text); });
    engine::Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
        keyListener_, plate.get());
}

bool MainScene::dialogOpen() const {
    for (const auto &c : getChildren())
        if (c->getTag() == kTagModalDialog || c->getTag() == kTagOverlay) return true;
    return false;
}

// Adds typed letters to the pending word and returns whether the text held any letter, even one
// without a tile. Typing is refused while a finger is down, because a drag fills the same lists.
bool MainScene::typeText(const std::string &text) {
    if (!GameIng || fingerDown_ || dialogOpen()) return false;
    bool taken = false;
    for (unsigned char ch : text) {
        // The bytes of multi-byte characters lie at 0x80 and above and are skipped. Reading them
        // as unsigned char also keeps isalpha within its valid range.
        if (!std::isalpha(ch) || ch >= 0x80) continue;
        taken = true;
        guideIdle = 0;
        stopGuide();
        const std::string letter(1, static_cast<char>(std::toupper(ch)));
        std::shared_ptr<Word> tile;
        // The first unselected tile with the letter is taken, so typing the same letter twice
        // picks two different tiles. When none is left the bubble shakes and the remaining text is
        // still handled.
        for (const auto &t : Letters)
            if (!t->isSelected && t->word == letter) {
                tile = t;
                break;
            }
        if (!tile) {
            shakeTishi();
            continue;
        }
        // Before the first letter, a line still coloured by the last judging is hidden and set
        // back to white.
        if (curLetters.empty())
            if (auto l = line.lock()) {
                l->hideLine();
                l->fireChange(l->fire_white);
            }
        addLetter(tile);
        pendingWord_ = true;
        redrawPendingLine();
    }
    return taken;
}

// Returning false leaves the key unhandled for others; true marks it as used.
bool MainScene::onKey(engine::KeyCode key) {
    if (!GameIng || fingerDown_ || dialogOpen()) return false;
    switch (key) {
        case engine::KeyCode::Backspace:
            // With no word under way Backspace stays the back key.
            if (!pendingWord_) return false;
            takeBackLetter();
            return true;
        case engine::KeyCode::Enter:
            if (!pendingWord_) return false;
            liftWord();
            return true;
        case engine::KeyCode::Space:
            // A shuffle under a pending word would leave its line behind.
            if (!pendingWord_) rePutLetters();
            return true;
        default:
            return false;
    }
}

void MainScene::takeBackLetter() {
    if (curLetters.empty()) return;
    popLastLetter();
    // Once the last letter is gone, dropPendingWord clears the bubble, the line and the pending
    // flag. It acts only while that flag is set, which both callers check beforehand.
    if (curLetters.empty()) {
        dropPendingWord();
        return;
    }
    if (auto bubble = tishiWord.lock()) bubble->setWord(curLetters);
    redrawPendingLine();
}

// Judging comes first, as it may recolour the line; the line then fades in its final colour.
void MainScene::liftWord() {
    endWord();
    if (auto l = line.lock()) l->FadeLine();
}

void MainScene::dropPendingWord() {
    if (!pendingWord_) return;
    // The tiles must be released before initData empties the list that names them.
    for (const auto &tile : curLetters) {
        tile->runAction(engine::ScaleTo::create(0.1f, 1));
        tile->isSelected = false;
    }
    if (auto bubble = tishiWord.lock()) bubble->setWordEnd(nullptr, tishiBrown);
    if (auto l = line.lock()) l->hideLine();
    initData();
}

void MainScene::redrawPendingLine() {
    auto l = line.lock();
    if (!l) return;
    // A curve needs two points, so a single letter shows no line.
    if (pointArray.size() < 2)
        l->hideLine();
    else
        l->drawCardinalSpline(pointArray);
}

bool MainScene::pointOnTishi(engine::Vec2 world) const {
    auto bubble = tishiWord.lock();
    if (!bubble || !bubble->isVisible()) return false;
    const engine::Vec2 p = bubble->convertToNodeSpace(world);
    const auto size = bubble->getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

// An interrupted shake could leave the bubble off centre, so it returns to the place addTishiWord
// gave it before the next one starts. The four moves, 10 - 20 + 20 - 10, add up to zero.
void MainScene::shakeTishi() {
    auto bubble = tishiWord.lock();
    if (!bubble) return;
    bubble->stopActionByTag(kShakeActionTag);
    bubble->setPosition(349, -2);
    auto shake = engine::Sequence::create(
        engine::MoveBy::create(0.04f, {10, 0}), engine::MoveBy::create(0.08f, {-20, 0}),
        engine::MoveBy::create(0.08f, {20, 0}), engine::MoveBy::create(0.04f, {-10, 0}));
    shake->setTag(kShakeActionTag);
    bubble->runAction(shake);
}
