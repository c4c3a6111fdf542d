// Actions: timed changes of a node (move, scale, fade, ...), instants
// (call, show, remove) and their compositions. Made with create(), run with
// Node::runAction. The director steps every running action once a frame, in
// start order, after the timers.
//
// Timing: an interval action's elapsed time grows by each frame's dt, from
// the frame it is started in when started by input or between frames, from
// the next one when started by a timer, another action or a scene hook (see
// director.h). In a Sequence an instant fires in the frame whose elapsed time
// reaches its start (a CallFunc first in a sequence fires in the first step,
// one after a 0.2 s delay in the frame the delay ends).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/types.h"

namespace engine {

class FiniteTimeAction;
class ActionInterval;
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;
using ActionIntervalPtr = std::shared_ptr<ActionInterval>;

class Action : public std::enable_shared_from_this<Action> {
public:
    static constexpr int kInvalidTag = -1;

    Action() = default;
    virtual ~Action() = default;
    Action(const Action &) = delete;
    Action &operator=(const Action &) = delete;

    // A fresh, unstarted copy.
    virtual ActionPtr clone() const = 0;
    // The opposite action where one is natural, else null.
    virtual ActionPtr reverse() const { return nullptr; }

    // Binds the action to its target and takes the start values from it.
    virtual void startWithTarget(Node *target);
    // Called once when the action ends or is stopped.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds (called by the director for top-level actions).
    virtual void step(float dt) = 0;
    // Applies progress t in 0..1 (eases may pass values slightly outside).
    virtual void update(float /*t*/) {}

    // Calls fn for each action this one is made of (the members of a
    // Sequence or Spawn, the inner action of a Repeat or an ease); not
    // recursive.
    virtual void forEachMember(const std::function<void(Action &)> & /*fn*/) {}

    // The target while the action runs (the director keeps it alive during
    // step and update).
    Node *getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node *target_ = nullptr;
    int tag_ = kInvalidTag;

private:
    friend class ActionManager;
    bool managed_ = false;  // part of an action the action manager runs
};

// An action with a known duration (instants have 0).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }

protected:
    float duration_ = 0;
};

// Happens at once, in its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node *target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    bool done_ = false;
};

// Runs over its duration; update(t) gets elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node *target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration = 0) { setDuration(duration); }
    double elapsed_ = 0;
};

// ---------------------------------------------------------------- intervals

class MoveBy : public ActionInterval {
public:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;  // last position set, so moves running together add up
};

// Unlike MoveBy, which adds up with other moves of the node, MoveTo follows
// its line from the start position and ends exactly at `end`, whatever else
// set the position meanwhile.
class MoveTo : public MoveBy {
public:
    MoveTo(float duration, Vec2 end) : MoveBy(duration, {}), end_(end) {}
    static std::shared_ptr<MoveTo> create(float duration, Vec2 end);
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return nullptr; }
    void startWithTarget(Node *target) override;
    void update(float t) override;

private:
    Vec2 end_;
};

