/*
 * Builds the shared motion effects out of engine actions and timers. The dialog helpers and the
 * Bezier builders prepare nodes or return actions that the caller must run, while the counting
 * label, the scrolling text and the particle puff start by themselves. A counting label keeps its
 * progress in its timer callback and takes one countStep() per tick, so the pace of a count is set
 * there alone.
 */
#include "util/UI.h"

#include <cmath>
#include <memory>

#include <engine/director.h>
#include <engine/frame_animation.h>
#include <engine/particles.h>

#include "util/Util.h"

namespace UI {

void moveCenter(engine::Node &node) {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    const engine::Size s = node.getContentSize();
    const float bw = s.width * node.getScaleX();
    const float bh = s.height * node.getScaleY();
    const engine::Vec2 a = node.getAnchorPoint();
    // The anchor term shifts the position so that the box, not its anchor, lands in the middle. A
    // box 200 wide with anchor x 0 goes to win.width / 2 - 100; with anchor 0.5 the term is zero.
    node.setPosition(win.width / 2 + bw * (a.x - 0.5f), win.height / 2 + bh * (a.y - 0.5f));
}

void movePaneCenter(engine::Node &node, const engine::Node &panel) {
    const engine::Size s = panel.getContentSize();
    node.setPosition(s.width / 2, s.height / 2);
}

engine::ActionIntervalPtr createDialogShowAction(engine::Node &box, engine::Node *backdrop,
                                                 float scale) {
    if (backdrop != nullptr) {
        backdrop->setCascadeOpacityEnabled(false);
        backdrop->setOpacity(100);
        backdrop->runAction(engine::FadeTo::create(0.2f, 180));
    }
    // The start scale is set here, not by the returned action, so the box is already small before
    // the caller runs it.
    box.setScale(0.7f);
    return engine::EaseElasticOut::create(engine::ScaleTo::create(0.8f, scale), 0.3f);
}

engine::ActionIntervalPtr createDialogHideAction(engine::Node & /*box*/, engine::Node *backdrop,
                                                 float base) {
    if (backdrop != nullptr) {
        backdrop->setCascadeOpacityEnabled(false);
        backdrop->runAction(engine::FadeTo::create(0.2f, 0));
    }
    // The target is relative to base, the scale the box rests at: a box shown at 0.8 shrinks to
    // 0.4.
    return engine::EaseBackIn::create(engine::ScaleTo::create(0.2f, 0.5f * base));
}

long long countStep(long long v, long long end) {
    if (v < end) {
        // The three tests run one after another on the updated value, so one tick can add 80 + 15
        // + 1 = 96. From 0 to 150 the values go 96, 112, 128, 144 and then up by 1. Each step is
        // smaller than the distance its test demands, so the count lands on end and never passes
        // it.
        if (v < end - 100) v += 80;
        if (v < end - 20) v += 15;
        if (v < end) v += 1;
    } else if (v > end) {
        if (v > end + 100) v -= 80;
        if (v > end + 20) v -= 15;
        if (v > end) v -= 1;
    }
    return v;
}

void setNumChangeAction(const engine::NodePtr &label, long long start, long long end,
                        const std::optional<std::string> &prefix, bool scalePop) {
    if (!label || start == end) return;
    const bool up = start < end;
    // Shared storage keeps the running value alive between ticks, after this function has
    // returned.
    auto v = std::make_shared<long long>(start);
    engine::Node *raw = label.get();  // the timer belongs to the label
    raw->schedule(
        raw->bind([raw, v, end, up, prefix, scalePop](float) {
            *v = countStep(*v, end);
            // The direction is fixed at the start, so the end test needs only one comparison per
            // tick. The text is written before the return below, which means the final value is
            // shown too.
            const bool done = up ? *v >= end : *v <= end;
            if (done) *v = end;
            Util::setNodeText(raw, prefix.value_or("") + std::to_string(*v));
            if (!done) return;
            if (scalePop) {
                raw->setScale(1.3f);
                raw->runAction(engine::ScaleTo::create(0.1f, 1.0f));
            }
            raw->unschedule(kCountTimerKey);
        }),
        0.03f, kCountTimerKey);
}

void setMoveText(const engine::NodePtr &panel) {
    if (!panel) return;
    auto text = panel->getChildByName("text");
    if (!text) return;
    const float d =
        text->getContentSize().width * text->getScaleX() - panel->getContentSize().width;
    // Text that fits, or is exactly as wide as the panel, stays still. This also keeps t above
    // zero: 60 points too wide gives a 2 s move each way.
    if (!(d > 0)) return;
    const float t = d / 30.0f;
    // The two moves are relative and cancel out, so the text is back at its starting place before
    // each repeat.
    text->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(1), engine::MoveBy::create(t, {-d, 0}),
                                 engine::DelayTime::create(1), engine::MoveBy::create(t, {d, 0}))));
}

engine::ActionIntervalPtr createFrameAction(const std::string &prefix, int n, float delay) {
    return engine::FrameAnimation::makeOnceAction(prefix, n, delay);
}

engine::NodePtr createFrameAnimate(const std::string &prefix, int n, float delay, bool forever,
                                   engine::NodePtr node) {
    return engine::FrameAnimation::makeAnimatedNode(prefix, n, delay, forever, std::move(node));
}

engine::ActionIntervalPtr createBezierAction(float startX, float startY, float archHeight,
                                             engine::Vec2 end, float duration) {
    const float dx = end.x - startX;
    // The cosine of 60 degrees makes k about 0.5. With dx = 400 the control points lie 100 and 200
    // to the right of the start, raised by archHeight + 50 and archHeight + 100. The absolute
    // value raises the arch for flights to the left as well. Both heights count from startY,
    // whatever the height of the end point.
    const float k = std::fabs(std::cos(60.0f * 3.14159f / 180.0f));
    engine::BezierConfig c;
    c.control1 = {startX + dx / 4, startY + archHeight + std::fabs(k * dx / 4)};
    c.control2 = {startX + dx / 2, startY + archHeight + std::fabs(k * dx / 2)};
    c.end = end;
    return engine::BezierTo::create(duration, c);
}

engine::ActionIntervalPtr getBezierAction3(float duration, const engine::BezierConfig &bezier,
                                           const engine::NodePtr & /*node*/) {
    // The removal is part of the sequence, so the node leaves its parent as soon as the flight
    // ends. Code that needs the node afterwards must hold its own pointer.
    return engine::Sequence::create(
        engine::EaseSineOut::create(engine::BezierTo::create(duration, bezier)),
        engine::RemoveSelf::create());
}

void getBezierAction(float duration, const engine::BezierConfig &bezier,
                     const engine::NodePtr &node) {
    if (!node) return;
    node->runAction(getBezierAction3(duration, bezier, node));
}

void addParticleHide(const engine::NodePtr &parent, engine::Vec2 pos) {
    if (!parent) return;
    auto puff = engine::ParticleSystem::create("Default/defaultParticle.plist");
    if (!puff) return;
    puff->setPosition(pos);
    parent->addChild(puff);
    // The puff removes itself on a timer of its own, whatever the length of the effect in the
    // plist.
    puff->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.2f), engine::RemoveSelf::create()));
}

}  // namespace UI
