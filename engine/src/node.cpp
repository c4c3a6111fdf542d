/*
 * Keeps a tree of nodes with their transforms, looks, lifecycle and bound services. Parents own
 * children through shared pointers, while the raw parent_ link back is kept right by insertChild,
 * detachChild and the destructor. Entering and leaving pass down the tree and also unpark and park
 * the node's actions, timers and listeners; cleanup drops them for good. Service calls that need a
 * shared owner are queued until onEnter if there is none yet. Drawing walks the children in z
 * order around the node itself and hands transform, opacity and colour down in a DrawState.
 */
#include "engine/node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "content_box.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scheduler.h"

namespace engine {

namespace {

// Stamped on a child when it is added, so that children with equal z stay in the order they were
// added.
unsigned g_nextArrival = 1;

// Adding 127 rounds to the nearest value. Multiplying by 255 leaves the other value unchanged, and
// 128 by 128 gives 16511 / 255, which is 64.
uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

Color3B mulColor(Color3B a, Color3B b) { return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b)}; }

const std::string kUpdateKey = "\x01update";

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children still held elsewhere must not point at a dead parent.
    for (auto &c : children_) {
        if (c) c->parent_ = nullptr;
    }
}

// ------------------------------------------------------------------ geometry

void Node::setPosition(Vec2 p) {
    position_ = p;
    onTransformChanged();
}

void Node::setAnchorPoint(Vec2 a) {
    anchor_ = a;
    onTransformChanged();
}

void Node::setContentSize(Size s) {
    contentSize_ = s;
    onTransformChanged();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    onTransformChanged();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    onTransformChanged();
}

void Node::setRotation(float deg) {
    rotation_ = deg;
    onTransformChanged();
}