// Hops along delta: `jumps` arcs of the given height.
class JumpBy : public ActionInterval {
public:
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : ActionInterval(duration), delta_(delta), height_(height), jumps_(jumps) {}
    static std::shared_ptr<JumpBy> create(float duration, Vec2 delta, float height, int jumps);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;
    void update(float t) override;

private:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

// Cubic Bezier: two control points and the end point.
struct BezierConfig {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};

// Points relative to the start position.
class BezierBy : public ActionInterval {
public:
    BezierBy(float duration, const BezierConfig &c) : ActionInterval(duration), config_(c) {}
    static std::shared_ptr<BezierBy> create(float duration, const BezierConfig &c);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;
    void update(float t) override;

protected:
    // Point of the curve at progress t, relative to the start.
    Vec2 offsetAt(float t) const;
    BezierConfig config_;
    Vec2 start_;
    Vec2 previous_;
};

// Points in the parent's space. Like MoveTo it keeps to its curve and ends
// exactly at the end point, whatever else set the position meanwhile.
class BezierTo : public BezierBy {
public:
    BezierTo(float duration, const BezierConfig &c) : BezierBy(duration, c), absolute_(c) {}
    static std::shared_ptr<BezierTo> create(float duration, const BezierConfig &c);
    ActionPtr clone() const override;
    ActionPtr reverse() const override { return nullptr; }
    void startWithTarget(Node *target) override;
    void update(float t) override;

private:
    BezierConfig absolute_;
};

class ScaleTo : public ActionInterval {
public:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    static std::shared_ptr<ScaleTo> create(float duration, float s);
    static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
    ActionPtr clone() const override;
    void startWithTarget(Node *target) override;
    void update(float t) override;

protected:
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale by the factors.
class ScaleBy : public ScaleTo {
public:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    static std::shared_ptr<ScaleBy> create(float duration, float s);
    static std::shared_ptr<ScaleBy> create(float duration, float sx, float sy);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;

private:
    float byX_, byY_;
};

// Turns from the current rotation straight to the given angle (no wrapping:
// 0 to 720 is two full turns).
class RotateTo : public ActionInterval {
public:
    RotateTo(float duration, float deg) : ActionInterval(duration), end_(deg) {}
    static std::shared_ptr<RotateTo> create(float duration, float deg);
    ActionPtr clone() const override;
    void startWithTarget(Node *target) override;
    void update(float t) override;

private:
    float end_;
    float start_ = 0;
};

class RotateBy : public ActionInterval {
public:
    RotateBy(float duration, float deg) : ActionInterval(duration), delta_(deg) {}
    static std::shared_ptr<RotateBy> create(float duration, float deg);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;
    void update(float t) override;

private:
    float delta_;
    float start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    static std::shared_ptr<FadeTo> create(float duration, uint8_t opacity);
    ActionPtr clone() const override;
    void startWithTarget(Node *target) override;
    void update(float t) override;

protected:
    uint8_t end_;
    uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
public:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    static std::shared_ptr<FadeIn> create(float duration);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

class FadeOut : public FadeTo {
public:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    static std::shared_ptr<FadeOut> create(float duration);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

class TintTo : public ActionInterval {
public:
    TintTo(float duration, Color3B c) : ActionInterval(duration), end_(c) {}
    static std::shared_ptr<TintTo> create(float duration, Color3B c);
    static std::shared_ptr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    ActionPtr clone() const override;
    void startWithTarget(Node *target) override;
    void update(float t) override;

private:
    Color3B end_;
    Color3B start_;
};

class DelayTime : public ActionInterval {
public:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    static std::shared_ptr<DelayTime> create(float duration);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
};

// What a frame animation drives; sprites implement it.
class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    virtual void setDisplayFrame(TexturePtr frame) = 0;
    virtual TexturePtr getDisplayFrame() const = 0;
};

// Shows the frames in order, `delay` seconds each, `loops` times. With
// restoreOriginalFrame the target shows its earlier frame again at the end.
// A target that is no FrameTarget is left alone (logged once).
class Animate : public ActionInterval {
public:
    Animate(std::vector<TexturePtr> frames, float delay, unsigned loops, bool restore);
    static std::shared_ptr<Animate> create(std::vector<TexturePtr> frames, float delayPerFrame,
                                           unsigned loops = 1, bool restoreOriginalFrame = false);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;
    void stop() override;
    void update(float t) override;
    const std::vector<TexturePtr> &getFrames() const { return frames_; }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return current_; }

private:
    std::vector<TexturePtr> frames_;
    float delay_;
    unsigned loops_;
    bool restore_;
    int current_ = -1;
    TexturePtr original_;
    FrameTarget *frameTarget_ = nullptr;
};

// ----------------------------------------------------------------- instants

class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
};

// A call that gets the target node.
class CallFuncN : public ActionInstant {
public:
    explicit CallFuncN(std::function<void(Node *)> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFuncN> create(std::function<void(Node *)> fn);
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(float t) override;

private:
    std::function<void(Node *)> fn_;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create();
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create();
    ActionPtr clone() const override;
    ActionPtr reverse() const override;
    void update(float t) override;
};

// Removes the target from its parent (with cleanup by default, which also
// ends this action and every other one on the node).
class RemoveSelf : public ActionInstant {
public:
    explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
    static std::shared_ptr<RemoveSelf> create(bool cleanup = true);
    ActionPtr clone() const override;
    void update(float t) override;

private:
    bool cleanup_;
};

// ------------------------------------------------------------ compositions

namespace detail {
// Members of a Sequence or Spawn: finite actions, or plain action pointers
// (as reverse() and clone() give) that hold one; anything else is left out.
FiniteTimeActionPtr asFinite(const ActionPtr &a);
template <class A>
FiniteTimeActionPtr member(A &&a) {
    if constexpr (std::is_convertible_v<A, FiniteTimeActionPtr>) {
        return FiniteTimeActionPtr(std::forward<A>(a));
    } else {
        return asFinite(ActionPtr(std::forward<A>(a)));
    }
}
}  // namespace detail

// One action after another.
class Sequence : public ActionInterval {
public:
    explicit Sequence(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Sequence> create(A &&...actions) {
        return createWithVector({detail::member(std::forward<A>(actions))...});
    }
    static std::shared_ptr<Sequence> createWithVector(std::vector<FiniteTimeActionPtr> actions);
    ActionPtr clone() const override;
    void forEachMember(const std::function<void(Action &)> &fn) override;
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<double> starts_;  // start time of each action
    size_t current_ = 0;          // first action not yet finished
    bool currentStarted_ = false;
};

// Actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    explicit Spawn(std::vector<FiniteTimeActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Spawn> create(A &&...actions) {
        return createWithVector({detail::member(std::forward<A>(actions))...});
    }
    static std::shared_ptr<Spawn> createWithVector(std::vector<FiniteTimeActionPtr> actions);
    ActionPtr clone() const override;
    void forEachMember(const std::function<void(Action &)> &fn) override;
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<FiniteTimeActionPtr> actions_;
    std::vector<bool> finished_;
};

// The action `times` times in a row.
class Repeat : public ActionInterval {
public:
    Repeat(FiniteTimeActionPtr inner, unsigned times);
    static std::shared_ptr<Repeat> create(FiniteTimeActionPtr inner, unsigned times);
    ActionPtr clone() const override;
    void forEachMember(const std::function<void(Action &)> &fn) override {
        if (inner_) fn(*inner_);
    }
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;
    void stop() override;
    void update(float t) override;

private:
    FiniteTimeActionPtr inner_;
    unsigned times_;
    unsigned loop_ = 0;  // loops finished
};

// The action again and again until stopped; never done.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionIntervalPtr inner) : inner_(std::move(inner)) {}
    static std::shared_ptr<RepeatForever> create(ActionIntervalPtr inner);
    ActionPtr clone() const override;
    void forEachMember(const std::function<void(Action &)> &fn) override {
        if (inner_) fn(*inner_);
    }
    ActionPtr reverse() const override;
    void startWithTarget(Node *target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    const ActionIntervalPtr &getInner() const { return inner_; }

private:
    ActionIntervalPtr inner_;
};

// ------------------------------------------------------------------- eases

// The easing curves, usable on their own (t in 0..1; 0 maps to 0, 1 to 1).
namespace ease {
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t, float overshoot = 1.70158f);
float backOut(float t, float overshoot = 1.70158f);
float backInOut(float t, float overshoot = 1.70158f);
float elasticIn(float t, float period = 0.3f);
float elasticOut(float t, float period = 0.3f);
float elasticInOut(float t, float period = 0.3f);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);
}  // namespace ease

