#include "engine/widgets.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "content_box.h"
#include "engine/clipping_node.h"
#include "engine/director.h"

namespace engine::ui {

namespace {

uint8_t mul8(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Grey used for widgets that are not bright.
constexpr uint8_t kDimmed = 140;

}  // namespace

Widget::Widget() { anchor_ = Vec2(0.5f, 0.5f); }

Widget::~Widget() = default;

std::shared_ptr<Widget> Widget::create() { return make<Widget>(); }

void Widget::ensureListener() {
    if (!listener_) {
        listener_ = TouchListener::create();
        std::weak_ptr<Node> self = weak_from_this();
        // The node is held for the whole call, so a handler may remove it.
        listener_->onTouchBegan = [self](const Touch &t) {
            NodePtr n = self.lock();
            return n && static_cast<Widget *>(n.get())->onTouchBegan(t);
        };
        listener_->onTouchMoved = [self](const Touch &t) {
            if (NodePtr n = self.lock()) static_cast<Widget *>(n.get())->onTouchMoved(t);
        };
        listener_->onTouchEnded = [self](const Touch &t) {
            if (NodePtr n = self.lock()) static_cast<Widget *>(n.get())->onTouchEnded(t);
        };
        listener_->onTouchCancelled = [self](const Touch &t) {
            if (NodePtr n = self.lock()) static_cast<Widget *>(n.get())->onTouchCancelled(t);
        };
    }
    listener_->setSwallowTouches(swallow_);
    listener_->setEnabled(touchEnabled_);
}

void Widget::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (on) {
        if (weak_from_this().expired()) return;  // registered in onEnter
        ensureListener();
        if (listener_->getNode().get() != this)
            Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
                listener_, this);
    } else if (listener_) {
        listener_->setEnabled(false);
    }
}

void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->setSwallowTouches(on);
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) {
        ensureListener();
        // Cleanup drops listeners; a widget added again gets its own back.
        Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(listener_,
                                                                                       this);
    }
}

void Widget::cleanup() {
    tracking_ = false;
    highlighted_ = false;
    Node::cleanup();
}

void Widget::setBright(bool on) {
    if (bright_ == on) return;
    bright_ = on;
    onBrightChanged();
}

Rect Widget::clipRectInWorld() const {
    return detail::contentBox(getNodeToWorldTransform(), contentSize_);
}

bool Widget::getChildClip(Rect &world) const {
    if (!clipsChildren()) return false;
    world = clipRectInWorld();
    return true;
}

bool Widget::isClippedOutByAncestor(Vec2 world) const {
    for (const Node *p = getParent(); p; p = p->getParent()) {
        if (auto *w = dynamic_cast<const Widget *>(p)) {
            if (w->clipsChildren() && !w->clipRectInWorld().containsPoint(world)) return true;
        } else if (auto *c = dynamic_cast<const ClippingNode *>(p)) {
            if (!c->isInsideClip(world)) return true;
        }
    }
    return false;
}

bool Widget::hitTestVisible(Vec2 world) const {
    return isVisibleInTree() && hitTest(world) && !isClippedOutByAncestor(world);
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    auto cb = touchCallback_;  // the handler may replace itself
    NodePtr keep = shared_from_this();
    cb(this, type);
}

// A handler that throws must not leave the scrolling ancestors halfway
// through a gesture: they are told first, then the error goes on to the
// frame loop.
std::exception_ptr Widget::fireCaught(TouchEventType type) {
    try {
        fireTouchEvent(type);
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

namespace {

// Widget ancestors of a node, nearest first, held for the duration of a call
// (a handler may take the widget out of the tree before they are told).
std::vector<std::shared_ptr<Node>> widgetAncestors(const Node *n) {
    std::vector<std::shared_ptr<Node>> out;
    for (Node *p = n->getParent(); p; p = p->getParent()) {
        if (dynamic_cast<Widget *>(p)) out.push_back(p->shared_from_this());
    }
    return out;
}

}  // namespace

bool Widget::onTouchBegan(const Touch &t) {
    if (!touchEnabled_ || !hitTestVisible(t.getLocation())) return false;
    auto ancestors = widgetAncestors(this);
    tracking_ = true;
    trackedTouchId_ = t.getId();
    touchBegan_ = touchMoved_ = t.getLocation();
    highlighted_ = true;
    onHighlightChanged();
    std::exception_ptr err = fireCaught(TouchEventType::Began);
    for (auto &a : ancestors)
        static_cast<Widget *>(a.get())->interceptTouchEvent(TouchEventType::Began, this, t);
    if (err) std::rethrow_exception(err);
    return true;
}

void Widget::onTouchMoved(const Touch &t) {
    touchMoved_ = t.getLocation();
    // Scrolling ancestors see the move first: one that starts dragging
    // cancels this touch, and the widget then reports no move.
    for (auto &a : widgetAncestors(this))
        static_cast<Widget *>(a.get())->interceptTouchEvent(TouchEventType::Moved, this, t);
    if (tracking_ && t.getId() == trackedTouchId_) {
        bool over = hitTestVisible(t.getLocation());
        if (over != highlighted_) {
            highlighted_ = over;
            onHighlightChanged();
        }
        fireTouchEvent(TouchEventType::Moved);
    }
}

void Widget::onTouchEnded(const Touch &t) { finishTouch(t, TouchEventType::Ended); }

void Widget::onTouchCancelled(const Touch &t) { finishTouch(t, TouchEventType::Canceled); }

void Widget::finishTouch(const Touch &t, TouchEventType how) {
    auto ancestors = widgetAncestors(this);
    touchEnded_ = t.getLocation();
    bool mine = tracking_ && t.getId() == trackedTouchId_;
    tracking_ = false;
    if (highlighted_) {
        highlighted_ = false;
        onHighlightChanged();
    }
    // A lift counts as ended only over the widget; off it, it cancels.
    std::exception_ptr err;
    if (mine)
        err = fireCaught(how == TouchEventType::Ended && hitTestVisible(t.getLocation())
                             ? TouchEventType::Ended
                             : TouchEventType::Canceled);
    for (auto &a : ancestors) static_cast<Widget *>(a.get())->interceptTouchEvent(how, this, t);
    if (err) std::rethrow_exception(err);
}

void Widget::cancelTouch() {
    if (!tracking_) return;
    tracking_ = false;
    if (highlighted_) {
        highlighted_ = false;
        onHighlightChanged();
    }
    fireTouchEvent(TouchEventType::Canceled);
}

void Widget::drawInner(Node &n, Renderer &r, const DrawState &own, const AffineTransform &local,
                       bool grey) {
    DrawState s = own;
    s.toWorld = own.toWorld * local;
    if (grey)
        s.color = {mul8(s.color.r, kDimmed), mul8(s.color.g, kDimmed), mul8(s.color.b, kDimmed)};
    n.draw(r, s);
}

AffineTransform Widget::fitTransform(Size inner, const Rect &box) {
    AffineTransform t;
    t.a = inner.width > 0 ? box.size.width / inner.width : 1;
    t.d = inner.height > 0 ? box.size.height / inner.height : 1;
    t.tx = box.origin.x;
    t.ty = box.origin.y;
    return t;
}

}  // namespace engine::ui
