/*
 * Runs timed callbacks and per-frame node updates from one list, timers_, in scheduling order.
 * schedule and scheduleUpdate build a Timer and pass it to add; update walks the list once a frame
 * and fires what is due. Timers of a node that is not running are parked on the node itself, so
 * lookups and cancellations search both places. Callbacks may schedule or cancel while the list is
 * being walked, so timers are only marked dead then, and compact erases them once the outermost
 * update is over.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/log.h"
#include "parking.h"

namespace engine {

namespace {
constexpr double kEps = 1e-5;
const std::string kUpdateKey = "\x01update";  // no game key starts with \x01
}  // namespace

// A timer is identified by its raw target and key together. raw is only compared, while target is
// locked whenever the node is really used, so a destroyed node is never reached through a timer.
struct Scheduler::Timer {
    Callback cb;
    NodeWeak target;
    Node *raw = nullptr;  // identity only
    bool hasTarget = false;
    bool isUpdate = false;
    std::string key;
    double interval = 0;
    unsigned repeat = kRepeatForever;
    double delay = 0;
    double elapsed = 0;
    bool useDelay = false;
    unsigned fired = 0;
    bool dead = false;
    bool parked = false;  // held by its node, not running
    bool listed = true;   // in timers_
    unsigned long seq = 0;  // place in scheduling order
    unsigned long bornInPass = 0;  // non-zero: made during that update pass

    bool sameTarget(const Node *n) const { return raw == n; }
};

// The tombstone is dead from the start, so a slot in timers_ that holds it is skipped by the loops
// and erased by compact.
Scheduler::Scheduler() : tombstone_(std::make_shared<Timer>()) { tombstone_->dead = true; }
Scheduler::~Scheduler() = default;

template <class F>
void Scheduler::forParked(const Node *target, F &&fn) const {
    if (!target) return;
    for (const Node::Parked &p : target->parked_) {
        // The node's list can hold entries of other owners, and the cast below is valid only for
        // this scheduler's own.
        if (p.owner != this) continue;
        auto t = std::static_pointer_cast<Timer>(p.entry);
        if (!t->dead) fn(*t);
    }
}

void Scheduler::park(Node *target) {
    if (parking::park(timers_, target->parked_, this, tombstone_,
                      [target](const Timer &t) { return t.hasTarget && t.raw == target; }))
        dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::unpark(Node *target) {
    parking::unpark(timers_, target->parked_, this, updating_ != 0);
}

void Scheduler::add(const std::shared_ptr<Timer> &t) {
    // A timer made by a callback waits for the next pass. Otherwise one appended during the walk
    // would be reached in the same frame and charged with a dt from before it existed. 0 matches
    // no pass, because pass_ is raised before its first use.
    t->bornInPass = updating_ ? pass_ : 0;
    t->seq = ++nextSeq_;
    if (t->raw) {
        forParked(t->raw, [&](Timer &old) {
            if (old.key == t->key) old.dead = true;  // replaced
        });
    }
    for (auto &slot : timers_) {
        if (!slot->dead && slot->sameTarget(t->raw) && slot->key == t->key &&
            slot->hasTarget == t->hasTarget) {
            // Same key again: the new timer takes the old one's place.
            t->seq = slot->seq;
            // The old timer is marked as well as replaced, because update may be running its
            // callback right now and checks dead before firing it again.
            slot->dead = true;
            slot = t;
            return;
        }
    }
    timers_.push_back(t);
}

void Scheduler::schedule(Callback cb, Node *target, float interval, unsigned repeat, float delay,
                         const std::string &key) {
    auto t = std::make_shared<Timer>();
    if (target) {
        t->target = target->weak_from_this();
        // weak_from_this yields an empty pointer for a node that no shared_ptr owns. Such a timer
        // would look expired at once, so it is refused with a log line.
        if (t->target.expired()) {
            logError("schedule: the node is not held by a shared pointer; timer '" + key +
                     "' ignored");
            return;
        }
        t->hasTarget = true;
        t->raw = target;
        target->servicesUsed_ |= Node::kUsesTimers;
    }
    t->cb = std::move(cb);
    t->key = key;
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    // Without a delay the first call comes after one full interval. With a delay of 1 and an
    // interval of 0.5, calls fall at 1, 1.5 and 2.
    t->useDelay = delay > 0;
    add(t);
    if (target && !target->isRunning()) park(target);
}

void Scheduler::unschedule(const std::string &key, const Node *target) {
    // With no target this does nothing, and the loop below then matches the timers that were
    // scheduled without one.
    forParked(target, [&](Timer &t) {
        if (t.key == key) t.dead = true;
    });
    for (auto &t : timers_) {
        if (!t->dead && t->sameTarget(target) && t->key == key) {
            t->dead = true;
            dirty_ = true;
        }
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string &key, const Node *target) const {
    bool found = false;
    forParked(target, [&](Timer &t) { found = found || t.key == key; });
    if (found) return true;
    for (auto &t : timers_) {
        // A timer whose node is gone may linger until update notices it, and does not count as
        // scheduled.
        if (!t->dead && t->sameTarget(target) && t->key == key &&
            (!t->hasTarget || !t->target.expired()))
            return true;
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(const Node *target) {
    // Timers without a target are left alone; they end by key or through clear.
    if (!target) return;
    forParked(target, [](Timer &t) { t.dead = true; });
    for (auto &t : timers_) {
        if (!t->dead && t->hasTarget && t->sameTarget(target)) {
            t->dead = true;
            dirty_ = true;
        }
    }
    if (!updating_) compact();
}

void Scheduler::scheduleUpdate(Node *target) {
    // A second request keeps the existing timer and its place, unlike schedule, which replaces a
    // timer with the same key.
    if (!target || isUpdateScheduled(target)) return;
    auto t = std::make_shared<Timer>();
    t->target = target->weak_from_this();
    if (t->target.expired()) {
        logError("scheduleUpdate: the node is not held by a shared pointer; ignored");
        return;
    }
    t->hasTarget = true;
    t->raw = target;
    target->servicesUsed_ |= Node::kUsesTimers;
    t->isUpdate = true;
    t->key = kUpdateKey;
    add(t);
    if (!target->isRunning()) park(target);
}

void Scheduler::unscheduleUpdate(const Node *target) { unschedule(kUpdateKey, target); }

bool Scheduler::isUpdateScheduled(const Node *target) const {
    return isScheduled(kUpdateKey, target);
}

void Scheduler::update(float dt) {
    Director &dir = Director::getInstance();
    // A counter and not a flag, so an update started from inside a callback does not compact the
    // list under the outer loop.
    ++updating_;
    const unsigned long pass = ++pass_;
    // By index with the size read anew each time, because a callback may append to timers_ and
    // invalidate iterators.
    for (size_t i = 0; i < timers_.size(); ++i) {
        std::shared_ptr<Timer> t = timers_[i];  // alive while its callback runs
        if (t->dead || t->parked || t->bornInPass == pass) continue;
        NodePtr node;
        if (t->hasTarget) {
            node = t->target.lock();  // alive while its callback runs
            if (!node) {
                t->dead = true;
                dirty_ = true;
                continue;
            }
            if (!node->isRunning()) continue;  // paused until it enters
        }
        if (t->isUpdate) {
            dir.guarded("update", [&] { node->update(dt); });
            continue;
        }
        t->elapsed += dt;
        int fires = 0;
        // Fires once for each interval that has passed: an interval of 0.5 and a frame of 1.2 give
        // two calls with 0.5 each, and 0.2 stays for the next frame. The callback may cancel or
        // park its own timer, so both flags are checked again each round.
        while (!t->dead && !t->parked && fires < kMaxCatchUp) {
            double need = t->useDelay ? t->delay : t->interval;
            if (t->elapsed + kEps < need) break;
            double arg;
            if (need <= 0) {
                arg = t->elapsed;
                t->elapsed = 0;
            } else {
                arg = need;
                // Clamped because the tolerance can let a timer fire slightly early, which would
                // leave a negative rest.
                t->elapsed = std::max(0.0, t->elapsed - need);
            }
            t->useDelay = false;
            ++t->fired;
            ++fires;
            // repeat counts the calls after the first: 0 fires once, and 2 fires three times.
            if (t->repeat != kRepeatForever && t->fired > t->repeat) {
                // Marked before the call so the callback may schedule the key anew.
                t->dead = true;
                dirty_ = true;
            }
            dir.guarded("timer", [&] { t->cb(static_cast<float>(arg)); });
            if (t->interval <= 0) break;  // every-frame timers fire once a frame
        }
        if (!t->dead && fires >= kMaxCatchUp && t->interval > 0 && t->elapsed >= t->interval)
            t->elapsed = 0;  // a very long frame: the rest of it is dropped
    }
    --updating_;
    if (!updating_) compact();
}

void Scheduler::clear() {
    for (auto &t : timers_) t->dead = true;  // those parked on nodes go with them
    dirty_ = true;
    if (!updating_) compact();
}

size_t Scheduler::size() const {
    size_t n = 0;
    for (auto &t : timers_) {
        // Counts what could fire: parked timers and those whose node is gone are left out.
        if (!t->dead && !t->parked && (!t->hasTarget || !t->target.expired())) ++n;
    }
    return n;
}

// Must not run during update, as erasing would shift the slots its index walks over; callers check
// updating_ first.
void Scheduler::compact() {
    if (!dirty_) return;
    std::erase_if(timers_, [](const std::shared_ptr<Timer> &t) { return t->dead; });
    dirty_ = false;
}

}  // namespace engine
