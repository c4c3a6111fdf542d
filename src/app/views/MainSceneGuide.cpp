// The play screen's first-play guide: on the first ten levels, after eight
// idle seconds a hand traces the first unsolved word over the plate.
#include "views/MainScene.h"

#include <string>
#include <vector>

#include "GameSystem/LevelData.h"
#include "engine/action.h"
#include "engine/sprite.h"
#include "entity/LevelWord.h"
#include "entity/LineNode.h"
#include "entity/Word.h"
#include "packages/mvc/AppBase.h"

namespace {

constexpr const char *kGuideTimerKey = "22";
constexpr const char *kGuideLineKey = "111";
constexpr const char *kHandName = "guide_hand";

}  // namespace

void MainScene::addGuide() {
    if (cur_level > 10) return;
    schedule(
        bind([this](float) {
            // An open modal dialog pauses the idle count and does not reset it, unlike a finger on
            // the plate.
            if (getChildByTag(kTagModalDialog)) return;
            // A finger resting on the plate is a trace under way, not idleness.
            if (fingerDown_) {
                guideIdle = 0;
                return;
            }
            // Ticks come once a second, so the hand appears on the eighth idle one. The count then
            // starts over, and the guide repeats after eight more.
            if (++guideIdle >= 8) {
                guideWord();
                guideIdle = 0;
            }
        }),
        1.0f, kGuideTimerKey);
}

// Takes the first word, in the order of Words, whose row is not solved yet, and turns its letters
// into tile positions. Letters without a tile are left out, and later words are not tried.
void MainScene::guideWord() {
    for (const auto &w : Words) {
        auto row = findRow(w);
        if (!row || row->isShow) continue;
        std::vector<engine::Vec2> points;
        for (char ch : w) {
            const std::string letter(1, ch);
            for (const auto &tile : Letters) {
                if (tile->word == letter) {
                    points.push_back(tile->getPosition());
                    break;
                }
            }
        }
        if (!points.empty()) addHandGuide(points);
        return;
    }
}

// Two things run side by side: the hand's action sequence adds each point it reaches to
// guidePoints_, and a timer on the line redraws the curve through those points. The hand sprite is
// made once and found again by name.
void MainScene::addHandGuide(const std::vector<engine::Vec2> &points) {
    auto plate = Letterbg.lock();
    auto l = line.lock();
    if (!plate || !l || points.empty()) return;
    auto hand = std::dynamic_pointer_cast<engine::Sprite>(plate->getChildByName(kHandName));
    if (!hand) {
        hand = engine::Sprite::create("main/hand.png");
        hand->setVisible(false);
        plate->addChild(hand, 12, kHandName);
    }
    guidePoints_.clear();
    // An earlier run is cancelled on both the line and the hand, so its steps cannot add points to
    // the new path.
    l->stopAllActions();
    l->unschedule(kGuideLineKey);
    hand->stopAllActions();
    guidePathComplete_ = false;
    const engine::Vec2 offset{8, -50};
    const size_t k = points.size();
    std::vector<engine::FiniteTimeActionPtr> steps;
    const engine::Vec2 p1 = points[0];
    steps.push_back(engine::CallFuncN::create(bind([this, p1, offset](engine::Node *h) {
        h->setPosition(p1 + offset);
        h->setVisible(true);
        guidePoints_.push_back(p1);
    })));
    for (size_t i = 1; i < k; ++i) {
        const engine::Vec2 pi = points[i];
        const bool lastPoint = i + 1 == k;
        // Each move takes 1.8 / k seconds: three points mean two moves of 0.6 seconds, 1.2 in all.
        steps.push_back(engine::MoveTo::create(1.8f / static_cast<float>(k), pi + offset));
        steps.push_back(engine::CallFunc::create(bind([this, pi, lastPoint] {
            guidePoints_.push_back(pi);
            if (lastPoint) guidePathComplete_ = true;
        })));
    }
    // A single point has no moves, so no step would mark the path as complete.
    if (k == 1) guidePathComplete_ = true;
    steps.push_back(engine::DelayTime::create(0.5f));
    std::weak_ptr<LineNode> lineWeak = l;
    steps.push_back(engine::CallFuncN::create(bind([this, lineWeak](engine::Node *h) {
        h->setVisible(false);
        if (auto ln = lineWeak.lock()) {
            ln->setVisible(false);
            ln->unschedule(kGuideLineKey);
        }
        guidePoints_.clear();
    })));
    hand->runAction(engine::Sequence::createWithVector(steps));
    engine::NodeWeak handWeak = hand;
    LineNode *raw = l.get();
    l->schedule(
        bind([this, raw, handWeak](float) {
            auto h = handWeak.lock();
            // Nothing is drawn before the hand's first step has added a point, or after the points
            // are cleared.
            if (!h || guidePoints_.empty()) return;
            // Until the path is complete, the curve is drawn on to the moving hand. Adding 50
            // takes back the vertical part of the hand's offset.
            if (!guidePathComplete_)
                raw->drawCardinalSpline(guidePoints_, h->getPosition() + engine::Vec2(0, 50));
            else
                raw->drawCardinalSpline(guidePoints_);
        }),
        0.01f, kGuideLineKey);
}

void MainScene::stopGuide() {
    auto plate = Letterbg.lock();
    if (!plate) return;
    auto hand = plate->getChildByName(kHandName);
    if (!hand || !hand->isVisible()) return;
    // Stopping the hand also drops its closing step, which would have unscheduled the redraw
    // timer. Empty points make that timer return at once until the next guide replaces it.
    guidePoints_.clear();
    hand->stopAllActions();
    hand->setVisible(false);
    if (auto l = line.lock()) l->hideLine();
}
