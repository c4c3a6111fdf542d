// Input: one finger and the key releases (the phone's back key). Listeners
// are registered on a node ("scene-graph priority"): they compete by the
// drawing order of their node and go away when the node is cleaned up.
//
// A touch that begins is offered to the touch listeners of running nodes that
// are visible in the tree and belong to the running scene, topmost node first
// (several listeners on one node: in registration order). Every listener whose
// onTouchBegan returns true owns the touch and gets its moves and its end
// (or cancel); an owner that swallows stops the offer, one that does not lets
// lower candidates accept it too. An owner whose node goes away, or that is
// removed, gets nothing more. Touch locations are world design units (the
// running scene's space).
//
// A key release goes top-down the same way and stops at the first handler
// that consumes it, so a dialog's back key does not also reach the screen.
#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"

namespace engine {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Backspace is the back key too, unless a listener takes it as itself (see
// dispatchKeyReleased).
enum class KeyCode { Unknown, Back, Menu, Enter, Space, Backspace };

// The finger, in world design units.
class Touch {
public:
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    int getId() const { return id_; }

private:
    friend class EventDispatcher;
    Vec2 location_, previous_, start_;
    int id_ = 0;
};

class TouchListener {
public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

    // Return true to own the touch. Without an onTouchBegan the listener
    // never takes a touch.
    std::function<bool(const Touch &)> onTouchBegan;
    std::function<void(const Touch &)> onTouchMoved;
    std::function<void(const Touch &)> onTouchEnded;
    std::function<void(const Touch &)> onTouchCancelled;

    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    // A disabled listener takes no new touch (one it owns goes on).
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    // The node it is registered on (null when gone or not registered).
    NodePtr getNode() const { return node_.lock(); }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool enabled_ = true;
    bool registered_ = false;
    NodeWeak node_;
    const Node *nodeRaw_ = nullptr;  // identity only
};
using TouchListenerPtr = std::shared_ptr<TouchListener>;

// What a key listener runs on a release. A handler returning bool says
// whether it consumed the key; one returning nothing always consumes it.
class KeyHandler {
public:
    KeyHandler() = default;
    KeyHandler(std::nullptr_t) {}
    template <class F>
        requires std::invocable<F &, KeyCode> && (!std::same_as<std::decay_t<F>, KeyHandler>)
    KeyHandler(F fn) {
        if constexpr (std::is_void_v<std::invoke_result_t<F &, KeyCode>>) {
            fn_ = [f = std::move(fn)](KeyCode k) mutable {
                f(k);
                return true;
            };
        } else {
            fn_ = [f = std::move(fn)](KeyCode k) mutable { return static_cast<bool>(f(k)); };
        }
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    // True when the key was consumed.
    bool operator()(KeyCode k) const { return fn_ ? fn_(k) : false; }

private:
    std::function<bool(KeyCode)> fn_;
};

class KeyListener {
public:
    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }
    KeyHandler onKeyReleased;
    // Typed text (UTF-8, as the keyboard's layout gives it); true when taken.
    std::function<bool(const std::string &)> onText;

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    NodePtr getNode() const { return node_.lock(); }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    NodeWeak node_;
    const Node *nodeRaw_ = nullptr;  // identity only
};
using KeyListenerPtr = std::shared_ptr<KeyListener>;

// Owned by the director.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher &) = delete;
    EventDispatcher &operator=(const EventDispatcher &) = delete;

    // A listener is registered on one node at a time; registering it again
    // moves it.
    void addListenerWithSceneGraphPriority(const TouchListenerPtr &listener, Node *node);
    void addListenerWithSceneGraphPriority(const KeyListenerPtr &listener, Node *node);
    void removeListener(const TouchListenerPtr &listener);
    void removeListener(const KeyListenerPtr &listener);
    // Every listener of this node (not of its children).
    void removeListenersForNode(const Node *node);
    void removeAllListeners();
    // Listeners held here (not those of nodes that are not running).
    size_t touchListenerCount() const;
    size_t keyListenerCount() const;
    // A node stops running: its listeners move to it (see Node::parked_).
    // It runs again: they come back.
    void park(Node *node);
    void unpark(Node *node);

    // Delivers one touch event within `root` (the running scene). A second
    // Began while a touch is down cancels the first. Moved/Ended without a
    // touch down are ignored.
    void dispatchTouch(TouchPhase phase, Vec2 location, Node *root);
    // A key release is offered to the enabled key listeners of running,
    // shown nodes in `root`: the topmost node first, and on one node the
    // newest listener first, until a handler consumes it.
    // A Backspace no handler consumes is offered again as the back key (a
    // handler returning nothing consumes every key: return false for keys
    // it leaves alone).
    void dispatchKeyReleased(KeyCode code, Node *root);
    // Typed text goes the same way to the listeners' onText.
    void dispatchText(const std::string &text, Node *root);
    // Drops the current touch without telling anyone (teardown).
    void resetTouch();
    // Ends the current touch: its owners get a cancel where the finger is.
    void cancelTouch();
    bool isTouchDown() const { return touchDown_; }
    const Touch &currentTouch() const { return touch_; }

private:
    struct Owner {
        TouchListenerPtr listener;
    };
    std::vector<TouchListenerPtr> touchListeners_;
    std::vector<KeyListenerPtr> keyListeners_;
    std::vector<Owner> owners_;
    Touch touch_;
    bool touchDown_ = false;
    int nextTouchId_ = 1;
    void deliver(TouchPhase phase);
    // Registering and unregistering, alike for touch and key listeners.
    template <class L>
    void registerOn(const std::shared_ptr<L> &listener, Node *node,
                    std::vector<std::shared_ptr<L>> &list, const char *kind);
    template <class L>
    void unregister(const std::shared_ptr<L> &listener, std::vector<std::shared_ptr<L>> &list);
};

}  // namespace engine
