// Node: the element of the scene graph. A parent owns its children through
// shared pointers; anything kept across frames holds a NodeWeak and checks it.
//
// Lifecycle: a node added to a running parent gets onEnter at once (and
// onEnterTransitionDidFinish when the parent has had it). Removing a running
// node calls onExit and then, unless asked not to, cleanup, which stops the
// actions, timers and listeners of the whole subtree. Removal is safe from
// inside any callback: whoever calls a callback (action, timer, touch, key)
// holds a reference to the node until it returns, and walks over children
// use copies.
//
// A callback that reaches a node from anywhere else (another node's timer,
// action or widget, a listener, the host) is made with that node's bind():
// it does nothing once the node is gone and holds the node while it runs.
// Bound callbacks hold their node weakly, so a node's own callbacks never
// keep it alive.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/types.h"

namespace engine {

class Node;
class Action;
template <class F>
class BoundCallback;
class Renderer;
using NodePtr = std::shared_ptr<Node>;
using NodeWeak = std::weak_ptr<Node>;
using ActionPtr = std::shared_ptr<Action>;

// Creates a node of type T; the usual way to make nodes.
template <class T, class... Args>
std::shared_ptr<T> make(Args &&...args) {
    auto p = std::make_shared<T>(std::forward<Args>(args)...);
    return p;
}

// What a parent hands down while drawing, and (after computeDrawState) what a
// node draws itself with.
struct DrawState {
    AffineTransform toWorld;  // node-to-world transform
    uint8_t opacity = 255;    // displayed (cascaded) opacity
    Color3B color;            // displayed colour
    // Set by the director for the main tree pass: nodes with a non-zero global
    // z-order are skipped there and drawn in their own pass.
    bool treePass = false;
};

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    static NodePtr create() { return make<Node>(); }

    // Type name used by the driver's tree dump ("Node", "Sprite", "Button", ...).
    // True for a child this node makes and manages itself (an armature's
    // bones): copies of the node make their own instead of copying it.
    virtual bool isOwnPart(const Node * /*child*/) const { return false; }
    virtual std::string typeName() const { return "Node"; }

    // -- identity
    const std::string &getName() const { return name_; }
    void setName(const std::string &n) { name_ = n; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // -- geometry (parent space, design units)
    Vec2 getPosition() const { return position_; }
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(Vec2 a);
    // The anchor in node units (anchor point times content size).
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s);
    void setContentSize(float w, float h) { setContentSize(Size(w, h)); }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getRotation() const { return rotation_; }  // degrees, clockwise
    virtual void setRotation(float deg);
    // Bounding box of the content rectangle in the parent's space.
    Rect getBoundingBox() const;
    // True when the world point falls inside this node's content rectangle.
    bool hitTest(Vec2 world) const;

    // -- appearance
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    // When on (the default) this node's displayed opacity multiplies its
    // children's.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    uint8_t getDisplayedOpacity() const;  // product of cascading ancestors
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    // When on (the default) this node's displayed colour tints its children.
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    Color3B getDisplayedColor() const;
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // -- tree
    // Children are ordered by local z-order; ties keep insertion order.
    // Adding a node that already has a parent, itself or an ancestor is a
    // programmer error: it asserts and is ignored.
    void addChild(const NodePtr &child);
    void addChild(const NodePtr &child, int localZ);
    void addChild(const NodePtr &child, int localZ, int tag);
    void addChild(const NodePtr &child, int localZ, const std::string &name);
    // Removal is safe from inside the node's own callbacks: the caller of a
    // callback holds a reference until it returns. With cleanup false the
    // node keeps its actions, timers and listeners, paused until it is added
    // to a running tree again (for reused list cells).
    void removeFromParent();
    void removeFromParent(bool cleanup);
    void removeChild(const NodePtr &child, bool cleanup = true);
    void removeChild(Node *child, bool cleanup = true);
    void removeChildByName(const std::string &name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node *getParent() const { return parent_; }
    // Children in drawing order (sorted by z-order, ties by arrival). Copy the
    // vector before changing the tree while walking it.
    const std::vector<NodePtr> &getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    NodePtr getChildByName(const std::string &name) const;
    NodePtr getChildByTag(int tag) const;
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    // Order of arrival among siblings (ties of z keep it).
    unsigned getOrderOfArrival() const { return arrival_; }
    // Walk up to the root of this node's tree.
    Node *getRoot();
    // True when `ancestor` is this node or one of its ancestors.
    bool isDescendantOf(const Node *ancestor) const;

    // Global z-order: 0 (the default) draws the node in tree order. A
    // non-zero value lifts the node and its subtree out of the tree: negative
    // values are drawn before the whole tree, positive ones after it, in
    // ascending order (ties in tree order). Touch order follows drawing order.
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }

