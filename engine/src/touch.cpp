/*
 * Hands touches, keys and text to listeners tied to nodes, topmost node first. Listeners of a node
 * that is not running are parked on the node itself and come back through unpark(). A touch is
 * offered to listeners when it begins; those that accept it become its owners and alone get its
 * later phases through deliver(). Handlers may remove listeners or hide nodes, so dispatch works
 * on copies and checks each listener again just before calling it.
 */
#include "engine/touch.h"

#include <algorithm>
#include <string>

#include "engine/director.h"
#include "engine/log.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;

// Listeners are shared and may outlive the dispatcher, so their flag must not go on saying that
// they are registered.
EventDispatcher::~EventDispatcher() {
    for (auto &l : touchListeners_) l->registered_ = false;
    for (auto &l : keyListeners_) l->registered_ = false;
}

// Common to touch and key listeners. The dispatcher keeps only a weak pointer to the node, which
// is why a node without a shared owner is turned away.
template <class L>
void EventDispatcher::registerOn(const std::shared_ptr<L> &listener, Node *node,
                                 std::vector<std::shared_ptr<L>> &list, const char *kind) {
    if (!listener || !node) return;
    NodeWeak w = node->weak_from_this();
    if (w.expired()) {
        logError(std::string(kind) +
                 " listener: the node is not held by a shared pointer; ignored");
        return;
    }
    // Takes the listener out of its earlier place first, so adding it again moves it instead of
    // listing it twice.
    removeListener(listener);
    listener->node_ = w;
    listener->nodeRaw_ = node;
    listener->registered_ = true;
    node->servicesUsed_ |= Node::kUsesListeners;
    list.push_back(listener);
    // The listener joins the list and is parked at once, so a node that is not running never has
    // it offered events.
    if (!node->isRunning()) park(node);
}

void EventDispatcher::park(Node *node) {
    // The slots are emptied before they go, so no stale copy of a pointer
    // keeps the node reachable for a leak check.
    auto moveOut = [node](auto &list, const void *tag) {
        // The address of the list serves as the tag that later tells which type the untyped entry
        // has.
        bool any = false;
        for (auto &slot : list) {
            if (slot && slot->nodeRaw_ == node) {
                node->parked_.push_back({tag, std::shared_ptr<void>(std::move(slot))});
                any = true;
            }
        }
        // Moved slots are null by now; they are erased after the loop so that its iteration is not
        // disturbed.
        if (any) std::erase(list, nullptr);
    };
    moveOut(touchListeners_, &touchListeners_);
    moveOut(keyListeners_, &keyListeners_);
}

// Entries return in their parked order, at the end of the lists. One that was removed or tied to
// another node while parked is skipped. The node's parked_ is read here, not emptied.
void EventDispatcher::unpark(Node *node) {
    for (const Node::Parked &p : node->parked_) {
        if (p.owner == &touchListeners_) {
            auto l = std::static_pointer_cast<TouchListener>(p.entry);
            if (l->registered_ && l->nodeRaw_ == node) touchListeners_.push_back(l);
        } else if (p.owner == &keyListeners_) {
            auto l = std::static_pointer_cast<KeyListener>(p.entry);
            if (l->registered_ && l->nodeRaw_ == node) keyListeners_.push_back(l);
        }
    }
}

template <class L>
void EventDispatcher::unregister(const std::shared_ptr<L> &listener,
                                 std::vector<std::shared_ptr<L>> &list) {
    if (!listener || !listener->registered_) return;
    // For a parked listener this flag is what counts: it is not in the list, and unpark() will
    // pass over it.
    listener->registered_ = false;
    std::erase(list, listener);
}

void EventDispatcher::addListenerWithSceneGraphPriority(const TouchListenerPtr &listener,
                                                        Node *node) {
    registerOn(listener, node, touchListeners_, "touch");
}

void EventDispatcher::addListenerWithSceneGraphPriority(const KeyListenerPtr &listener,
                                                        Node *node) {
    registerOn(listener, node, keyListeners_, "key");
}

void EventDispatcher::removeListener(const TouchListenerPtr &listener) {
    unregister(listener, touchListeners_);
}

