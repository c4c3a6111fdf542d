/*
 * Animates nodes by progress: startWithTarget notes the target's starting values, step turns
 * elapsed time into a progress that is exactly 1 at the end, and update applies the state for that
 * progress. Sequence, Spawn, Repeat and the eases do not step their members but map their own
 * progress onto them and call update; RepeatForever does step its inner action. A member is
 * started before its updates and stopped when it ends. Stopping clears target_, which the loops
 * test to notice that a callback has stopped them.
 */
#include "engine/action.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/director.h"
#include "engine/log.h"

namespace engine {

namespace {

// Frame times add up in floating point; a boundary counts as reached when
// the elapsed time is this close to it.
constexpr double kEps = 1e-5;
constexpr float kPi = std::numbers::pi_v<float>;

// Rounds to the nearest step and clamps, because an ease may send t below 0 or above 1: from 200
// to 250 at t = 1.2 gives 260, stored as 255 instead of wrapping round.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    float v = a + (static_cast<float>(b) - a) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The end of a composition comes with progress exactly 1 (steps and eases
// deliver it exactly); values above 1 are an ease overshooting.
bool isEnd(float t) { return t >= 1 && t <= 1; }

// The static cast relies on clone() returning the same kind of action as the one it is called on.
// A null action gives a null copy.
template <class T>
std::shared_ptr<T> castClone(const std::shared_ptr<T> &a) {
    return a ? std::static_pointer_cast<T>(a->clone()) : nullptr;
}

}  // namespace

// ------------------------------------------------------------------- bases

void Action::startWithTarget(Node *target) { target_ = target; }

// Clearing the target also marks the action as stopped: the updates test target_ before touching
// the node, so a late update does nothing.
void Action::stop() { target_ = nullptr; }

void ActionInstant::startWithTarget(Node *target) {
    FiniteTimeAction::startWithTarget(target);
    // Reset here so that an instant inside a repeated action can run again in the next round.
    done_ = false;
}

void ActionInstant::step(float /*dt*/) {
    // Set before update, so code called from the update already finds this action finished.
    done_ = true;
    update(1);
}

void ActionInterval::startWithTarget(Node *target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

// A duration of 0 is done from the start, before any step.
bool ActionInterval::isDone() const { return elapsed_ + kEps >= duration_; }

void ActionInterval::step(float dt) {
    // Not capped at the duration: RepeatForever reads the excess to carry it into the next round.
    elapsed_ += dt;
    float t = 1;
    // Dividing only while not done keeps a zero duration out of the division, and leaves t at
    // exactly 1 for the final update, the value isEnd() waits for.
    if (!isDone()) t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    update(t);
}

// --------------------------------------------------------------- intervals

std::shared_ptr<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    return std::make_shared<MoveBy>(duration, delta);
}
// Clones here are built from the creation values alone, so a copy taken from a running action has
// no target and no progress of its own.
ActionPtr MoveBy::clone() const { return create(duration_, delta_); }
ActionPtr MoveBy::reverse() const { return create(duration_, Vec2(-delta_.x, -delta_.y)); }
void MoveBy::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    // With previous_ equal to the start, the first update sees no foreign movement unless
    // something really moved the node in between.
    start_ = previous_ = target->getPosition();
}
// Lets several moves act on one node at once. With a delta of 100, t = 0.5 puts the node at 50; if
// another action then pushes it to 60, start_ becomes 10 and t = 0.6 gives 70, keeping the push.
void MoveBy::update(float t) {
    if (!target_) return;
    // Moves of other actions since the last update shift this one's start.
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<MoveTo> MoveTo::create(float duration, Vec2 end) {
    return std::make_shared<MoveTo>(duration, end);
}
ActionPtr MoveTo::clone() const { return create(duration_, end_); }
void MoveTo::startWithTarget(Node *target) {
    MoveBy::startWithTarget(target);
    // The way to go depends on where the node stands now, so it is worked out at each start, not
    // at creation; a repeated or delayed MoveTo still heads for end_.
    delta_ = end_ - target->getPosition();
}
// Unlike MoveBy it does not take up foreign moves: the path is fixed at the start, and the node
// ends exactly on end_, with no rounding left from start_ + delta_.
void MoveTo::update(float t) {
    if (!target_) return;
    Vec2 p = t >= 1 ? end_ : start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<JumpBy> JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    return std::make_shared<JumpBy>(duration, delta, height, jumps);
}
ActionPtr JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// The height keeps its sign, so the way back is also made of upward arcs; only the travel is
// turned round.
ActionPtr JumpBy::reverse() const {
    return create(duration_, Vec2(-delta_.x, -delta_.y), height_, jumps_);
}
void JumpBy::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // The fraction of the current jump. With 2 jumps, t = 0.25 gives 0.5, the middle of the first
    // one, where 4 * 0.5 * 0.5 = 1 puts the node at the full height.
    float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // Past the end no new jump may begin, so an overshooting ease adds only travel and no arc.
    if (t >= 1) frac = 0;
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + Vec2(delta_.x * t, y);
    target_->setPosition(p);
    previous_ = p;
}

