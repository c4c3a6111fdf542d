/*
 * Turns a traced path into a visible line by sampling a cardinal spline and laying a fixed pool of
 * sprites along the samples. create fills the pool and loads the textures; from then on
 * drawCardinalSpline builds the path, getCardinalSplinePoints samples it, and drawLine places,
 * stretches or hides the pooled sprites, so tracing makes no new nodes. Colour is separate from
 * shape: fireChange repaints the whole pool, and FadeLine hides the node after a delay and puts
 * the white texture back.
 */
#include "entity/LineNode.h"

#include <algorithm>
#include <string>

#include "engine/action.h"
#include "engine/texture_cache.h"
#include "util/OutcomePalette.h"
#include "util/Util.h"

namespace {
constexpr int kFadeTag = 1;
}

std::shared_ptr<LineNode> LineNode::create() {
    auto line = engine::make<LineNode>();
    auto &cache = engine::TextureCache::getInstance();
    line->fire_white = cache.addImage("main/fire.png");
    line->loadOutcomeTextures();
    for (int j = 1; j <= kSegments; ++j) {
        auto s = engine::Sprite::create("main/fire.png");
        // Anchored at its left edge, so a segment turned towards the previous
        // vertex reaches it.
        s->setAnchorPoint({0, 0.5f});
        s->setScaleY(0.9f);
        s->setVisible(false);
        line->addChild(s, 11, j);
        line->segments_.push_back(s);
    }
    line->setVisible(false);
    return line;
}

// Blends the four points with weights that add up to 1; s scales the tangents c - a at b and e - b
// at c, so a tension of 1 reduces them to zero. At u = 0 the weights are 0, 1, 0, 0 and the result
// is b; at u = 1 it is c, which is why neighbouring pieces meet.
engine::Vec2 LineNode::cardinalSplineAt(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c,
                                        engine::Vec2 e, float tension, float u) {
    const float s = (1 - tension) / 2;
    const float u2 = u * u, u3 = u2 * u;
    const float b1 = s * (-u3 + 2 * u2 - u);
    const float b2 = s * (-u3 + u2) + (2 * u3 - 3 * u2 + 1);
    const float b3 = s * (u3 - 2 * u2 + u) + (-2 * u3 + 3 * u2);
    const float b4 = s * (u3 - u2);
    return {a.x * b1 + b.x * b2 + c.x * b3 + e.x * b4, a.y * b1 + b.y * b2 + c.y * b3 + e.y * b4};
}

std::vector<engine::Vec2> LineNode::getCardinalSplinePoints(const std::vector<engine::Vec2> &points,
                                                            float tension, int segments) {
    std::vector<engine::Vec2> out;
    const int n = static_cast<int>(points.size());
    if (n == 0 || segments <= 0) return out;
    // Points are numbered from 1 as in the path; clamp into the path.
    auto P = [&](int i) { return points[static_cast<size_t>(std::clamp(i, 1, n) - 1)]; };
    const engine::Vec2 second = P(2);
    const float reach = P(1).distance(second);
    // Piece p = 0 has the first point at both ends and swings away from the second, so samples are
    // dropped until one comes nearer to the second point than the first is. With three points and
    // 60 segments that discards i = 1 to 20. Where the second point is missing or equals the
    // first, reach is 0 and only the first sample is returned.
    bool closer = false;
    for (int i = 0; i <= segments; ++i) {
        // t / d = i * n / segments, kept in whole numbers so that piece
        // boundaries fall exactly where they should.
        int p;
        float u;
        if (i == segments) {
            p = n - 1;
            u = 1;
        } else {
            // With n = 3 and segments = 60, i = 30 gives p = 1 and u = (90 - 60) / 60 = 0.5, the
            // middle of the piece from the first point to the second.
            p = i * n / segments;
            u = static_cast<float>(i * n - p * segments) / static_cast<float>(segments);
        }
        const engine::Vec2 v =
            cardinalSplineAt(P(std::max(p - 1, 1)), P(std::max(p, 1)), P(std::min(p + 1, n)),
                             P(std::min(p + 2, n)), tension, u);
        if (v.distance(second) < reach) closer = true;
        if (out.empty() || closer) out.push_back(v);
    }
    return out;
}

void LineNode::drawCardinalSpline(const std::vector<engine::Vec2> &points,
                                  std::optional<engine::Vec2> end) {
    if (points.empty()) return;
    std::vector<engine::Vec2> path = points;
    if (end) path.push_back(*end);
    drawLine(getCardinalSplinePoints(path, 0.2f, 60));
}

void LineNode::drawLine(const std::vector<engine::Vec2> &vertices) {
    for (int j = 1; j <= kSegments; ++j) {
        auto &seg = segments_[static_cast<size_t>(j - 1)];
        if (j > static_cast<int>(vertices.size())) {
            seg->setVisible(false);
            continue;
        }
        const engine::Vec2 v = vertices[static_cast<size_t>(j - 1)];
        seg->setPosition(v);
        seg->setVisible(true);
        if (j > 1) {
            const engine::Vec2 d = vertices[static_cast<size_t>(j - 2)] - v;
            seg->setRotation(GetDegressFromXY(d.x, d.y));
            // A gap of 40 gives a scale of 4; gaps under 10 stay at 1.
            seg->setScaleX(std::max(1.0f, d.length() / 10));
        } else {
            seg->setScaleX(1);
        }
    }
    setVisible(true);
}

void LineNode::fireChange(const engine::TexturePtr &tex) {
    if (!tex) return;
    for (auto &s : segments_) s->setTexture(tex);
}

void LineNode::FadeLine() {
    stopActionByTag(kFadeTag);
    auto fade =
        engine::Sequence::create(engine::DelayTime::create(0.2f),
                                 engine::CallFunc::create(bind([this] {
                                     setVisible(false);
                                     fireChange(fire_white);
                                 })));
    fade->setTag(kFadeTag);
    runAction(fade);
}

// Replaces the held textures only; the segments keep their present one until the next fireChange.
void LineNode::loadOutcomeTextures() {
    using OutcomePalette::Outcome;
    auto &cache = engine::TextureCache::getInstance();
    fire_blue = cache.addImage(OutcomePalette::lineImage(Outcome::Bonus));
    fire_red = cache.addImage(OutcomePalette::lineImage(Outcome::Wrong));
    fire_green = cache.addImage(OutcomePalette::lineImage(Outcome::Found));
    fire_yellow = cache.addImage(OutcomePalette::lineImage(Outcome::Repeat));
}

void LineNode::hideLine() {
    // Also cancels a pending FadeLine together with its return to white, so the segments keep
    // their last texture.
    stopAllActions();
    unscheduleAllCallbacks();
    setVisible(false);
}

void LineNode::cleanUp() {
    fire_white.reset();
    fire_blue.reset();
    fire_red.reset();
    fire_green.reset();
    fire_yellow.reset();
}
