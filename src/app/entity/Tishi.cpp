/*
 * Moves the word bubble between two states: setWord shows it at full opacity with the traced
 * letters, and setWordEnd colours it, may add a mark, and fades it out. initLetters has to run
 * first for a level's tiles, because setWord only places and reveals sprites that exist.
 * endPending_ and resting_ link the two states, so a new trace that interrupts the fade can
 * restore the texture the cancelled sequence would have set.
 */
#include "entity/Tishi.h"

#include <algorithm>
#include <string>

#include "engine/action.h"
#include "entity/Word.h"

namespace {
constexpr const char *kRestingImage = "main/TISHI_BROWN.png";
}

std::shared_ptr<Tishi> Tishi::create() {
    auto t = engine::make<Tishi>();
    t->setTexture(kRestingImage);
    // The border outside this rectangle keeps its size while the middle stretches, so widening the
    // bubble does not distort its corners.
    t->setCapInsets(engine::Rect(20, 20, 58, 71));
    t->setContentSize(120, 100);
    t->setVisible(false);
    return t;
}

void Tishi::setTexture1() { setTexture(kRestingImage); }

void Tishi::initLetters(const std::vector<std::shared_ptr<Word>> &tiles) {
    for (auto &l : letters_) l->removeFromParent();
    letters_.clear();
    for (const auto &tile : tiles) {
        auto s = engine::Sprite::create("words/biscuit_" + tile->word + ".png");
        s->setName(tile->word);
        s->setTag(tile->getTag());
        s->setScale(0.8f);
        s->setVisible(false);
        addChild(s);
        letters_.push_back(s);
    }
}

void Tishi::setWord(const std::vector<std::shared_ptr<Word>> &tiles) {
    setVisible(true);
    stopAllActions();
    // A trace that starts while the last one's colour is still fading shows
    // in the resting colour at once.
    if (endPending_) {
        endPending_ = false;
        if (resting_)
            setTexture(resting_);
        else
            setTexture1();
    }
    setOpacity(255);
    if (mark_) mark_->setVisible(false);
    for (auto &l : letters_) {
        l->stopAllActions();
        l->setOpacity(0);
    }
    int i = 0;
    for (const auto &tile : tiles) {
        ++i;
        // Matched by tag rather than by letter, so a word with two equal letters uses two sprites.
        // A tile without a sprite still takes up its place and leaves a gap.
        auto it = std::find_if(letters_.begin(), letters_.end(),
                               [&](const auto &l) { return l->getTag() == tile->getTag(); });
        if (it == letters_.end()) continue;
        (*it)->setPosition(kLetterPitch * static_cast<float>(i) - 20, 50);
        (*it)->setScale(0.8f);
        (*it)->setVisible(true);
        (*it)->setOpacity(255);
    }
    // Three letters sit at x = 60, 140 and 220 in a width of 280; a single one sits at 60 in the
    // minimum of 120. Setting the width here also takes back the room a mark had added.
    setContentSize(std::max(120.0f, kLetterPitch * static_cast<float>(i) + 40), 100);
}

std::shared_ptr<engine::Sprite> Tishi::getMark() const {
    return mark_ && mark_->isVisible() ? mark_ : nullptr;
}

void Tishi::setWordEnd(const engine::TexturePtr &colour, const engine::TexturePtr &resting,
                       const engine::TexturePtr &mark) {
    if (colour) setTexture(colour);
    if (mark) {
        if (!mark_) {
            mark_ = engine::Sprite::createWithTexture(mark);
            mark_->setName("mark");
            addChild(mark_, 1);
        } else {
            mark_->setTexture(mark);
        }
        // The bubble grows by the mark, which sits right of the last letter.
        const float w = getContentSize().width;
        // After three letters the width grows from 280 to 336 and the mark is centred at x = 288.
        setContentSize(w + kMarkWidth, getContentSize().height);
        mark_->stopAllActions();
        mark_->setPosition(w + kMarkWidth / 2 - 20, 52);
        mark_->setOpacity(255);
        mark_->setVisible(true);
        mark_->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                  engine::FadeOut::create(0.3f)));
    }
    stopAllActions();
    endPending_ = true;
    resting_ = resting;
    // The bubble is hidden before its texture changes back, so the resting image does not flash
    // up. Its opacity stays at 0 until setWord raises it.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                       engine::FadeOut::create(0.2f), engine::Hide::create(),
                                       engine::CallFuncN::create([rest = resting](engine::Node *n) {
                                           auto *self = static_cast<Tishi *>(n);
                                           self->endPending_ = false;
                                           if (rest)
                                               self->setTexture(rest);
                                           else
                                               self->setTexture1();
                                       })));
    for (auto &l : letters_) {
        l->stopAllActions();
        l->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                              engine::FadeOut::create(0.3f)));
    }
}