namespace {
// One coordinate of a cubic Bezier curve. The four weights add up to 1; at t = 0.5 they are 1/8,
// 3/8, 3/8 and 1/8.
float bezier(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}
}  // namespace

std::shared_ptr<BezierBy> BezierBy::create(float duration, const BezierConfig &c) {
    return std::make_shared<BezierBy>(duration, c);
}
ActionPtr BezierBy::clone() const { return create(duration_, config_); }
// With control points (0,100) and (100,100) and end (100,0), the reverse gets (0,100), (-100,100)
// and end (-100,0): the same arch, walked from its far foot.
ActionPtr BezierBy::reverse() const {
    // Back along the same curve: the control points seen from the end.
    Vec2 e = config_.end;
    BezierConfig r{config_.control2 - e, config_.control1 - e, Vec2(-e.x, -e.y)};
    return create(duration_, r);
}
void BezierBy::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
// The curve starts at 0 because the points in config_ are relative to the start position. Control
// points (0,100) and (100,100) with end (100,0) give (50,75) at t = 0.5.
Vec2 BezierBy::offsetAt(float t) const {
    if (t >= 1) return config_.end;
    return {bezier(0, config_.control1.x, config_.control2.x, config_.end.x, t),
            bezier(0, config_.control1.y, config_.control2.y, config_.end.y, t)};
}
void BezierBy::update(float t) {
    if (!target_) return;
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + offsetAt(t);
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<BezierTo> BezierTo::create(float duration, const BezierConfig &c) {
    return std::make_shared<BezierTo>(duration, c);
}
ActionPtr BezierTo::clone() const { return create(duration_, absolute_); }
void BezierTo::startWithTarget(Node *target) {
    BezierBy::startWithTarget(target);
    Vec2 s = target->getPosition();
    // absolute_ stays as given and config_ is rebuilt at each start, so a second run from another
    // position still ends at the same point. BezierBy's offsetAt needs the relative form.
    config_ = {absolute_.control1 - s, absolute_.control2 - s, absolute_.end - s};
}
// As in MoveTo, foreign moves are overwritten, not added, and the end point is taken directly from
// absolute_.
void BezierTo::update(float t) {
    if (!target_) return;
    Vec2 p = t >= 1 ? absolute_.end : start_ + offsetAt(t);
    target_->setPosition(p);
    previous_ = p;
}

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float s) {
    return std::make_shared<ScaleTo>(duration, s, s);
}
std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    return std::make_shared<ScaleTo>(duration, sx, sy);
}
ActionPtr ScaleTo::clone() const { return create(duration_, endX_, endY_); }
void ScaleTo::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
// Sets the scale outright, so a scale set by other code during the run lasts only until the next
// update.
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float s) {
    return std::make_shared<ScaleBy>(duration, s, s);
}
std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    return std::make_shared<ScaleBy>(duration, sx, sy);
}
ActionPtr ScaleBy::clone() const { return create(duration_, byX_, byY_); }
ActionPtr ScaleBy::reverse() const {
    // A factor of 0 has no inverse to scale back with. The null result makes a surrounding
    // Sequence or Spawn irreversible too.
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(duration_, 1 / byX_, 1 / byY_);
}
void ScaleBy::startWithTarget(Node *target) {
    ScaleTo::startWithTarget(target);
    // The end is a multiple of the scale found at the start, so each new round of a Repeat builds
    // on the last: a factor of 2 run twice from 1 ends at 4.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

std::shared_ptr<RotateTo> RotateTo::create(float duration, float deg) {
    return std::make_shared<RotateTo>(duration, deg);
}
ActionPtr RotateTo::clone() const { return create(duration_, end_); }
void RotateTo::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
// Turns by the plain difference, not the shorter way round: from 350 to 10 it passes through 180
// at t = 0.5.
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + (end_ - start_) * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float duration, float deg) {
    return std::make_shared<RotateBy>(duration, deg);
}
ActionPtr RotateBy::clone() const { return create(duration_, delta_); }
ActionPtr RotateBy::reverse() const { return create(duration_, -delta_); }
void RotateBy::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

