/*
 * Plays a timed change from one scene to another, itself acting as the running scene meanwhile.
 * start() takes the outgoing scene and enters the incoming one, advance() adds up time until it
 * returns true, and finish() retires the old scene and hands back the new. Subclasses differ only
 * in drawScenes(), which gets the progress from 0 to 1.
 */
#include "engine/transition.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/renderer.h"

namespace engine {

namespace {
// Slack for rounding in summed frame times: 0.999995 of a 1 second duration already counts as
// done.
constexpr double kEps = 1e-5;
}

TransitionScene::TransitionScene(float duration, ScenePtr in)
    : duration_(std::max(0.0f, duration)), in_(std::move(in)) {}

float TransitionScene::getProgress() const {
    // Also avoids dividing by a zero duration.
    if (finished_ || duration_ <= 0) return 1;
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void TransitionScene::start(ScenePtr out) {
    // Has to be set before onEnter(), which tells the outgoing scene that its exit has begun.
    out_ = std::move(out);
    elapsed_ = 0;
    finished_ = false;
    onEnter();
}

bool TransitionScene::advance(float dt) {
    elapsed_ += dt;
    return elapsed_ + kEps >= duration_;
}

ScenePtr TransitionScene::finish() {
    finished_ = true;
    ScenePtr out = std::move(out_);
    // Both members are emptied first, so a later onExit() or cleanup() of the transition leaves
    // the incoming scene running.
    ScenePtr in = std::move(in_);
    out_.reset();
    in_.reset();
    if (out) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
    }
    return in;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (out_) out_->onExitTransitionDidStart();
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionScene::onExit() {
    Scene::onExit();
    // Ended before its time (the director purged): both scenes leave.
    if (in_ && in_->isRunning()) in_->onExit();
    if (out_ && out_->isRunning()) out_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    ScenePtr in = std::move(in_);
    ScenePtr out = std::move(out_);
    in_.reset();
    out_.reset();
    if (in) in->cleanup();
    if (out) out->cleanup();
}

void TransitionScene::visit(Renderer &r, const DrawState &parent) {
    DrawState base;
    // Only the transform is taken over from the parent; the rest of the state starts from its
    // defaults.
    base.toWorld = parent.toWorld;
    base.treePass = false;
    drawScenes(r, base, getProgress());
}

void TransitionScene::drawScenes(Renderer &r, const DrawState &base, float /*p*/) {
    if (out_) out_->visit(r, base);
    if (in_) in_->visit(r, base);
}

std::shared_ptr<TransitionSlideInL> TransitionSlideInL::create(float duration, ScenePtr in) {
    return std::make_shared<TransitionSlideInL>(duration, std::move(in));
}

void TransitionSlideInL::drawScenes(Renderer &r, const DrawState &base, float p) {
    if (out_) out_->visit(r, base);
    if (!in_) return;
    float w = Director::getInstance().getWinSize().width;
    AffineTransform shift;
    // Starts left of the window and moves right: at width 800 and an eased value of 0.75 the scene
    // sits at -200.
    shift.tx = -w * (1 - ease::rateOut(p, 2));
    DrawState s = base;
    s.toWorld = base.toWorld * shift;
    in_->visit(r, s);
}

std::shared_ptr<TransitionProgressInOut> TransitionProgressInOut::create(float duration,
                                                                         ScenePtr in) {
    return std::make_shared<TransitionProgressInOut>(duration, std::move(in));
}

void TransitionProgressInOut::drawScenes(Renderer &r, const DrawState &base, float p) {
    if (out_) out_->visit(r, base);
    if (!in_ || p <= 0) return;
    Size win = Director::getInstance().getWinSize();
    float w = win.width * p, h = win.height * p;
    Vec2 c = base.toWorld.apply({win.width / 2, win.height / 2});
    // The incoming scene keeps its full size and shows through a growing centred window: 800 by
    // 600 at p 0.5 opens 400 by 300.
    r.pushClip(Rect(c.x - w / 2, c.y - h / 2, w, h));
    in_->visit(r, base);
    r.popClip();
}

}  // namespace engine
