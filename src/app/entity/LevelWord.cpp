/*
 * Builds a row of boxes for one word with its letters hidden, and reveals them either all at once
 * through setShow or one by one through tishiLetter. Both work on the same glyphs, so setShow also
 * resets what a hint left behind. A row may carry coins or a butterfly: setShow returns what they
 * pay, while moveButterfly can drive the butterfly off the end and so forfeit its bonus.
 */
#include "entity/LevelWord.h"

#include "engine/action.h"
#include "engine/particles.h"
#include "util/AudioUtil.h"
#include "util/UI.h"
#include "util/rand_rer.h"

namespace {
constexpr int kHopTag = 7;
const engine::Vec2 kButterflyOffset{30, 40};
}  // namespace

std::shared_ptr<LevelWord> LevelWord::create(const std::string &word, bool coinRow,
                                             bool butterflyRow) {
    auto row = engine::make<LevelWord>();
    row->initWithWord(word, coinRow, butterflyRow);
    return row;
}

void LevelWord::initWithWord(const std::string &word, bool coinRow, bool butterflyRow) {
    Word = word;
    Len = static_cast<int>(word.size());
    setName(word);
    setTag(Len);
    // A coin row shows coins on its first r - 1 boxes and pays 20 r.
    int reward = coinRow && Len > 0 ? rand_rer::range(2, Len + 1) : 0;
    coinNum = 20 * reward;
    for (int j = 1; j <= Len; ++j) {
        const std::string letter(1, word[static_cast<size_t>(j - 1)]);
        auto box = engine::Sprite::create("words/display_box.png");
        box->setName(letter);
        box->setTag(j);
        box->setPosition(kBoxPitch * (static_cast<float>(j) - 0.5f), 0);
        const engine::Size bs = box->getContentSize();
        auto glyph = engine::Sprite::create("words/biscuit_" + letter + ".png");
        glyph->setPosition(bs.width / 2, bs.height / 2);
        glyph->setVisible(false);
        box->addChild(glyph, 0, kLetterTag);
        // A reward of 3 puts coins on boxes 1 and 2 and makes coinNum 60; a reward of 0 puts none.
        if (j < reward) {
            auto coin = engine::Sprite::create("MainScene/gold.png");
            coin->setPosition(bs.width / 2, bs.height / 2);
            box->addChild(coin, 1, kCoinTag);
        }
        addChild(box);
        Letters.push_back(box);
    }
    if (butterflyRow) {
        butterfly_ = UI::createFrameAnimate("main/butterfly/hudie_", 8, 0.2f, true);
        if (butterfly_) {
            butterfly_->setPosition(kButterflyOffset);
            addChild(butterfly_, 5);
        }
    }
}

// coinNum is not cleared, so a repeated call returns the coins again; the butterfly's bonus counts
// once, as the butterfly is dropped here.
std::pair<int, bool> LevelWord::setShow() {
    isShow = true;
    bool hadButterfly = false;
    int pay = coinNum;
    if (butterfly_) {
        butterfly_->removeFromParent();
        butterfly_.reset();
        hadButterfly = true;
        pay += kButterflyBonus;
    }
    for (auto &box : Letters) {
        if (auto glyph = box->getChildByTag(kLetterTag)) {
            // A hint may have left the glyph at half opacity and in mid-pop, so its actions stop
            // before scale and opacity are set anew.
            glyph->stopAllActions();
            glyph->setScale(0);
            glyph->setVisible(true);
            glyph->setOpacity(255);
            glyph->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1, 1)));
            if (auto sparkle = engine::ParticleSystem::create("main/xingxinggougou_1.plist")) {
                sparkle->setPosition(60, 60);
                sparkle->setAutoRemoveOnFinish(true);
                glyph->addChild(sparkle, -1);
            }
        }
        box->removeChildByTag(kCoinTag);
    }
    return {pay, hadButterfly};
}

void LevelWord::moveButterfly(int step) {
    if (!butterfly_) return;
    butterflyIndex += step;
    // A step back past the first box ends at index 0, with no sound or hop.
    if (butterflyIndex < 0) {
        butterflyIndex = 0;
        return;
    }
    AudioUtil::playEffect(Sound_butterfly);
    butterfly_->stopActionByTag(kHopTag);
    // In a four-letter word index 3 is the last box; a step of 1 makes it 4 and the butterfly
    // leaves.
    if (butterflyIndex >= Len) {
        // Flown away: the row no longer pays for it.
        auto gone = butterfly_;
        // Dropped before the flight starts, so setShow and further moves no longer find it; the
        // node stays the row's child until the callback removes it.
        butterfly_.reset();
        engine::NodeWeak rowWeak = std::static_pointer_cast<engine::Node>(shared_from_this());
        auto fly = engine::Sequence::create(engine::MoveBy::create(0.8f, {125, 125}),
                                            engine::CallFuncN::create([rowWeak](engine::Node *n) {
                                                auto row = rowWeak.lock();
                                                if (row) UI::addParticleHide(row, n->getPosition());
                                                n->removeFromParent();
                                            }));
        fly->setTag(kHopTag);
        gone->runAction(fly);
        return;
    }
    if (auto *s = dynamic_cast<engine::Sprite *>(butterfly_.get())) s->setFlippedX(step < 0);
    const engine::Vec2 from = butterfly_->getPosition();
    // The goal comes from the index, not from the present position, so a hop cut short leaves no
    // lasting offset.
    auto hop = UI::createBezierAction(
        from.x, from.y, 30,
        {kBoxPitch * static_cast<float>(butterflyIndex) + kButterflyOffset.x, kButterflyOffset.y},
        1);
    hop->setTag(kHopTag);
    butterfly_->runAction(hop);
}

// Answers false while more letters remain, true for the last and nothing once all are out.
// tishiIndex counts from 1: a three-letter word begun there answers false, false, true, then
// nothing.
std::optional<bool> LevelWord::tishiLetter(int /*unused*/) {
    if (tishiIndex > Len) return std::nullopt;
    auto &box = Letters[static_cast<size_t>(tishiIndex - 1)];
    auto glyph = box->getChildByTag(kLetterTag);
    if (glyph) {
        glyph->setVisible(true);
        glyph->setOpacity(125);
    }
    ++tishiIndex;
    // Only the coin's picture goes; coinNum keeps its value.
    box->removeChildByTag(kCoinTag);
    if (tishiIndex > Len) {
        isShow = true;
        return true;
    }
    if (glyph) {
        glyph->stopAllActions();
        glyph->setScale(0.5f);
        glyph->runAction(engine::Sequence::create(engine::ScaleTo::create(0.13f, 1.2f),
                                                  engine::ScaleTo::create(0.08f, 1)));
    }
    return false;
}