    bool isRunning() const { return running_; }

    // -- transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Node space relative to the anchor point (the anchor is 0,0).
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;

    // -- lifecycle; overriders call the base. onEnter and onExit recurse into
    // the children; cleanup stops actions, timers and listeners of the whole
    // subtree.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();

    // -- actions: run on this node in start order, stop when the node is
    // cleaned up. An action started before the node enters waits (and takes
    // its start values) until it enters. An action object runs on one node at
    // a time: running one that already runs starts a clone of it instead.
    // Actions and timers asked for before the node is held by a shared pointer
    // (from a constructor) are kept and handed on, in order, when it enters.
    Action *runAction(const ActionPtr &action);
    void stopAllActions();
    void stopAction(Action *action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action *getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // -- timers bound to this node, fired in scheduling order. Re-scheduling a
    // key replaces its timer in the same slot. repeat counts extra firings
    // after the first (kRepeatForever: endless). A timer fires after `delay`
    // (or, with no delay, after one interval) and then every interval; an
    // interval of 0 fires every frame.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    using TimerCallback = std::function<void(float)>;
    void schedule(TimerCallback cb, float interval, const std::string &key);
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay,
                  const std::string &key);
    void scheduleOnce(TimerCallback cb, float delay, const std::string &key);
    void unschedule(const std::string &key);
    bool isScheduled(const std::string &key) const;
    void unscheduleAllCallbacks();
    // Per-frame hook: update(dt) is called every frame while scheduled, in the
    // same scheduling order as the timers.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // -- drawing. visit() walks the subtree in z-order; draw() paints this
    // node only. Drawing never changes the tree. Children with z < 0 are drawn
    // before draw(), the rest after.
    virtual void visit(Renderer &r, const DrawState &parent);
    virtual void draw(Renderer & /*r*/, const DrawState & /*state*/) {}

    // -- callbacks bound to this node's life. The result calls fn with its
    // arguments while this node exists, holding it for the call, so the node
    // may be removed inside; once the node is gone it does nothing and
    // returns a value-initialised result (false for a touch-began). Works
    // from a constructor too.
    template <class F>
    BoundCallback<F> bind(F fn) const {
        return BoundCallback<F>(lifeToken(), this, std::move(fn));
    }

    // Optional per-node data for the game (e.g. a cell's index).
    int getUserInt() const { return userInt_; }
    void setUserInt(int v) { userInt_ = v; }

    // Serial of the last drawing-order walk (the director makes one before
    // every touch and every render): higher means drawn later (on top).
    unsigned getDrawOrder() const { return drawOrder_; }

    // Calls fn for this subtree in drawing order. With `lifted`, nodes below
    // this one with a non-zero global z are skipped with their subtrees and
    // appended to it in tree order (the director places them itself);
    // without it they are walked in place.
    void walkDrawOrder(const std::function<void(Node *)> &fn,
                       std::vector<Node *> *lifted = nullptr);
    void setDrawOrder(unsigned o) const { drawOrder_ = o; }