std::shared_ptr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}
ActionPtr FadeTo::clone() const { return create(duration_, end_); }
void FadeTo::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerp8(start_, end_, t));
}

std::shared_ptr<FadeIn> FadeIn::create(float duration) {
    return std::make_shared<FadeIn>(duration);
}
ActionPtr FadeIn::clone() const { return create(duration_); }
ActionPtr FadeIn::reverse() const { return FadeOut::create(duration_); }

std::shared_ptr<FadeOut> FadeOut::create(float duration) {
    return std::make_shared<FadeOut>(duration);
}
ActionPtr FadeOut::clone() const { return create(duration_); }
ActionPtr FadeOut::reverse() const { return FadeIn::create(duration_); }

std::shared_ptr<TintTo> TintTo::create(float duration, Color3B c) {
    return std::make_shared<TintTo>(duration, c);
}
std::shared_ptr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return std::make_shared<TintTo>(duration, Color3B{r, g, b});
}
ActionPtr TintTo::clone() const { return create(duration_, end_); }
void TintTo::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        {lerp8(start_.r, end_.r, t), lerp8(start_.g, end_.g, t), lerp8(start_.b, end_.b, t)});
}

std::shared_ptr<DelayTime> DelayTime::create(float duration) {
    return std::make_shared<DelayTime>(duration);
}
ActionPtr DelayTime::clone() const { return create(duration_); }
// A wait is the same in both directions; returning a copy, not null, keeps a Sequence with delays
// reversible.
ActionPtr DelayTime::reverse() const { return create(duration_); }

// The base class is initialised before frames_, so the frame count is read before the vector is
// moved from. No frames or no loops give a duration of 0.
Animate::Animate(std::vector<TexturePtr> frames, float delay, unsigned loops, bool restore)
    : ActionInterval(delay * static_cast<float>(frames.size()) * static_cast<float>(loops)),
      frames_(std::move(frames)),
      delay_(delay),
      loops_(loops),
      restore_(restore) {}

