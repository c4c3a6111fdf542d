/*
 * Builds animations from numbered image files and wraps them in actions or in a node that plays
 * them. Frames come from the shared texture cache, and those that fail to load are left out, so
 * playback closes the gap instead of showing a hole. A FrameAnimation holds just textures and a
 * delay, and a new action is made from it on each request.
 */
#include "engine/frame_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace engine {

// A negative, infinite or NaN delay becomes 0, the value createForever tests for.
FrameAnimation::FrameAnimation(std::vector<TexturePtr> frames, float delayPerFrame)
    : frames_(std::move(frames)),
      delay_(std::isfinite(delayPerFrame) && delayPerFrame > 0 ? delayPerFrame : 0) {}

std::vector<std::string> FrameAnimation::framePaths(const std::string &prefix, int count) {
    if (count > kMaxFrames) {
        logWarn("frame animation " + prefix + ": " + std::to_string(count) + " frames asked, " +
                std::to_string(kMaxFrames) + " used");
        count = kMaxFrames;
    }
    std::vector<std::string> out;
    // Numbering starts at 1: prefix "run" with count 2 gives run1.png and run2.png. A count of
    // zero or less gives no paths.
    for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i) + ".png");
    return out;
}

FrameAnimation FrameAnimation::fromPrefix(const std::string &prefix, int count,
                                          float delayPerFrame) {
    std::vector<TexturePtr> frames;
    auto &cache = TextureCache::getInstance();
    for (const auto &path : framePaths(prefix, count)) {
        TexturePtr t = cache.addImage(path);
        if (t) frames.push_back(std::move(t));
    }
    // Asking for no frames is not reported, only asking and getting none.
    if (frames.empty() && count > 0)
        logOnce("frames-none:" + prefix, "frame animation " + prefix + " has no frames");
    return FrameAnimation(std::move(frames), delayPerFrame);
}

std::shared_ptr<Animate> FrameAnimation::createAnimate(unsigned loops,
                                                       bool restoreOriginalFrame) const {
    return Animate::create(frames_, delay_, loops, restoreOriginalFrame);
}

std::shared_ptr<RepeatForever> FrameAnimation::createForever() const {
    // A zero-length inner action would spin; an empty animation just waits.
    if (frames_.empty() || delay_ <= 0) return RepeatForever::create(DelayTime::create(1.0f));
    return RepeatForever::create(createAnimate(1, false));
}

std::shared_ptr<Animate> FrameAnimation::makeOnceAction(const std::string &prefix, int count,
                                                        float delayPerFrame) {
    return fromPrefix(prefix, count, delayPerFrame).createAnimate(1, true);
}

NodePtr FrameAnimation::makeAnimatedNode(const std::string &prefix, int count, float delayPerFrame,
                                         bool forever, NodePtr node) {
    if (!node) node = Sprite::create(prefix + "1.png");
    FrameAnimation anim = fromPrefix(prefix, count, delayPerFrame);
    // When played once, the node takes itself away after the last frame, so the caller need not
    // track it.
    if (forever)
        node->runAction(anim.createForever());
    else
        node->runAction(Sequence::create(anim.createAnimate(1, false), RemoveSelf::create()));
    return node;
}

}  // namespace engine
