// The running actions of every node, in start order: owned by the director,
// stepped once a frame after the timers (see action.h for the actions).
#pragma once

#include <memory>
#include <vector>

#include "engine/action.h"

namespace engine {

// Holds every running action in start order; owned by the director.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager &) = delete;
    ActionManager &operator=(const ActionManager &) = delete;

    // Runs `action` on `target`; returns the action actually run: a clone
    // when `action`, or any action it is made of, already runs (one action
    // object used in two sequences, both running, moves both nodes).
    Action *addAction(const ActionPtr &action, Node *target);
    void removeAction(Action *action);
    void removeAllActionsFromTarget(Node *target);
    void removeActionByTag(int tag, Node *target);
    void removeAllActionsByTag(int tag, Node *target);
    Action *getActionByTag(int tag, const Node *target) const;
    size_t getNumberOfRunningActionsInTarget(const Node *target) const;
    // Actions held here (not those waiting on nodes that are not running).
    size_t size() const;
    // A node stops running: its actions move to it. It runs again: they come
    // back to their place in the starting order.
    void park(Node *target);
    void unpark(Node *target);

    // Steps every action whose target is running; drops finished actions and
    // those whose target is gone. Actions started after the frame's input
    // wait for the next frame. An exception from an action is reported
    // through the director and that action is dropped.
    void update(float dt);
    void clear();

private:
    struct Entry;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::shared_ptr<Entry> tombstone_;  // stands in the slot of a parked entry
    int updating_ = 0;
    unsigned long nextSeq_ = 0;
    bool dirty_ = false;
    void compact();
    // The live entries of target held by the node itself.
    std::vector<std::shared_ptr<Entry>> parkedOf(const Node *target) const;
    // The flag is kept on the action and on every action it is made of.
    static bool isManaged(Action &a);
    static void setManaged(Action &a, bool on);
};

}  // namespace engine
