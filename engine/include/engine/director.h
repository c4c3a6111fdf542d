// Director: the running scene, the logical screen, the frame loop and the
// three engine services every node uses (timers, actions, input). One per
// process; tests start over with Director::reset().
//
// One frame (mainLoop) is, in order: the input queued since the last frame
// (touches, key releases; dropped while a transition runs or a scene change
// is pending), the timers and per-frame updates, the actions, then a pending
// scene change or the running transition. Rendering is separate (render), so
// the director works with no renderer at all.
//
// A frame covers at most kMaxFrameTime: a longer stall is cut to it, alike
// for timers, actions and transitions, so they stay in step.
//
// Time: a frame of dt covers the time from the previous frame to this one.
// Input and anything started between frames happen at its start, so a timer
// or action started there counts this frame's dt; what timers, actions and
// scene hooks start happens at its end and counts from the next frame. Thus a
// 0.2 s action started by a touch, or chained after another action, ends
// exactly 0.2 s (12 frames) of frame time later.
//
// An exception escaping a touch, key, timer or action callback is caught,
// logged with the call trace, and the frame goes on; with strict errors on it
// ends the director with exit status 3 instead.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/action.h"
#include "engine/action_manager.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/touch.h"
#include "engine/types.h"

namespace engine {

class Renderer;

enum class ResolutionPolicy {
    ShowAll,      // the whole design area, uniformly scaled, bands where needed
    FixedWidth,   // design width kept; logical height from the frame's shape
    FixedHeight,  // design height kept; logical width from the frame's shape
};

// Mapping of design units to frame pixels:
//   pixelX = offsetX + designX * scale
//   pixelY = frame.height - (offsetY + designY * scale)   (frame y points down)
struct Viewport {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    Size frame;
};

class Director {
public:
    static Director &getInstance();
    // Purges the running scene (cleanup called) and drops the instance; the
    // next getInstance() makes a fresh one.
    static void reset();

    // -- screen
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The device frame in pixels (points of the window).
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return viewport_.frame; }
    // The logical screen in design units.
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    const Viewport &getViewport() const { return viewport_; }
    Vec2 designToFrame(Vec2 design) const;
    Vec2 frameToDesign(Vec2 pixel) const;

    // -- scenes
    // Makes `scene` the running scene at once (enter and transition-finished).
    // With a scene already running this is replaceScene.
    void runWithScene(const ScenePtr &scene);
    // Replaces the running scene at the scene step of the current frame (or of
    // the next frame when called outside mainLoop). A TransitionScene brings its
    // scene in over the running one. The first change asked for wins: later
    // ones before it is made are refused with a log line, and the old scene
    // gets no more input once one is pending. A replacement asked for while a
    // transition runs first finishes that one. Replacing the running scene by
    // itself (directly or as a transition's scene) is refused with a log line.
    // A touch that is down when the change starts is cancelled.
    void replaceScene(const ScenePtr &scene);
    // The running scene (during a transition, the TransitionScene).
    ScenePtr getRunningScene() const { return running_; }
    bool isInTransition() const;
    // True from a replaceScene until the change is made.
    bool isScenePending() const { return hasPending_; }
    // Removes the running scene (onExit, cleanup), any pending one, every
    // timer, action and listener, and the input queue. The screen settings
    // and an end already asked for are kept.
    void purge();

    // -- ending the process
    void end(int status = 0);
    bool isEnded() const { return ended_; }
    // Forgets an end (for a driver that starts the game over).
    void clearEnded() {
        ended_ = false;
        exitStatus_ = 0;
    }
    int getExitStatus() const { return exitStatus_; }

    // -- frames
    // Longest frame: the window's frame loop and mainLoop cut dt to this.
    static constexpr float kMaxFrameTime = 0.25f;
    void mainLoop(float dt);
    // Draws the running scene (both scenes during a transition).
    void render(Renderer &r);
    unsigned long getTotalFrames() const { return totalFrames_; }
    // True from the timers on to the end of a frame: the frame's time has
    // been reached, so anything started now counts from the next frame.
    bool isPastInput() const { return inLoop_ && pastInput_; }
    // Seconds of frame time since the director was made.
    double getTotalTime() const { return totalTime_; }

    // -- input, delivered at the start of the next frame
    void queueTouch(TouchPhase phase, Vec2 designPoint);
    void queueKeyReleased(KeyCode code);
    // Typed text, as a keyboard's text input gives it.
    void queueText(const std::string &text);
    // Gives every node in the running scene its drawing-order serial.
    void updateDrawOrder();
    // The same for any tree: serials in drawing order, nodes lifted by a
    // negative global z first and by a positive one last. The lifted nodes
    // are returned in drawing order when asked for.
    static void assignDrawOrder(Node *root, std::vector<Node *> *below = nullptr,
                                std::vector<Node *> *above = nullptr);

    // -- errors in callbacks
    void setStrictErrors(bool on) { strict_ = on; }
    bool isStrictErrors() const { return strict_; }
    // Runs fn; an exception is reported as coming from `what` and swallowed.
    // Returns false when one was thrown.
    template <class F>
    bool guarded(const char *what, F &&fn) {
        try {
            fn();
            return true;
        } catch (const std::exception &e) {
            reportCallbackError(what, e.what());
        } catch (...) {
            reportCallbackError(what, "unknown exception");
        }
        return false;
    }
    void reportCallbackError(const char *what, const char *message);
    // How many exceptions callbacks have thrown.
    unsigned getCallbackErrorCount() const { return errorCount_; }

    // -- services
    Scheduler &getScheduler() { return scheduler_; }
    ActionManager &getActionManager() { return actions_; }
    EventDispatcher &getEventDispatcher() { return events_; }

    ~Director();
    Director(const Director &) = delete;
    Director &operator=(const Director &) = delete;

private:
    Director();
    void updateViewport();
    void applyPendingScene();
    void startScene(const ScenePtr &scene);
    void finishTransition();
    void deliverInput();

    struct InputEvent {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        Vec2 point;
        KeyCode key = KeyCode::Unknown;
        std::string text;  // typed text (a key event that carries text)
    };

    Size design_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
    Size winSize_{720, 1280};
    Viewport viewport_{1, 0, 0, {720, 1280}};

    ScenePtr running_;
    ScenePtr pending_;
    bool hasPending_ = false;
    bool inLoop_ = false;
    bool pastInput_ = false;

    bool ended_ = false;
    int exitStatus_ = 0;
    bool strict_ = false;
    unsigned errorCount_ = 0;
    unsigned long totalFrames_ = 0;
    double totalTime_ = 0;

    std::vector<InputEvent> input_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
};

}  // namespace engine