std::shared_ptr<Animate> Animate::create(std::vector<TexturePtr> frames, float delayPerFrame,
                                         unsigned loops, bool restoreOriginalFrame) {
    return std::make_shared<Animate>(std::move(frames), delayPerFrame, loops, restoreOriginalFrame);
}
// Copies the list but shares the textures, which are held by shared pointers.
ActionPtr Animate::clone() const { return create(frames_, delay_, loops_, restore_); }
ActionPtr Animate::reverse() const {
    std::vector<TexturePtr> r(frames_.rbegin(), frames_.rend());
    return create(std::move(r), delay_, loops_, restore_);
}
void Animate::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update after a start always sets its frame.
    current_ = -1;
    frameTarget_ = dynamic_cast<FrameTarget *>(target);
    original_ = frameTarget_ ? frameTarget_->getDisplayFrame() : nullptr;
    if (!frameTarget_) {
        // Keyed by the target's type name, so the message comes once for each type, not for each
        // node or start. The action still runs out its time, which keeps the timing of a
        // surrounding Sequence.
        logOnce("animate-no-frames:" + target->typeName(),
                "Animate: a " + target->typeName() + " shows no frames; animation ignored");
    }
}
void Animate::stop() {
    // Must come before the base stop, which clears target_. A second stop finds frameTarget_ null
    // and leaves the display alone.
    if (restore_ && frameTarget_ && target_) frameTarget_->setDisplayFrame(original_);
    frameTarget_ = nullptr;
    original_.reset();
    ActionInterval::stop();
}
void Animate::update(float t) {
    if (!target_ || !frameTarget_ || frames_.empty() || loops_ == 0) return;
    size_t total = frames_.size() * loops_;
    auto k = static_cast<size_t>(std::max(0.0f, t) * static_cast<float>(total));
    // At t = 1 the slot would be one past the end and wrap to the first frame; the cap holds the
    // last frame instead.
    if (k >= total) k = total - 1;
    int idx = static_cast<int>(k % frames_.size());
    if (idx != current_) {
        current_ = idx;
        frameTarget_->setDisplayFrame(frames_[static_cast<size_t>(idx)]);
    }
}

// ---------------------------------------------------------------- instants

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
}
ActionPtr CallFunc::clone() const { return create(fn_); }
ActionPtr CallFunc::reverse() const { return create(fn_); }
// Needs no target, unlike CallFuncN. The function may stop the action that contains this one, so
// the compositions check their state after each final update.
void CallFunc::update(float /*t*/) {
    if (fn_) fn_();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node *)> fn) {
    return std::make_shared<CallFuncN>(std::move(fn));
}
ActionPtr CallFuncN::clone() const { return create(fn_); }
ActionPtr CallFuncN::reverse() const { return create(fn_); }
void CallFuncN::update(float /*t*/) {
    if (fn_ && target_) fn_(target_);
}

std::shared_ptr<Show> Show::create() { return std::make_shared<Show>(); }
ActionPtr Show::clone() const { return create(); }
ActionPtr Show::reverse() const { return Hide::create(); }
void Show::update(float /*t*/) {
    if (target_) target_->setVisible(true);
}

std::shared_ptr<Hide> Hide::create() { return std::make_shared<Hide>(); }
ActionPtr Hide::clone() const { return create(); }
ActionPtr Hide::reverse() const { return Show::create(); }
void Hide::update(float /*t*/) {
    if (target_) target_->setVisible(false);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return std::make_shared<RemoveSelf>(cleanup);
}
ActionPtr RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float /*t*/) {
    if (target_) target_->removeFromParent(cleanup_);
}

// ------------------------------------------------------------ compositions

FiniteTimeActionPtr detail::asFinite(const ActionPtr &a) {
    // An action without a finite duration fails this cast and is reported. A null argument passes
    // through without a message here; the constructors of Sequence and Spawn drop and report null
    // members.
    auto f = std::dynamic_pointer_cast<FiniteTimeAction>(a);
    if (a && !f) logError("Sequence/Spawn: an endless action cannot be a member; left out");
    return f;
}

namespace {
// After this the member lists hold no nulls, so the loops over them dereference without a check.
// One message covers however many were dropped.
std::vector<FiniteTimeActionPtr> withoutNulls(std::vector<FiniteTimeActionPtr> v) {
    size_t before = v.size();
    std::erase(v, nullptr);
    if (v.size() != before) logError("Sequence/Spawn: null action left out");
    return v;
}
}  // namespace

