/*
 * Builds two kinds of short-lived message out of nodes and timed actions. The speech bubble is
 * returned for the caller to attach, while the toast attaches itself to its parent and replaces
 * the one already there. Both remove themselves by an action on their outermost node, except a
 * bubble that is meant to stay.
 */
#include "util/ToastSystem.h"

#include <algorithm>
#include <cmath>

#include <engine/action.h>
#include <engine/label.h>
#include <engine/scale9_sprite.h>
#include <engine/widgets.h>

namespace ToastSystem {

namespace {
constexpr float kFontSize = 30;
constexpr float kWrapWidth = 500;
// The game's rounded font, by the name its layouts use.
const char *const kFont = "NumberRes/ARLRDBD.TTF";
const engine::Color4B kBubbleText{115, 24, 0, 255};
}  // namespace

engine::NodePtr creatChatDialog(const std::vector<std::string> &texts, float duration,
                                std::optional<engine::Vec2> pos) {
    auto node = engine::Node::create();
    if (pos) node->setPosition(*pos);

    auto bubble = engine::Scale9Sprite::create(kBubbleImage, engine::Rect(10, 10, 139, 43));
    // Anchored at its top centre on the node's origin, so the bubble hangs below the given
    // position and the labels are placed at negative y.
    bubble->setAnchorPoint({0.5f, 1.0f});
    bubble->setPosition(0, 0);
    node->addChild(bubble);

    float widest = 0, widestHeight = 0;
    int i = 0;
    for (const auto &t : texts) {
        ++i;
        auto label = engine::Label::create(t, kFont, kFontSize);
        label->setTextColor(kBubbleText);
        label->setAnchorPoint({0.5f, 0.0f});
        const engine::Size one = label->getContentSize();
        if (one.width > kWrapWidth) {
            // The unwrapped width decides the line count: 1200 points give ceil(2.4) = 3 lines, so
            // the label becomes 500 wide and three line heights tall.
            const float lines = std::ceil(one.width / kWrapWidth);
            label->setDimensions({kWrapWidth, one.height * lines});
        }
        const engine::Size s = label->getContentSize();
        // The bottom edge of label i. With labels 30 high, the first spans -10 to -40 and the
        // second -40 to -70, which leaves a margin of 10 at the top.
        label->setPosition(0, -10 - s.height * static_cast<float>(i));
        if (s.width > widest) {
            widest = s.width;
            widestHeight = s.height;
        }
        node->addChild(label);
    }
    // The height uses the widest label's height for every text. Two labels 30 high and at most 200
    // wide give 220 by 80; an empty list gives 20 by 60.
    bubble->setContentSize(
        {20 + widest, std::max(60.0f, static_cast<float>(texts.size()) * widestHeight + 20)});

    if (duration > 10) return node;
    // The fades are started with the bubble, not from one of its actions (that
    // would start them a frame late), so they reach 0 in the frame the bubble goes.
    const float fadeAt = std::max(0.0f, duration - 0.6f);
    // For a duration of 2 the fades run from 1.4 s to 1.7 s. Below 0.6 the start is held at 0, so
    // the bubble still lasts 0.3 s.
    for (const auto &c : node->getChildren()) {
        c->runAction(engine::Sequence::create(engine::DelayTime::create(fadeAt),
                                              engine::FadeTo::create(0.3f, 0)));
    }
    node->runAction(engine::Sequence::create(engine::DelayTime::create(fadeAt + 0.3f),
                                             engine::RemoveSelf::create()));
    return node;
}

void toast(const engine::NodePtr &parent, const std::string &text, float duration,
           std::optional<engine::Vec2> pos) {
    if (!parent) return;
    // The name identifies the old toast, so a parent shows one at a time and messages do not pile
    // up.
    if (auto old = parent->getChildByName(kToastName)) {
        old->stopAllActions();
        old->removeFromParent();
    }
    auto label = engine::Label::create(text, kFont, kFontSize);
    label->enableShadow();
    label->setAnchorPoint({0.5f, 0.5f});
    const engine::Size ls = label->getContentSize();

    auto panel = engine::ui::Panel::create({ls.width + 30, ls.height + 10});
    panel->setName(kToastName);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setBackGroundColor({0, 0, 0});
    panel->setBackGroundColorOpacity(128);
    label->setPosition((ls.width + 30) / 2, (ls.height + 10) / 2);
    panel->addChild(label);
    if (pos) {
        panel->setPosition(*pos);
    } else {
        const engine::Size ps = parent->getBoundingBox().size;
        panel->setPosition(ps.width / 2, ps.height / 2);
    }
    parent->addChild(panel, 999);

    // Keeps a negative duration from reaching the actions.
    duration = std::max(0.0f, duration);
    label->runAction(engine::FadeTo::create(duration, 0));
    // A 2 s toast spends 1.4 s on the first fade and 0.6 s on the second. The label has its own
    // fade, which ends along with them.
    panel->runAction(engine::Sequence::create(engine::FadeTo::create(duration * 0.7f, 250),
                                              engine::FadeTo::create(duration * 0.3f, 0),
                                              engine::RemoveSelf::create()));
}

}  // namespace ToastSystem
