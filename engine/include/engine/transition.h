// Scene transitions: a TransitionScene given to Director::replaceScene
// brings its scene in over the running one.
//
// Order of events: when the transition starts the new scene gets onEnter (the
// old one keeps running and gets onExitTransitionDidStart); when it ends the
// old scene gets onExit and cleanup, the new scene becomes the running scene
// and gets onEnterTransitionDidFinish. Input is ignored while it runs.
// Drawing only: neither scene is moved or changed by the effect.
#pragma once

#include <memory>

#include "engine/scene.h"

namespace engine {

class TransitionScene;
using TransitionScenePtr = std::shared_ptr<TransitionScene>;

class TransitionScene : public Scene {
public:
    TransitionScene(float duration, ScenePtr in);
    std::string typeName() const override { return "TransitionScene"; }

    const ScenePtr &getInScene() const { return in_; }
    const ScenePtr &getOutScene() const { return out_; }
    float getDuration() const { return duration_; }
    double getElapsed() const { return elapsed_; }
    // 0..1.
    float getProgress() const;
    bool isFinished() const { return finished_; }

    // Called by the director.
    void start(ScenePtr out);
    // Advances; returns true once the transition has reached its end.
    bool advance(float dt);
    // Ends it: the old scene exits and is cleaned up; returns the new scene
    // (the caller makes it the running scene and calls its
    // onEnterTransitionDidFinish).
    ScenePtr finish();

    void visit(Renderer &r, const DrawState &parent) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    // Draws both scenes for progress p (0..1).
    virtual void drawScenes(Renderer &r, const DrawState &base, float p);

    float duration_;
    double elapsed_ = 0;
    bool finished_ = false;
    ScenePtr in_;
    ScenePtr out_;
};

// The new scene slides in from the left over the old one, which stays put.
class TransitionSlideInL : public TransitionScene {
public:
    using TransitionScene::TransitionScene;
    static std::shared_ptr<TransitionSlideInL> create(float duration, ScenePtr in);
    std::string typeName() const override { return "TransitionSlideInL"; }

protected:
    void drawScenes(Renderer &r, const DrawState &base, float p) override;
};

// The new scene is revealed through a centred rectangle growing from nothing
// to the whole screen.
class TransitionProgressInOut : public TransitionScene {
public:
    using TransitionScene::TransitionScene;
    static std::shared_ptr<TransitionProgressInOut> create(float duration, ScenePtr in);
    std::string typeName() const override { return "TransitionProgressInOut"; }

protected:
    void drawScenes(Renderer &r, const DrawState &base, float p) override;
};

}  // namespace engine
