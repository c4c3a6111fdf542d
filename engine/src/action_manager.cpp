/*
 * Runs actions on nodes and keeps them until they finish or are removed. An action added to a
 * running node sits in entries_, which update() steps in list order; one whose node is not running
 * is parked with that node. Stepping or stopping an action can call back into the manager, so an
 * entry is first marked dead, and compact() erases it only when no walk is under way. The counter
 * updating_ tells how many walks are nested, and dirty_ that there is something to erase.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/log.h"
#include "parking.h"

namespace engine {

// Looks through the whole tree, so a new sequence counts as managed when just one MoveBy deep
// inside it already runs elsewhere.
bool ActionManager::isManaged(Action &a) {
    if (a.managed_) return true;
    bool any = false;
    a.forEachMember([&](Action &m) { any = any || isManaged(m); });
    return any;
}

// Flags the whole tree, so that isManaged() also finds a member that is later added on its own.
// The flag must be cleared when an entry dies, or adding the same action again would start a copy.
void ActionManager::setManaged(Action &a, bool on) {
    a.managed_ = on;
    a.forEachMember([on](Action &m) { setManaged(m, on); });
}

// Shared pointers hold the entries, so a walk can keep one in hand while entries_ grows under it.
struct ActionManager::Entry {
    ActionPtr action;
    NodeWeak target;
    Node *raw = nullptr;  // identity only; the weak pointer says if it lives
    // stop() is called only on entries with this set: an action removed before its first step has
    // nothing to undo.
    bool started = false;
    bool dead = false;
    bool parked = false;  // held by its node, not running
    bool listed = true;   // in entries_
    unsigned long seq = 0;  // place in starting order
    unsigned long waitFrame = 0;  // started late in this frame: stepped from the next
};

std::vector<std::shared_ptr<ActionManager::Entry>> ActionManager::parkedOf(
    const Node *target) const {
    std::vector<std::shared_ptr<Entry>> out;
    if (!target) return out;
    for (const Node::Parked &p : target->parked_) {
        // The cast below is valid only for entries this manager parked itself, so those of other
        // owners are passed over.
        if (p.owner != this) continue;
        auto e = std::static_pointer_cast<Entry>(p.entry);
        if (!e->dead) out.push_back(e);
    }
    return out;
}

void ActionManager::park(Node *target) {
    if (parking::park(entries_, target->parked_, this, tombstone_,
                      [target](const Entry &e) { return e.raw == target; }))
        dirty_ = true;
    // Erasing would shift the indices of a walk in progress; the outermost walk compacts when it
    // ends.
    if (!updating_) compact();
}

void ActionManager::unpark(Node *target) {
    parking::unpark(entries_, target->parked_, this, updating_ != 0);
}

// The tombstone is dead from the start, so walks skip it and compact() drops it. It still needs an
// action, because clear() and the destructor dereference the action of an entry without looking at
// dead.
ActionManager::ActionManager() : tombstone_(std::make_shared<Entry>()) {
    tombstone_->dead = true;
    tombstone_->action = DelayTime::create(0);
}

ActionManager::~ActionManager() {
    for (auto &e : entries_) setManaged(*e->action, false);
}

// Returns the action that really runs, which is the copy if one had to be made, so callers should
// keep this pointer and not their own. The result is null if nothing was started.
Action *ActionManager::addAction(const ActionPtr &action, Node *target) {
    if (!action || !target) return nullptr;
    ActionPtr a = action;
    if (isManaged(*a)) {
        // One action object runs on one node at a time, and so does each of
        // its members (one MoveBy in two sequences).
        logWarn("runAction: the action or a part of it already runs; a copy of it is started");
        a = action->clone();
        a->setTag(action->getTag());
    }
    NodeWeak w = target->weak_from_this();
    // This is the case for a node on the stack or still in its constructor. No flag has been set
    // yet, so there is nothing to undo.
    if (w.expired()) {
        logError("runAction: the node is not held by a shared pointer; action ignored");
        return nullptr;
    }
    auto e = std::make_shared<Entry>();
    e->seq = ++nextSeq_;
    e->action = a;
    e->target = w;
    e->raw = target;
    setManaged(*a, true);
    a->target_ = target;
    target->servicesUsed_ |= Node::kUsesActions;
    Director &dir = Director::getInstance();
    // An action added in frame 7 after the input stage gets waitFrame 7; update() passes over it
    // in frame 7 and first steps it in frame 8.
    if (dir.isPastInput()) e->waitFrame = dir.getTotalFrames();
    entries_.push_back(e);
    // The entry must be in entries_ before this, as that is the list park() takes it from.
    if (!target->isRunning()) park(target);
    return a.get();
}

void ActionManager::removeAction(Action *action) {
    if (!action) return;
    ++updating_;
    // The candidates are a copy, parked ones first, so a stop() that changes either list does not
    // disturb the loop.
    std::vector<std::shared_ptr<Entry>> candidates = parkedOf(action->getTarget());
    candidates.insert(candidates.end(), entries_.begin(), entries_.end());
    for (size_t i = 0; i < candidates.size(); ++i) {
        std::shared_ptr<Entry> e = candidates[i];
        if (!e->dead && e->action.get() == action) {
            // Set before stop(), so that a stop() which removes its own action again finds no live
            // entry and does not run twice.
            e->dead = true;
            dirty_ = true;
            ActionPtr a = e->action;
            setManaged(*a, false);
            if (e->started) Director::getInstance().guarded("action stop", [&] { a->stop(); });
            break;
        }
    }
    --updating_;
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node *target) {
    // Stopping may run code that starts or stops actions: walk by index,
    // holding each, and compact only at the end.
    ++updating_;
    for (auto &e : parkedOf(target)) {
        e->dead = true;
        setManaged(*e->action, false);
        if (e->started) Director::getInstance().guarded("action stop", [&] { e->action->stop(); });
    }
    // The size is read anew on each turn, so an action that a stop() starts on this same running
    // node is met and removed too.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->dead || entries_[i]->raw != target) continue;
        std::shared_ptr<Entry> e = entries_[i];
        e->dead = true;
        dirty_ = true;
        ActionPtr a = e->action;
        setManaged(*a, false);
        if (e->started) Director::getInstance().guarded("action stop", [&] { a->stop(); });
    }
    --updating_;
    if (!updating_) compact();
}

// Removes one match at most, looking at parked actions first. It returns right after
// removeAction(), which may have compacted entries_ and so broken the range loop.
void ActionManager::removeActionByTag(int tag, Node *target) {
    for (auto &e : parkedOf(target)) {
        if (e->action->getTag() == tag) {
            removeAction(e->action.get());
            return;
        }
    }
    for (auto &e : entries_) {
        if (!e->dead && e->raw == target && e->action->getTag() == tag) {
            removeAction(e->action.get());
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node *target) {
    // Keeps the nested removeAction() calls from compacting, so the index below stays valid.
    ++updating_;
    for (auto &e : parkedOf(target))
        if (!e->dead && e->action->getTag() == tag) removeAction(e->action.get());
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<Entry> e = entries_[i];
        if (!e->dead && e->raw == target && e->action->getTag() == tag)
            removeAction(e->action.get());
    }
    --updating_;
    if (!updating_) compact();
}

Action *ActionManager::getActionByTag(int tag, const Node *target) const {
    for (auto &e : parkedOf(target))
        if (e->action->getTag() == tag) return e->action.get();
    for (auto &e : entries_) {
        // A new node can get the address of a destroyed one, so a match on raw counts only while
        // the weak pointer is alive.
        if (!e->dead && !e->parked && e->raw == target && !e->target.expired() &&
            e->action->getTag() == tag)
            return e->action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node *target) const {
    size_t n = parkedOf(target).size();
    for (auto &e : entries_) {
        // Parked entries were counted from the node's own list above; skipping them here avoids
        // counting one twice.
        if (!e->dead && !e->parked && e->raw == target && !e->target.expired()) ++n;
    }
    return n;
}

size_t ActionManager::size() const {
    size_t n = 0;
    for (auto &e : entries_) {
        if (!e->dead && !e->parked && !e->target.expired()) ++n;
    }
    return n;
}

void ActionManager::update(float dt) {
    Director &dir = Director::getInstance();
    const unsigned long frame = dir.getTotalFrames();
    ++updating_;
    // Walks by index because a step may append entries and move the vector's storage. Appended
    // entries are reached in this same pass unless their waitFrame holds them back.
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<Entry> e = entries_[i];
        if (e->dead || e->parked || (e->waitFrame != 0 && e->waitFrame == frame)) continue;
        NodePtr node = e->target.lock();  // alive for the whole step
        if (!node) {
            e->dead = true;
            setManaged(*e->action, false);
            dirty_ = true;
            continue;
        }
        if (!node->isRunning()) continue;  // waits until the node enters
        ActionPtr a = e->action;
        bool ok = dir.guarded("action", [&] {
            if (!e->started) {
                // Set before the start call, so an action that fails or is removed while starting
                // still gets its stop().
                e->started = true;
                a->startWithTarget(node.get());
            }
            a->step(dt);
        });
        // Whoever removed it has already cleared its flag and called stop().
        if (e->dead) continue;  // stopped from inside its own step
        // An action whose step failed is dropped like a finished one, not tried again in the next
        // frame.
        if (!ok || a->isDone()) {
            e->dead = true;
            setManaged(*a, false);
            dirty_ = true;
            dir.guarded("action stop", [&] { a->stop(); });
        }
    }
    --updating_;
    if (!updating_) compact();
}

// Unlike the remove methods, this drops the entries of the running list without calling stop().
void ActionManager::clear() {
    for (auto &e : entries_) {
        e->dead = true;
        setManaged(*e->action, false);
    }
    dirty_ = true;
    if (!updating_) compact();
}

void ActionManager::compact() {
    if (!dirty_) return;
    std::erase_if(entries_, [](const std::shared_ptr<Entry> &e) { return e->dead; });
    dirty_ = false;
}

}  // namespace engine