// Notes when each member begins on the sequence's own clock: durations 1, 0 and 0.5 give starts 0,
// 1 and 1, and a total of 1.5. Durations are read only here, so a member's duration must not
// change afterwards.
Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions)
    : actions_(withoutNulls(std::move(actions))) {
    double t = 0;
    for (auto &a : actions_) {
        starts_.push_back(t);
        t += a->getDuration();
    }
    setDuration(static_cast<float>(t));
}

std::shared_ptr<Sequence> Sequence::createWithVector(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

ActionPtr Sequence::clone() const {
    std::vector<FiniteTimeActionPtr> c;
    // Members carry running state such as their target and start values, so each copy of the
    // sequence needs members of its own.
    for (auto &a : actions_) c.push_back(castClone(a));
    return createWithVector(std::move(c));
}

void Sequence::forEachMember(const std::function<void(Action &)> &fn) {
    for (auto &a : actions_) fn(*a);
}

ActionPtr Sequence::reverse() const {
    std::vector<FiniteTimeActionPtr> r;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto rev = std::dynamic_pointer_cast<FiniteTimeAction>((*it)->reverse());
        // One member that cannot be reversed makes the whole sequence irreversible, instead of
        // leaving a gap in it.
        if (!rev) return nullptr;
        r.push_back(rev);
    }
    return createWithVector(std::move(r));
}

// No member is started yet: each one starts in update when its turn comes, so it reads the
// position or scale its predecessors left behind.
void Sequence::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Only the running member needs stopping; earlier ones were stopped as they ended and later ones
// never started. Moving current_ past the end is what tells an update still in progress that it
// has been stopped.
void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    current_ = actions_.size();
    ActionInterval::stop();
}

// Walks through as many members as the time has passed. With durations 1, 0 and 0.5 and T = 1.25,
// the first gets its final update, the instant fires, and the last gets (1.25 - 1) / 0.5 = 0.5,
// all in one call. Finished members are not run again if progress falls back.
void Sequence::update(float t) {
    double T = static_cast<double>(t) * duration_;
    while (target_ && current_ < actions_.size()) {
        // Hold the action: a callback may stop this sequence meanwhile.
        FiniteTimeActionPtr a = actions_[current_];
        double start = starts_[current_];
        double d = a->getDuration();
        bool last = current_ + 1 == actions_.size();
        if (!currentStarted_) {
            // Set before the start, so a stop() arriving during the start also reaches this
            // member.
            currentStarted_ = true;
            a->startWithTarget(target_);
        }
        // The last action ends with the sequence (progress exactly 1: an ease
        // may overshoot past 1 and come back); earlier ones when the time
        // reaches their end (instants: their start).
        bool reached = last ? isEnd(t) : T + kEps >= start + d;
        if (!reached) {
            a->update(d > 0 ? static_cast<float>((T - start) / d) : 1.0f);
            return;
        }
        // A member always gets a final update at exactly 1, however far the frame overshot its
        // end, so it lands on its end state before the next one starts from there.
        a->update(1);
        // stop() has then already stopped this member and moved current_ to the end; going on
        // would stop it twice and push current_ past the size.
        if (!target_ || current_ >= actions_.size()) return;  // stopped from inside
        a->stop();
        ++current_;
        currentStarted_ = false;
    }
}

// Lasts as long as its longest member; with no members the duration is 0.
Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions)
    : actions_(withoutNulls(std::move(actions))) {
    float d = 0;
    for (auto &a : actions_) d = std::max(d, a->getDuration());
    setDuration(d);
}