    // Does this node cut its children's drawing to a rectangle (a clipping
    // panel, a list, a ClippingNode)? When it does, `world` receives the
    // rectangle in world units. Children lifted out of the tree by a global z
    // are drawn inside the same cut.
    virtual bool getChildClip(Rect & /*world*/) const { return false; }

protected:
    // Helpers for nodes that override visit (clipping and the like):
    // beginVisit returns false when the node is not drawn in this pass
    // (hidden, or lifted by its global z); otherwise it fills `own` with the
    // node's drawing state. drawSubtree draws the children below z 0, the
    // node itself and the rest of the children.
    bool beginVisit(const DrawState &parent, DrawState &own) const;
    void drawSubtree(Renderer &r, const DrawState &own);
    // The state children inherit from this node's own state.
    DrawState stateForChildren(const DrawState &own) const;

    // Let derived nodes react to content-size changes etc.
    virtual void onTransformChanged() {}
    void sortChildrenIfNeeded() const;
    bool isTransitionFinished() const { return transitionFinished_; }

    std::string name_;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;
    Color3B color_;
    bool visible_ = true;
    int localZ_ = 0;
    float globalZ_ = 0;
    unsigned arrival_ = 0;
    int userInt_ = 0;
    bool running_ = false;
    bool transitionFinished_ = false;
    Node *parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    mutable unsigned drawOrder_ = 0;

private:
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;
    template <class F>
    friend class BoundCallback;
    // Which services have held something for this node, so that cleaning up
    // a large tree skips the lookups for the many nodes that never used one.
    enum : uint8_t { kUsesActions = 1, kUsesTimers = 2, kUsesListeners = 4 };
    uint8_t servicesUsed_ = 0;
    // While the node is not running (never added, or removed without
    // cleanup) it holds its own timers, actions and listeners and the
    // services forget them; entering the tree hands them back. So a callback that captures
    // its own node does not keep it alive through the director: once nothing
    // else holds the node it is an unreachable cycle, which the leak checker
    // reports, and callbacks that do not capture it go with the node.
    struct Parked {
        const void *owner;  // the service
        std::shared_ptr<void> entry;
    };
    std::vector<Parked> parked_;
    void parkServices();
    void unparkServices();
    // True (and `call` kept for onEnter) while the node is not yet shared.
    bool deferUntilShared(std::function<void()> call);
    std::vector<std::function<void()>> deferred_;
    void insertChild(const NodePtr &child, int localZ);
    void detachChild(const NodePtr &child, bool cleanup);
    // Lives exactly as long as the node (made on the first bind); bound
    // callbacks watch it, since a node still in its constructor has no
    // shared owner to watch.
    mutable std::shared_ptr<const char> life_;
    std::weak_ptr<const char> lifeToken() const;
    // True while the bound node lives; `hold` then keeps it for the call
    // (it stays empty for a node that no shared pointer owns).
    static bool holdBound(const std::weak_ptr<const char> &life, const Node *node, NodePtr &hold);
};

// What Node::bind makes: fn, called only while its node lives.
template <class F>
class BoundCallback {
public:
    BoundCallback(std::weak_ptr<const char> life, const Node *node, F fn)
        : life_(std::move(life)), node_(node), fn_(std::move(fn)) {}

    template <class... A>
    std::invoke_result_t<F &, A...> operator()(A &&...args) {
        return call<F &>(fn_, std::forward<A>(args)...);
    }
    template <class... A>
    std::invoke_result_t<const F &, A...> operator()(A &&...args) const {
        return call<const F &>(fn_, std::forward<A>(args)...);
    }

private:
    template <class G, class... A>
    std::invoke_result_t<G, A...> call(G fn, A &&...args) const {
        using R = std::invoke_result_t<G, A...>;
        NodePtr hold;
        if (!Node::holdBound(life_, node_, hold)) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return std::invoke(fn, std::forward<A>(args)...);
    }

    std::weak_ptr<const char> life_;
    const Node *node_;
    F fn_;
};

}  // namespace engine