// Wraps an interval action and bends its progress through a curve.
class ActionEase : public ActionInterval {
public:
    void forEachMember(const std::function<void(Action &)> &fn) override {
        if (inner_) fn(*inner_);
    }
    void startWithTarget(Node *target) override;
    void stop() override;
    void update(float t) override;
    const ActionIntervalPtr &getInner() const { return inner_; }
    // The curve applied to the progress.
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(ActionIntervalPtr inner);
    ActionIntervalPtr inner_;
};

#define ENGINE_DECLARE_EASE(Name)                                                \
    class Name : public ActionEase {                                             \
    public:                                                                      \
        explicit Name(ActionIntervalPtr inner) : ActionEase(std::move(inner)) {} \
        static std::shared_ptr<Name> create(ActionIntervalPtr inner);            \
        ActionPtr clone() const override;                                        \
        ActionPtr reverse() const override;                                      \
        float ease(float t) const override;                                      \
    };

ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
#undef ENGINE_DECLARE_EASE

// Elastic eases take a period (0.3 by default).
#define ENGINE_DECLARE_EASE_P(Name, Param, Default)                                          \
    class Name : public ActionEase {                                                         \
    public:                                                                                  \
        Name(ActionIntervalPtr inner, float p) : ActionEase(std::move(inner)), p_(p) {}      \
        static std::shared_ptr<Name> create(ActionIntervalPtr inner, float Param = Default); \
        ActionPtr clone() const override;                                                    \
        ActionPtr reverse() const override;                                                  \
        float ease(float t) const override;                                                  \
                                                                                             \
    private:                                                                                 \
        float p_;                                                                            \
    };

ENGINE_DECLARE_EASE_P(EaseElasticIn, period, 0.3f)
ENGINE_DECLARE_EASE_P(EaseElasticOut, period, 0.3f)
ENGINE_DECLARE_EASE_P(EaseElasticInOut, period, 0.3f)
// Rate eases: t^rate (in), t^(1/rate) (out), and both halves (in-out).
ENGINE_DECLARE_EASE_P(EaseIn, rate, 2.0f)
ENGINE_DECLARE_EASE_P(EaseOut, rate, 2.0f)
ENGINE_DECLARE_EASE_P(EaseInOut, rate, 2.0f)
#undef ENGINE_DECLARE_EASE_P

}  // namespace engine