std::shared_ptr<Spawn> Spawn::createWithVector(std::vector<FiniteTimeActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

ActionPtr Spawn::clone() const {
    std::vector<FiniteTimeActionPtr> c;
    for (auto &a : actions_) c.push_back(castClone(a));
    return createWithVector(std::move(c));
}

void Spawn::forEachMember(const std::function<void(Action &)> &fn) {
    for (auto &a : actions_) fn(*a);
}

ActionPtr Spawn::reverse() const {
    std::vector<FiniteTimeActionPtr> r;
    for (auto &a : actions_) {
        auto rev = std::dynamic_pointer_cast<FiniteTimeAction>(a->reverse());
        // As in Sequence, one irreversible member makes the whole group irreversible.
        if (!rev) return nullptr;
        r.push_back(rev);
    }
    return createWithVector(std::move(r));
}

void Spawn::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // All members start together from the same state of the node. The test of target_ ends the
    // loop if starting a member stops this group.
    for (size_t i = 0; i < actions_.size() && target_; ++i) actions_[i]->startWithTarget(target);
}

void Spawn::stop() {
    // finished_ is empty until the first start, so stopping a group that never ran stops no
    // member.
    for (size_t i = 0; i < actions_.size() && i < finished_.size(); ++i) {
        if (!finished_[i]) {
            // Marked before the call, so a nested stop() does not stop the same member twice.
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// Members of 1 and 2 seconds at T = 1.5: the first gets its final update and is stopped, the
// second gets 0.75.
void Spawn::update(float t) {
    double T = static_cast<double>(t) * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeActionPtr a = actions_[i];
        double d = a->getDuration();
        // Several members can count as longest. They wait for progress of exactly 1, so an ease
        // that overshoots and comes back can still move them; shorter ones end once their own time
        // is reached.
        bool longest = d + kEps >= duration_;
        bool reached = longest ? isEnd(t) : T + kEps >= d;
        if (!reached) {
            a->update(d > 0 ? static_cast<float>(T / d) : 1.0f);
            continue;
        }
        a->update(1);
        if (!target_ || finished_[i]) return;  // stopped from inside
        finished_[i] = true;
        a->stop();
    }
}

Repeat::Repeat(FiniteTimeActionPtr inner, unsigned times)
    : inner_(std::move(inner)), times_(times) {
    setDuration(inner_ ? inner_->getDuration() * static_cast<float>(times_) : 0);
}

std::shared_ptr<Repeat> Repeat::create(FiniteTimeActionPtr inner, unsigned times) {
    return std::make_shared<Repeat>(std::move(inner), times);
}

ActionPtr Repeat::clone() const { return create(castClone(inner_), times_); }

ActionPtr Repeat::reverse() const {
    // The rounds are all alike, so reversing the inner action is enough; their number stays the
    // same.
    auto rev = inner_ ? std::dynamic_pointer_cast<FiniteTimeAction>(inner_->reverse()) : nullptr;
    return rev ? create(rev, times_) : nullptr;
}

void Repeat::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    loop_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (inner_ && loop_ < times_) {
        // Set before the inner stop: loop_ below times_ means a round is running, and update
        // checks it after a callback. It also makes a second stop() harmless to the inner action.
        loop_ = times_;
        inner_->stop();
    }
    ActionInterval::stop();
}

// An inner duration of 0.5 run 3 times lasts 1.5. At T = 0.75 the first round is finished and
// stopped, and the second gets (0.75 - 0.5) / 0.5 = 0.5. With an inner duration of 0 all rounds
// run in a single update.
void Repeat::update(float t) {
    if (!inner_) return;
    double d = inner_->getDuration();
    double T = static_cast<double>(t) * duration_;
    FiniteTimeActionPtr inner = inner_;
    while (target_ && loop_ < times_) {
        bool last = loop_ + 1 == times_;
        double loopEnd = (loop_ + 1) * d;
        bool reached = last ? isEnd(t) : T + kEps >= loopEnd;
        if (!reached) {
            inner->update(d > 0 ? static_cast<float>((T - loop_ * d) / d) : 1.0f);
            return;
        }
        inner->update(1);
        if (!target_ || loop_ >= times_) return;  // stopped from inside
        inner->stop();
        ++loop_;
        // Restarting lets the inner action read the node's state again, so a MoveBy of 10 run 3
        // times moves it by 30. After the last round it is left stopped.
        if (loop_ < times_) inner->startWithTarget(target_);
    }
}

std::shared_ptr<RepeatForever> RepeatForever::create(ActionIntervalPtr inner) {
    return std::make_shared<RepeatForever>(std::move(inner));
}

ActionPtr RepeatForever::clone() const { return create(castClone(inner_)); }

ActionPtr RepeatForever::reverse() const {
    auto rev = inner_ ? std::dynamic_pointer_cast<ActionInterval>(inner_->reverse()) : nullptr;
    return rev ? create(rev) : nullptr;
}

void RepeatForever::startWithTarget(Node *target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    // Tested before the base stop clears target_, so the inner action is stopped once per run.
    if (inner_ && target_) inner_->stop();
    Action::stop();
}

// The excess is handed on so that rounds do not drift with the frame rate. With a round of 1
// second and a step of 2.5, two rounds finish and the third is already at 0.5.
void RepeatForever::step(float dt) {
    if (!inner_) return;
    ActionIntervalPtr inner = inner_;
    inner->step(dt);
    // Start the next round with what is left of the frame; a round that ends
    // exactly at the frame's end still starts (its instants fire now).
    for (int rounds = 0; target_ && inner->isDone(); ++rounds) {
        double over = std::max(0.0, inner->getElapsed() - inner->getDuration());
        inner->stop();
        inner->startWithTarget(target_);
        // A round without duration would be done again at once, so it restarts only once per step.
        // The round limit bounds the work when a very short round meets a long frame; the time
        // left over is then dropped.
        if (inner->getDuration() <= 0 || rounds >= 1000) break;
        inner->step(static_cast<float>(over));
    }
}

// ------------------------------------------------------------------- eases

namespace ease {

// Computed sines and cosines may miss 1 by a rounding error, and isEnd() accepts only exactly 1,
// so the end is returned outright here and in the next two.
float sineIn(float t) { return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return t >= 1 ? 1 : std::sin(t * kPi / 2); }
float sineInOut(float t) { return t >= 1 ? 1 : -0.5f * (std::cos(kPi * t) - 1); }

// Dips below 0 before rising: with s = 1, t = 0.25 gives -0.03125 and t = 0.5 is back at 0. A
// larger s dips deeper.
float backIn(float t, float s) { return t * t * ((s + 1) * t - s); }
float backOut(float t, float s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
// A half-size backIn followed by a half-size backOut, which meet at 0.5 when t = 0.5.
float backInOut(float t, float s) {
    float s2 = s * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s2 + 1) * t - s2));
    t -= 2;
    return 0.5f * (t * t * ((s2 + 1) * t + s2)) + 1;
}