void EventDispatcher::removeListener(const KeyListenerPtr &listener) {
    unregister(listener, keyListeners_);
}

// Covers both places a listener can be in: parked entries are only marked, those in the lists are
// marked and erased.
void EventDispatcher::removeListenersForNode(const Node *node) {
    if (!node) return;
    for (const Node::Parked &p : node->parked_) {
        if (p.owner == &touchListeners_)
            std::static_pointer_cast<TouchListener>(p.entry)->registered_ = false;
        else if (p.owner == &keyListeners_)
            std::static_pointer_cast<KeyListener>(p.entry)->registered_ = false;
    }
    auto mine = [node](const auto &l) {
        if (l->nodeRaw_ != node) return false;
        l->registered_ = false;
        return true;
    };
    std::erase_if(touchListeners_, mine);
    std::erase_if(keyListeners_, mine);
}

// A touch in progress is forgotten without a cancelled callback.
void EventDispatcher::removeAllListeners() {
    for (auto &l : touchListeners_) l->registered_ = false;
    for (auto &l : keyListeners_) l->registered_ = false;
    touchListeners_.clear();
    keyListeners_.clear();
    owners_.clear();
    touchDown_ = false;
}

size_t EventDispatcher::touchListenerCount() const { return touchListeners_.size(); }
size_t EventDispatcher::keyListenerCount() const { return keyListeners_.size(); }

// Forgets the touch silently; cancelTouch() is the one that tells the owners.
void EventDispatcher::resetTouch() {
    owners_.clear();
    touchDown_ = false;
}

void EventDispatcher::cancelTouch() {
    if (!touchDown_) return;
    // Makes the previous and current location equal, so a cancelled handler sees no movement.
    touch_.previous_ = touch_.location_;
    deliver(TouchPhase::Cancelled);
}

namespace {

// A listener may take part while it is registered on a running node that is
// shown and belongs to the tree of `root`.
template <class L>
NodePtr liveNode(const L &l, Node *root, bool needVisible) {
    // The strong pointer returned keeps the node alive for as long as the caller holds it.
    NodePtr n = l->getNode();
    if (!n || !n->isRunning()) return nullptr;
    if (root && !n->isDescendantOf(root)) return nullptr;
    if (needVisible && !n->isVisibleInTree()) return nullptr;
    return n;
}

template <class L>
std::vector<std::pair<L, NodePtr>> byDrawOrder(const std::vector<L> &listeners, Node *root,
                                               bool needVisible) {
    // A snapshot with strong pointers, so handlers may change the real lists meanwhile. Listeners
    // A, B, C on nodes with draw orders 3, 7, 3 come out as B, A, C.
    std::vector<std::pair<L, NodePtr>> out;
    for (auto &l : listeners) {
        if (!l->isEnabled()) continue;
        if (NodePtr n = liveNode(l, root, needVisible)) out.emplace_back(l, n);
    }
    // Topmost first; listeners of one node keep their registration order.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) {
        return a.second->getDrawOrder() > b.second->getDrawOrder();
    });
    return out;
}

}  // namespace

// Began looks for owners and starts a new touch; every other phase goes to the owners already
// found and is ignored when no touch is down.
void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 location, Node *root) {
    Director &dir = Director::getInstance();
    if (phase == TouchPhase::Began) {
        if (touchDown_) {
            // One finger: a new touch ends the old one.
            touch_.previous_ = touch_.location_;
            deliver(TouchPhase::Cancelled);
        }
        // Listeners of nodes that went away without a cleanup are dropped here.
        std::erase_if(touchListeners_, [](const TouchListenerPtr &l) {
            if (!l->node_.expired()) return false;
            l->registered_ = false;
            return true;
        });
        touch_.start_ = touch_.previous_ = touch_.location_ = location;
        touch_.id_ = nextTouchId_++;
        // Draw order is renewed before sorting, since the tree may have changed since the last
        // event.
        if (root) Director::assignDrawOrder(root);
        auto candidates = byDrawOrder(touchListeners_, root, true);
        touchDown_ = true;
        for (auto &[l, n] : candidates) {
            // An earlier handler may have removed or hidden this one.
            if (!l->registered_ || !l->onTouchBegan || !liveNode(l, root, true)) continue;
            bool taken = false;
            TouchListenerPtr keepL = l;
            NodePtr keepN = n;
            // `taken` is set only when the handler returns, so one that throws does not become an
            // owner.
            dir.guarded("touch began", [&] { taken = keepL->onTouchBegan(touch_); });
            if (!taken) continue;
            owners_.push_back({l});
            // A listener that does not swallow lets the touch go on to those below, so one touch
            // can have several owners.
            if (l->isSwallowTouches()) break;
        }
        // With no owner the touch counts as over, and its moves and end are dropped.
        if (owners_.empty()) touchDown_ = false;
        return;
    }
    if (!touchDown_) return;
    touch_.previous_ = touch_.location_;
    touch_.location_ = location;
    deliver(phase);
}

