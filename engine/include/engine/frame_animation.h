// Frame animations from numbered images: prefix + "1.png" ... prefix + n + ".png"
// ("main/butterfly/hudie_" with 8 frames is hudie_1.png to hudie_8.png).
// A frame whose image is missing is left out (the texture cache logs it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

class FrameAnimation {
public:
    // More frames than this are a mistake in the caller; the rest are dropped.
    static constexpr int kMaxFrames = 1000;

    FrameAnimation() = default;
    FrameAnimation(std::vector<TexturePtr> frames, float delayPerFrame);

    // Loads the numbered images through the texture cache.
    static FrameAnimation fromPrefix(const std::string &prefix, int count, float delayPerFrame);
    // The resource names fromPrefix reads, in order.
    static std::vector<std::string> framePaths(const std::string &prefix, int count);

    const std::vector<TexturePtr> &frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    size_t size() const { return frames_.size(); }
    bool empty() const { return frames_.empty(); }
    float duration() const { return delay_ * static_cast<float>(frames_.size()); }

    // The frames shown `loops` times; with restoreOriginalFrame the sprite
    // shows the image it showed before once the animation ends or is stopped.
    std::shared_ptr<Animate> createAnimate(unsigned loops = 1,
                                           bool restoreOriginalFrame = false) const;
    // The frames again and again until stopped.
    std::shared_ptr<RepeatForever> createForever() const;

    // Played once, after which the sprite shows its earlier image again.
    static std::shared_ptr<Animate> makeOnceAction(const std::string &prefix, int count,
                                                   float delayPerFrame);
    // Runs the animation on `node` (null: a new sprite showing prefix + "1.png")
    // and returns the node: for ever, or once and then the node removes itself.
    static NodePtr makeAnimatedNode(const std::string &prefix, int count, float delayPerFrame,
                                    bool forever, NodePtr node = nullptr);

private:
    std::vector<TexturePtr> frames_;
    float delay_ = 0;
};

}  // namespace engine
