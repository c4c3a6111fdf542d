// The play screen's word cards: a tap on a found row of the answer grid
// opens the card of its word. Its own listener sits on the grid, which is
// drawn over the plate, so it is asked first and takes only taps that land
// on a found row; every other touch goes on to the trace as before.
#include "views/MainScene.h"

#include <utility>

#include "engine/director.h"
#include "entity/LevelWord.h"
#include "dialog/WordCard.h"

void MainScene::addCardTouch() {
    auto grid = WordBg.lock();
    if (!grid || cardListener_) return;
    cardListener_ = engine::TouchListener::create();
    cardListener_->setSwallowTouches(true);
    cardListener_->onTouchBegan = bind([this](const engine::Touch &t) {
        // Only while a puzzle is played and no trace is under way.
        cardTapRow_ = GameIng && !fingerDown_ ? foundRowAt(t.getLocation()) : std::string();
        return !cardTapRow_.empty();
    });
    cardListener_->onTouchEnded = bind([this](const engine::Touch &t) {
        const std::string word = std::exchange(cardTapRow_, std::string());
        // A finger slid off the row is no tap.
        if (!word.empty() && foundRowAt(t.getLocation()) == word) openWordCard(word);
    });
    cardListener_->onTouchCancelled =
        bind([this](const engine::Touch &) { cardTapRow_.clear(); });
    engine::Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
        cardListener_, grid.get());
}

std::string MainScene::foundRowAt(engine::Vec2 world) const {
    for (const auto &row : gridRows()) {
        if (!row->isShow || !row->isVisible()) continue;
        const engine::Vec2 p = row->convertToNodeSpace(world);
        const float half = LevelWord::kBoxPitch / 2;
        if (p.x >= 0 && p.x <= row->getWordWidth() && p.y >= -half && p.y <= half)
            return row->Word;
    }
    return {};
}

void MainScene::openWordCard(const std::string &word) {
    stopGuide();
    WordCard::openOver(*this, word);
}