void EventDispatcher::deliver(TouchPhase phase) {
    Director &dir = Director::getInstance();
    // Copies are walked, and for an ending phase the shared state is cleared before any handler
    // runs. A handler that cancels or starts a touch thus cannot reach the same owners a second
    // time.
    std::vector<Owner> owners = owners_;
    Touch touch = touch_;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        owners_.clear();
        touchDown_ = false;
    }
    for (auto &o : owners) {
        TouchListenerPtr l = o.listener;
        if (!l->registered_) continue;  // removed mid-touch: nothing more
        NodePtr n = l->getNode();
        // Visibility is not asked for here: an owner hidden during the touch still gets its moves
        // and its end.
        if (!n || !n->isRunning()) continue;
        const std::function<void(const Touch &)> *fn = nullptr;
        const char *what = "touch";
        switch (phase) {
            case TouchPhase::Moved:
                fn = &l->onTouchMoved;
                what = "touch moved";
                break;
            case TouchPhase::Ended:
                fn = &l->onTouchEnded;
                what = "touch ended";
                break;
            case TouchPhase::Cancelled:
                fn = &l->onTouchCancelled;
                what = "touch cancelled";
                break;
            // Began is handled in dispatchTouch(); here it leaves `fn` null and nothing is called.
            case TouchPhase::Began:
                break;
        }
        if (!fn || !*fn) continue;
        auto call = *fn;  // the handler may replace itself
        dir.guarded(what, [&] { call(touch); });
    }
}

// Offers the key from the topmost node down until one handler consumes it.
void EventDispatcher::dispatchKeyReleased(KeyCode code, Node *root) {
    Director &dir = Director::getInstance();
    if (root) Director::assignDrawOrder(root);
    // Newest first among the listeners of one node.
    std::vector<KeyListenerPtr> newestFirst(keyListeners_.rbegin(), keyListeners_.rend());
    // The sort is stable, so the reversed order survives among listeners with the same draw order.
    auto targets = byDrawOrder(newestFirst, root, true);
    for (auto &[l, n] : targets) {
        if (!l->registered_ || !l->onKeyReleased || !liveNode(l, root, true)) continue;
        auto call = l->onKeyReleased;  // the handler may replace itself
        NodePtr keepN = n;
        bool consumed = false;
        // A handler that throws has taken the key all the same.
        if (!dir.guarded("key", [&] { consumed = call(code); })) consumed = true;
        if (consumed) return;
    }
    // A Backspace that nobody consumed gets a second round as Back. That round cannot start a
    // third, as its code is no longer Backspace.
    if (code == KeyCode::Backspace) dispatchKeyReleased(KeyCode::Back, root);
}

// Follows the same order and the same rule for throwing handlers as keys do, but has no second
// round when nobody consumes the text.
void EventDispatcher::dispatchText(const std::string &text, Node *root) {
    Director &dir = Director::getInstance();
    if (root) Director::assignDrawOrder(root);
    std::vector<KeyListenerPtr> newestFirst(keyListeners_.rbegin(), keyListeners_.rend());
    auto targets = byDrawOrder(newestFirst, root, true);
    for (auto &[l, n] : targets) {
        if (!l->registered_ || !l->onText || !liveNode(l, root, true)) continue;
        auto call = l->onText;
        NodePtr keepN = n;
        bool consumed = false;
        if (!dir.guarded("text", [&] { consumed = call(text); })) consumed = true;
        if (consumed) return;
    }
}

}  // namespace engine