// A sine wave whose swing grows as t nears 1. p is the length of one swing in units of t and must
// not be 0. The shift by a quarter of p puts the wave at its peak at the end, so the curve arrives
// at 1.
float elasticIn(float t, float p) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = p / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
}
float elasticOut(float t, float p) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}
// Maps t to the range -1 to 1: the growing wave runs below 0 and the fading one from 0 on, and
// both give 0.5 where they meet.
float elasticInOut(float t, float p) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float s = p / 4;
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) * 0.5f + 1;
}

// The formula alone would give 2^-10, about 0.001, at t = 0, so the start is set to exactly 0.
// exponentialOut does the same for its end, which would otherwise stop just short of 1.
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }
float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }
float exponentialInOut(float t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (2 * t - 1)));
}

// Negative progress is cut to 0, since a negative base with a fractional power is not a number.
// With a rate of 2, t = 0.5 gives 0.25.
float rateIn(float t, float rate) { return std::pow(std::max(t, 0.0f), rate); }
// The root instead of the power, so it starts fast: with a rate of 2, t = 0.25 gives 0.5. The rate
// must not be 0.
float rateOut(float t, float rate) { return std::pow(std::max(t, 0.0f), 1 / rate); }
// With a rate of 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875. The second half also stays
// defined for t above 1, where the base is held at 0.
float rateInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(std::max(t, 0.0f), rate);
    return 1 - 0.5f * std::pow(std::max(2 - t, 0.0f), rate);
}

}  // namespace ease

