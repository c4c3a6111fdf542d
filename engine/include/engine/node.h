// Node: the element of the scene graph. A parent owns its children through
// shared pointers; anything kept across frames holds a NodeWeak and checks it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {

class Node;
class Action;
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

// What a parent hands down while drawing.
struct DrawState {
    AffineTransform toWorld;   // this node's node-to-world transform
    uint8_t opacity = 255;     // displayed (cascaded) opacity
    Color3B color;             // displayed colour
};

class Node : public std::enable_shared_from_this<Node> {
public:
    Node();
    virtual ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    static NodePtr create() { return make<Node>(); }

    // Type name used by the driver's tree dump ("Node", "Sprite", "Button", ...).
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
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    float getRotation() const { return rotation_; }  // degrees, clockwise
    virtual void setRotation(float deg);
    // Bounding box of the content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // -- appearance
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    uint8_t getDisplayedOpacity() const;  // product of cascading ancestors
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // -- tree
    // Children are ordered by local z-order; ties keep insertion order.
    void addChild(const NodePtr &child);
    void addChild(const NodePtr &child, int localZ);
    void addChild(const NodePtr &child, int localZ, int tag);
    void addChild(const NodePtr &child, int localZ, const std::string &name);
    // Removal is safe from inside the node's own callbacks: the caller of a
    // callback holds a reference until it returns.
    void removeFromParent();
    void removeChild(const NodePtr &child);
    void removeChild(Node *child);
    void removeChildByName(const std::string &name);
    void removeChildByTag(int tag);
    void removeAllChildren();
    Node *getParent() const { return parent_; }
    const std::vector<NodePtr> &getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    NodePtr getChildByName(const std::string &name) const;
    NodePtr getChildByTag(int tag) const;
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    // Order of arrival among siblings (ties of z keep it).
    unsigned getOrderOfArrival() const { return arrival_; }
    // Walk up to the root of this node's tree.
    Node *getRoot();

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
    // the children; cleanup stops actions and timers of the whole subtree.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();

    // -- actions: run on this node, stop when the node leaves the running
    // tree. An action started before the node enters waits until it enters.
    Action *runAction(const ActionPtr &action);
    void stopAllActions();
    void stopAction(Action *action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action *getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // -- timers bound to this node. Re-scheduling a key replaces its timer.
    // repeat counts extra firings after the first (kRepeatForever: endless).
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    using TimerCallback = std::function<void(float)>;
    void schedule(TimerCallback cb, float interval, const std::string &key);
    void schedule(TimerCallback cb, float interval, unsigned repeat, float delay,
                  const std::string &key);
    void scheduleOnce(TimerCallback cb, float delay, const std::string &key);
    void unschedule(const std::string &key);
    bool isScheduled(const std::string &key) const;
    void unscheduleAllCallbacks();
    // Per-frame hook: update(dt) is called every frame while scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // -- drawing. visit() walks the subtree in z-order; draw() paints this
    // node only. Drawing never changes the tree.
    virtual void visit(Renderer &r, const DrawState &parent);
    virtual void draw(Renderer & /*r*/, const DrawState & /*state*/) {}
    // Children with z < 0 are drawn before draw(), the rest after.

    // Optional per-node data for the game (e.g. a cell's index).
    int getUserInt() const { return userInt_; }
    void setUserInt(int v) { userInt_ = v; }

    // Serial of the last draw order, used by touch dispatch to find the
    // topmost candidate: higher means drawn later (on top).
    unsigned getDrawOrder() const { return drawOrder_; }

protected:
    // Let derived nodes react to content-size changes etc.
    virtual void onTransformChanged() {}
    void setDrawOrder(unsigned o) const { drawOrder_ = o; }
    void sortChildrenIfNeeded() const;

    std::string name_;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = true;
    Color3B color_;
    bool visible_ = true;
    int localZ_ = 0;
    unsigned arrival_ = 0;
    int userInt_ = 0;
    bool running_ = false;
    Node *parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    mutable unsigned drawOrder_ = 0;
};

}  // namespace engine
