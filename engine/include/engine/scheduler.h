// Timers: callbacks bound to a node (or to no node, for the app itself),
// fired by the director once a frame before the actions. Node::schedule and
// friends are the usual way in; this is what they use.
//
// Rules:
// - Timers and per-frame updates share one list in scheduling order and fire
//   in that order. A timer scheduled from a timer callback starts counting in
//   the next frame; one scheduled earlier in the frame (input) counts this
//   frame's time.
// - A key names a timer of its target; scheduling the same key again
//   replaces the timer in its old slot.
// - A timer of a node that is not running waits (its clock does not advance)
//   until the node runs; cleanup of the node ends it. While it waits the
//   node holds it (see Node::parked_); it comes back to its place in the
//   order.
// - Time accumulates per timer; each elapsed interval fires once, so after a
//   long frame a timer catches up as the actions do (the director cuts a
//   frame to Director::kMaxFrameTime). Past kMaxCatchUp firings in one frame
//   (an interval far below a frame) the rest of that frame is dropped.
// - Unscheduling, rescheduling or removing the node inside the callback is
//   safe; the callback object lives until it returns.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = Node::kRepeatForever;
    static constexpr int kMaxCatchUp = 1000;
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler &) = delete;
    Scheduler &operator=(const Scheduler &) = delete;

    // target may be null: an app-wide timer that is never paused.
    // repeat: extra firings after the first. delay: time before the first
    // firing (0: one interval). interval 0: every frame, with the frame's dt.
    void schedule(Callback cb, Node *target, float interval, unsigned repeat, float delay,
                  const std::string &key);
    void unschedule(const std::string &key, const Node *target);
    bool isScheduled(const std::string &key, const Node *target) const;
    void unscheduleAllForTarget(const Node *target);
    // Per-frame target->update(dt).
    void scheduleUpdate(Node *target);
    void unscheduleUpdate(const Node *target);
    bool isUpdateScheduled(const Node *target) const;

    // Fires what is due. An exception from a callback is reported through
    // the director; the timer stays scheduled.
    void update(float dt);
    void clear();
    // Timers held here (not those waiting on nodes that are not running).
    size_t size() const;

    // A node stops running: its timers move to it. It runs again: they come back.
    void park(Node *target);
    void unpark(Node *target);

private:
    struct Timer;
    std::vector<std::shared_ptr<Timer>> timers_;
    std::shared_ptr<Timer> tombstone_;  // stands in the slot of a parked timer
    int updating_ = 0;
    bool dirty_ = false;
    unsigned long pass_ = 0;
    unsigned long nextSeq_ = 0;
    void add(const std::shared_ptr<Timer> &t);
    void compact();
    // Calls fn for each live timer of target held by the node itself.
    template <class F>
    void forParked(const Node *target, F &&fn) const;
};

}  // namespace engine