// Takes the inner action's duration, so easing changes the pace within the run but not its length.
ActionEase::ActionEase(ActionIntervalPtr inner) : inner_(std::move(inner)) {
    setDuration(inner_ ? inner_->getDuration() : 0);
}

void ActionEase::startWithTarget(Node *target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_ && target_) inner_->stop();
    ActionInterval::stop();
}

// The end is passed on as exactly 1 whatever the curve returns, so an eased Sequence, Spawn or
// Repeat can finish its last member. Before that the curve may give values below 0 or above 1.
void ActionEase::update(float t) {
    if (inner_ && target_) inner_->update(t >= 1 ? 1.0f : ease(t));
}

// Expr is pasted into ease(), so it can use t, and p_ in the second macro. clone() copies the
// inner action as well, since two wrappers sharing one would overwrite each other's state;
// reverse() gives null when the inner action has no reverse.
#define ENGINE_DEFINE_EASE(Name, Reverse, Expr)                                                   \
    std::shared_ptr<Name> Name::create(ActionIntervalPtr inner) {                                 \
        return std::make_shared<Name>(std::move(inner));                                          \
    }                                                                                             \
    ActionPtr Name::clone() const { return create(castClone(inner_)); }                           \
    ActionPtr Name::reverse() const {                                                             \
        auto r = inner_ ? std::dynamic_pointer_cast<ActionInterval>(inner_->reverse()) : nullptr; \
        return r ? Reverse::create(r) : nullptr;                                                  \
    }                                                                                             \
    float Name::ease(float t) const { return Expr; }

// Each line names a class, the class its reverse uses, and its curve. Played backwards, a slow
// start becomes a slow end, so In and Out swap while InOut keeps its own kind. The second group
// follows the same pattern and hands its parameter on to clones and reverses.
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, ease::sineIn(t))
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, ease::sineOut(t))
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut, ease::sineInOut(t))
ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, ease::backIn(t))
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, ease::backOut(t))
ENGINE_DEFINE_EASE(EaseBackInOut, EaseBackInOut, ease::backInOut(t))
ENGINE_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, ease::exponentialIn(t))
ENGINE_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, ease::exponentialOut(t))
ENGINE_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, ease::exponentialInOut(t))
#undef ENGINE_DEFINE_EASE

#define ENGINE_DEFINE_EASE_P(Name, Reverse, Expr)                                                 \
    std::shared_ptr<Name> Name::create(ActionIntervalPtr inner, float p) {                        \
        return std::make_shared<Name>(std::move(inner), p);                                       \
    }                                                                                             \
    ActionPtr Name::clone() const { return create(castClone(inner_), p_); }                       \
    ActionPtr Name::reverse() const {                                                             \
        auto r = inner_ ? std::dynamic_pointer_cast<ActionInterval>(inner_->reverse()) : nullptr; \
        return r ? Reverse::create(r, p_) : nullptr;                                              \
    }                                                                                             \
    float Name::ease(float t) const { return Expr; }

ENGINE_DEFINE_EASE_P(EaseElasticIn, EaseElasticOut, ease::elasticIn(t, p_))
ENGINE_DEFINE_EASE_P(EaseElasticOut, EaseElasticIn, ease::elasticOut(t, p_))
ENGINE_DEFINE_EASE_P(EaseElasticInOut, EaseElasticInOut, ease::elasticInOut(t, p_))
ENGINE_DEFINE_EASE_P(EaseIn, EaseOut, ease::rateIn(t, p_))
ENGINE_DEFINE_EASE_P(EaseOut, EaseIn, ease::rateOut(t, p_))
ENGINE_DEFINE_EASE_P(EaseInOut, EaseInOut, ease::rateInOut(t, p_))
#undef ENGINE_DEFINE_EASE_P

}  // namespace engine