AffineTransform Node::getNodeToParentTransform() const {
    // Clockwise rotation with y up: x' = x cos + y sin, y' = -x sin + y cos.
    float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = 1, sn = 0;
    // Without rotation the sine and cosine calls are skipped, and the matrix holds exact scale
    // values.
    if (rotation_ != 0) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    Vec2 ap = getAnchorPointInPoints();
    // Chosen so that the anchor point lands on position_. With scale 2, no rotation, anchor at
    // (50, 20) in points and position (100, 100), the translation is (0, 60).
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent is multiplied in from the left, so a point passes through this node first and
    // the root last.
    for (const Node *p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

// Nothing is kept between calls: the chain up to the root is rebuilt and inverted each time. Take
// the transform once when converting many points.
AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }

// Measured from the anchor point instead of the node's origin.
Vec2 Node::convertToNodeSpaceAR(Vec2 world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(Vec2 local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return detail::contentBox(getNodeToParentTransform(), contentSize_);
}

// The point is taken into node space, so rotation and scale are covered. Visibility and clipping
// are not looked at; callers check those themselves.
bool Node::hitTest(Vec2 world) const {
    Vec2 p = convertToNodeSpace(world);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

// ---------------------------------------------------------------- appearance

uint8_t Node::getDisplayedOpacity() const {
    uint8_t o = opacity_;
    // Stops at the first ancestor that does not cascade, leaving out its opacity and those above
    // it. A node at 128 under one cascading parent at 128 shows at 64.
    for (const Node *p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = mul8(o, p->opacity_);
    return o;
}

Color3B Node::getDisplayedColor() const {
    Color3B c = color_;
    for (const Node *p = parent_; p && p->cascadeColor_; p = p->parent_) c = mulColor(c, p->color_);
    return c;
}

bool Node::isVisibleInTree() const {
    for (const Node *n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// ---------------------------------------------------------------------- tree

void Node::addChild(const NodePtr &child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(const NodePtr &child, int localZ) { insertChild(child, localZ); }

void Node::addChild(const NodePtr &child, int localZ, int tag) {
    // Set before the insertion, so the child's onEnter already sees it.
    if (child) child->tag_ = tag;
    insertChild(child, localZ);
}

void Node::addChild(const NodePtr &child, int localZ, const std::string &name) {
    if (child) child->name_ = name;
    insertChild(child, localZ);
}

void Node::insertChild(const NodePtr &child, int localZ) {
    if (!child) {
        logError("addChild: null child ignored");
        // A string literal is not null, so the negation is false and a build with asserts stops
        // here. With NDEBUG the call is logged and ignored.
        assert(!"addChild: null child");
        return;
    }
    if (child->parent_) {
        logError("addChild: node '" + child->name_ + "' already has a parent; ignored");
        assert(!"addChild: child already has a parent");
        return;
    }
    // isDescendantOf counts the node itself, so adding a node to itself is refused as well.
    if (isDescendantOf(child.get())) {
        logError("addChild: adding '" + child->name_ + "' would make a cycle; ignored");
        assert(!"addChild: cycle");
        return;
    }
    // Held for the length of the call: the child's onEnter may remove it.
    NodePtr keep = child;  // NOLINT(performance-unnecessary-copy-initialization)
    child->parent_ = this;
    child->localZ_ = localZ;
    child->arrival_ = g_nextArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    // A child added to a running node catches up with the lifecycle here. Otherwise it enters
    // later, when this node does.
    if (running_) {
        child->onEnter();
        // The child may have been removed again by its own onEnter.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(const NodePtr &child, bool cleanup) {
    // Alive until the removal is over.
    NodePtr keep = child;  // NOLINT(performance-unnecessary-copy-initialization)
    // The child exits while it is still linked to its parent, so its handlers can still reach the
    // tree. Callers have checked that the child belongs to this node.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit or cleanup of the child may already have taken it out.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    if (child->parent_ == this) child->parent_ = nullptr;
}

void Node::removeFromParent() { removeFromParent(true); }

// The parent gives up its reference here, so a caller without one of its own must not use the node
// afterwards.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(const NodePtr &child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChild(Node *child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    for (auto &c : children_) {
        if (c.get() == child) {
            // A copy is needed: c refers into children_, and detachChild erases that element.
            NodePtr keep = c;
            detachChild(keep, cleanup);
            return;
        }
    }
}

void Node::removeChildByName(const std::string &name, bool cleanup) {
    if (NodePtr c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (NodePtr c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Walks a copy, because removal changes children_ and exit handlers may too. Children added
    // meanwhile stay.
    std::vector<NodePtr> old = children_;
    for (auto &c : old) removeChild(c, cleanup);
}

// Sorts first if needed and returns the live vector, so copy it before adding or removing children
// in a loop.
const std::vector<NodePtr> &Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

// With duplicate names the first in stored order is returned; the children are not sorted for
// this.
NodePtr Node::getChildByName(const std::string &name) const {
    for (auto &c : children_) {
        if (c->name_ == name) return c;
    }
    return nullptr;
}

NodePtr Node::getChildByTag(int tag) const {
    for (auto &c : children_) {
        if (c->tag_ == tag) return c;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (localZ_ == z) return;
    localZ_ = z;
    // Only marks the order as stale. The sort is done at the next draw, walk or getChildren.
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr &a, const NodePtr &b) {
        // Lower z comes first. A child that is removed and added again gets a new arrival number
        // and so goes behind its equals.
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

Node *Node::getRoot() {
    Node *n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// True for the node itself, and false for a null ancestor.
bool Node::isDescendantOf(const Node *ancestor) const {
    for (const Node *n = this; n; n = n->parent_) {
        if (n == ancestor) return true;
    }
    return false;
}

// ----------------------------------------------------------------- lifecycle

void Node::parkServices() {
    // The flags record which services this node has used, so a plain node skips the calls below.
    if (!servicesUsed_) return;
    Director &d = Director::getInstance();
    if (servicesUsed_ & kUsesActions) d.getActionManager().park(this);
    if (servicesUsed_ & kUsesTimers) d.getScheduler().park(this);
    if (servicesUsed_ & kUsesListeners) d.getEventDispatcher().park(this);
}

void Node::unparkServices() {
    if (parked_.empty()) return;
    Director &d = Director::getInstance();
    d.getActionManager().unpark(this);
    d.getScheduler().unpark(this);
    d.getEventDispatcher().unpark(this);
    parked_.clear();
}

void Node::onEnter() {
    // Set before anything else, so children added by the queued calls or by handlers enter at
    // once.
    running_ = true;
    transitionFinished_ = false;
    unparkServices();
    if (!deferred_.empty() && !weak_from_this().expired()) {
        // Moved out before the loop, because a replayed call may lead to cleanup, which clears
        // deferred_.
        auto calls = std::move(deferred_);
        deferred_.clear();
        for (auto &c : calls) c();
    }
    std::vector<NodePtr> kids = children_;
    for (auto &c : kids) {
        // The list is a copy, so a child may have left meanwhile, or already have entered by
        // another way; neither is entered here.
        if (c->parent_ == this && !c->running_) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    std::vector<NodePtr> kids = children_;
    for (auto &c : kids) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<NodePtr> kids = children_;
    for (auto &c : kids) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    }
}

// Children exit before the node does, the reverse of onEnter. Services are parked and not dropped,
// so they go on if the node enters again.
void Node::onExit() {
    std::vector<NodePtr> kids = children_;
    for (auto &c : kids) {
        if (c->parent_ == this && c->running_) c->onExit();
    }
    running_ = false;
    transitionFinished_ = false;
    parkServices();
}

// Ends the node's services and queued calls, and those of its subtree. It does not need the node
// to be in a tree: ListView calls it on pooled cells.
void Node::cleanup() {
    deferred_.clear();
    if (servicesUsed_) {
        Director &d = Director::getInstance();
        if (servicesUsed_ & kUsesActions) d.getActionManager().removeAllActionsFromTarget(this);
        if (servicesUsed_ & kUsesTimers) d.getScheduler().unscheduleAllForTarget(this);
        if (servicesUsed_ & kUsesListeners) d.getEventDispatcher().removeListenersForNode(this);
        servicesUsed_ = 0;
    }
    // Released after the services let go of them (their stop hooks ran).
    auto parked = std::move(parked_);
    parked_.clear();
    std::vector<NodePtr> kids = children_;
    for (auto &c : kids) {
        if (c->parent_ == this) c->cleanup();
    }
}

// ---------------------------------------------------------- bound callbacks

std::weak_ptr<const char> Node::lifeToken() const {
    // Handed out only as a weak pointer, so it expires with the node, even for a node that no
    // shared pointer owns.
    if (!life_) life_ = std::make_shared<const char>(0);
    return life_;
}

// Tells whether a callback bound to a node may still run, and fills hold to keep the node alive
// during the call. hold stays null for a live node outside shared ownership.
bool Node::holdBound(const std::weak_ptr<const char> &life, const Node *node, NodePtr &hold) {
    // Checked before node is touched, since the raw pointer may already be dangling.
    if (life.expired()) return false;
    std::weak_ptr<const Node> owner = node->weak_from_this();
    hold = std::const_pointer_cast<Node>(owner.lock());
    if (hold) return true;
    // An owner that has let go means the node is being destroyed; no owner
    // at all, a node outside shared ownership, alive while its token is.
    const std::weak_ptr<const Node> none;
    // When neither weak pointer orders before the other, both have the same owner, which here
    // means none at all.
    return !owner.owner_before(none) && !none.owner_before(owner);
}

// ------------------------------------------------------------------- actions

bool Node::deferUntilShared(std::function<void()> call) {
    // True means the call was queued and the caller must return at once. In a constructor there is
    // no shared owner yet; onEnter replays the queue in order.
    if (!weak_from_this().expired()) return false;
    deferred_.push_back(std::move(call));
    return true;
}

Action *Node::runAction(const ActionPtr &action) {
    if (!action) return nullptr;
    // The queued call holds the action, so the raw pointer returned here stays valid while it
    // waits.
    if (deferUntilShared([this, action] { runAction(action); })) return action.get();
    return Director::getInstance().getActionManager().addAction(action, this);
}

void Node::stopAllActions() {
    if (deferUntilShared([this] { stopAllActions(); })) return;
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action *action) {
    if (action && action->getTarget() == this)
        Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (deferUntilShared([this, tag] { stopActionByTag(tag); })) return;
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (deferUntilShared([this, tag] { stopAllActionsByTag(tag); })) return;
    Director::getInstance().getActionManager().removeAllActionsByTag(tag, this);
}

Action *Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// -------------------------------------------------------------------- timers

void Node::schedule(TimerCallback cb, float interval, const std::string &key) {
    schedule(std::move(cb), interval, kRepeatForever, 0, key);
}

void Node::schedule(TimerCallback cb, float interval, unsigned repeat, float delay,
                    const std::string &key) {
    // The capture copies cb instead of moving it, because the direct path below still needs it
    // when nothing is deferred.
    if (deferUntilShared([this, cb, interval, repeat, delay, key] {
            schedule(cb, interval, repeat, delay, key);
        }))
        return;
    Director::getInstance().getScheduler().schedule(std::move(cb), this, interval, repeat, delay,
                                                    key);
}

void Node::scheduleOnce(TimerCallback cb, float delay, const std::string &key) {
    // One firing after `delay`: the delay is the time to the first firing.
    if (deferUntilShared([this, cb, delay, key] { scheduleOnce(cb, delay, key); })) return;
    Director::getInstance().getScheduler().schedule(std::move(cb), this, 0, 0, delay, key);
}

void Node::unschedule(const std::string &key) {
    if (deferUntilShared([this, key] { unschedule(key); })) return;
    Director::getInstance().getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string &key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (deferUntilShared([this] { unscheduleAllCallbacks(); })) return;
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    if (deferUntilShared([this] { scheduleUpdate(); })) return;
    Director::getInstance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (deferUntilShared([this] { unscheduleUpdate(); })) return;
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

// ------------------------------------------------------------------- drawing

bool Node::beginVisit(const DrawState &parent, DrawState &own) const {
    if (!visible_) return false;
    // In the tree pass a node with a global z is left out together with its subtree. walkDrawOrder
    // can collect such nodes in its lifted list.
    if (parent.treePass && globalZ_ != 0) return false;
    own.toWorld = parent.toWorld * getNodeToParentTransform();
    own.opacity = mul8(opacity_, parent.opacity);
    own.color = mulColor(color_, parent.color);
    own.treePass = parent.treePass;
    return true;
}

// Children multiply their own values by these, and 255 leaves an opacity unchanged. The cut must
// match getDisplayedOpacity and getDisplayedColor, which stop at the same ancestor.
DrawState Node::stateForChildren(const DrawState &own) const {
    DrawState s = own;
    if (!cascadeOpacity_) s.opacity = 255;
    if (!cascadeColor_) s.color = Color3B{};
    return s;
}

// Sorting puts negative z first, so children at -1, 0 and 2 are drawn as -1, then the node itself,
// then 0 and 2.
void Node::drawSubtree(Renderer &r, const DrawState &own) {
    sortChildrenIfNeeded();
    DrawState down = stateForChildren(own);
    size_t i = 0;
    // Drawing never changes the tree, so the children can be walked in place.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(r, down);
    draw(r, own);
    for (; i < children_.size(); ++i) children_[i]->visit(r, down);
}

void Node::visit(Renderer &r, const DrawState &parent) {
    DrawState own;
    if (!beginVisit(parent, own)) return;
    drawSubtree(r, own);
}

// Calls fn in the same order as drawSubtree, but without checking visibility. With a lifted list,
// children that have a global z are put there and not entered; with null they are walked in place.
void Node::walkDrawOrder(const std::function<void(Node *)> &fn, std::vector<Node *> *lifted) {
    sortChildrenIfNeeded();
    auto walkChild = [&](Node *c) {
        if (c->globalZ_ != 0 && lifted) {
            lifted->push_back(c);
        } else {
            c->walkDrawOrder(fn, lifted);
        }
    };
    size_t i = 0;
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) walkChild(children_[i].get());
    fn(this);
    for (; i < children_.size(); ++i) walkChild(children_[i].get());
}

}  // namespace engine
