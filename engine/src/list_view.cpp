/*
 * Scrolls content along one axis by touch, timed animation or flick, and builds a list of items on
 * top of that. Touches come in directly or through interceptTouchEvent, are judged as one gesture,
 * and change offset_ through moveTo, which lays the content out again and then tells the scroll
 * callback. After a release or a timed request, a timer calls stepMotion until the motion ends.
 * The list turns item sizes into slot starts and lengths and places items from those. With a
 * source it makes cells for the slots in view and reuses the ones that left. Slots must be
 * recomputed before the offset is clamped, and the offset clamped before items are placed.
 */
#include "engine/list_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/director.h"
#include "engine/log.h"

namespace engine::ui {

namespace {

// Used by both startMotion and stopMotion, so a view has at most one motion timer. The leading
// control byte keeps the key apart from keys written as plain text.
const std::string kMotionKey = "\x01ui.scroll";
// Velocity left after one second of gliding (the rest is friction).
constexpr float kGlideDecay = 0.05f;
// Velocity left after one second past an end (a hard brake).
constexpr float kOvershootDecay = 0.0001f;
// How fast an overshoot springs back (per second).
constexpr float kSpring = 12.0f;
// In offset units per second. Friction only multiplies the speed down and would not bring it to
// zero in reasonable time, so a glide ends below this.
constexpr float kStopSpeed = 8.0f;
// Only the last stretch of a drag sets the flick speed.
constexpr double kSampleWindow = 0.1;

// Drag samples are stamped and later aged with this one clock, so their times can be compared.
double now() { return Director::getInstance().getTotalTime(); }

}  // namespace

// ================================================================ ScrollView

ScrollView::ScrollView() {
    touchEnabled_ = true;
    clipping_ = true;
}

ScrollView::~ScrollView() = default;

// An offset along one axis means nothing on the other, so a real change stops the motion and goes
// back to the start. Setting the same direction again keeps the offset.
void ScrollView::setDirection(ScrollDirection d) {
    if (direction_ == d) return;
    direction_ = d;
    stopMotion();
    offset_ = 0;
    applyOffset();
}

float ScrollView::viewLength() const {
    return isVertical() ? contentSize_.height : contentSize_.width;
}

// Content 500 long in a view of 200 gives 300. Content shorter than the view gives 0, so clamping
// to 0..max has a valid range.
float ScrollView::getMaxScrollOffset() const {
    return std::max(0.0f, getContentLength() - viewLength());
}

// Item places depend on the size of the view: a vertical list counts down from its top edge. A
// resize therefore places the content again.
void ScrollView::setContentSize(Size s) {
    Node::setContentSize(s);
    applyOffset();
}

void ScrollView::onEnter() {
    Panel::onEnter();
    // A glide interrupted by leaving the tree goes on where it stopped.
    if (motion_ != Motion::None) startMotion();
}

// Drags, glides, animations and jumps all set the offset through here. It does not clamp, because
// an overshoot is allowed while dragging or gliding; a caller that wants the limits clamps first.
// The callback runs after the layout, and only if the offset really changed.
void ScrollView::moveTo(float offset) {
    if (!std::isfinite(offset)) offset = 0;
    bool changed = offset != offset_;
    offset_ = offset;
    applyOffset();
    if (changed && scrollCallback_) {
        // The callback may replace scrollCallback_ or release the last reference to this view, so
        // both are held during the call.
        auto cb = scrollCallback_;
        NodePtr keep = shared_from_this();
        cb(this);
    }
}

void ScrollView::setScrollOffset(float offset) {
    stopMotion();
    // std::clamp cannot order a NaN, so bad input becomes 0 before it gets there. Infinity also
    // becomes 0, not the end of the content.
    if (!std::isfinite(offset)) offset = 0;
    moveTo(std::clamp(offset, 0.0f, getMaxScrollOffset()));
}

void ScrollView::scrollToOffset(float offset, float seconds) {
    if (!std::isfinite(offset)) offset = 0;
    const float target = std::clamp(offset, 0.0f, getMaxScrollOffset());
    // Written as a negated comparison so that a NaN duration jumps at once, like zero or a
    // negative one. It also keeps stepMotion from dividing by a zero animTime_.
    if (!(seconds > 0) || target == offset_) {
        setScrollOffset(target);
        return;
    }
    // A glide or an earlier animation is taken over here: its timer keeps running, and only the
    // mode and the end points change.
    motion_ = Motion::Animate;
    animFrom_ = offset_;
    animTo_ = target;
    animTime_ = seconds;
    animElapsed_ = 0;
    velocity_ = 0;
    startMotion();
}

bool ScrollView::isScrolling() const { return dragging_ || motion_ != Motion::None; }

void ScrollView::startMotion() {
    // Without a shared owner, as in a constructor, no timer is started. motion_ stays set, and
    // onEnter starts the timer later.
    if (weak_from_this().expired()) return;
    if (isScheduled(kMotionKey)) return;
    // The timer is bound to this node, so it ends with it.
    schedule([this](float dt) { stepMotion(dt); }, 0, kMotionKey);
}

void ScrollView::stopMotion() {
    motion_ = Motion::None;
    velocity_ = 0;
    // Before the view has a shared owner no timer can have been started, and Node::unschedule
    // would only queue the call until onEnter.
    if (!weak_from_this().expired()) unschedule(kMotionKey);
}

void ScrollView::stepMotion(float dt) {
    if (dragging_ || motion_ == Motion::None) {
        stopMotion();
        return;
    }
    // moveTo runs the scroll callback, which may let go of the view; this holds it until the step
    // is over.
    NodePtr keep = shared_from_this();
    const float max = getMaxScrollOffset();
    if (motion_ == Motion::Animate) {
        animElapsed_ += dt;
        const float t = std::min(1.0f, animElapsed_ / animTime_);
        // A sine ease-out: quick at first, slow at the end. At half the time the factor is
        // sin(pi/4), about 0.71, so a scroll from 0 to 100 has reached about 71.
        const float eased = std::sin(t * std::numbers::pi_v<float> / 2);
        const float to = animTo_;
        if (t >= 1) {
            // Stopped before the last move, so the callback sees the view at rest and a new scroll
            // it starts is not cancelled afterwards.
            stopMotion();
            moveTo(to);
        } else {
            moveTo(animFrom_ + (to - animFrom_) * eased);
        }
        return;
    }
    // Glide: friction inside the limits; past an end a hard brake and a spring.
    float o = offset_;
    if (o >= 0 && o <= max) {
        o += velocity_ * dt;
        // Raising the decay to the power of dt makes friction independent of the frame rate: a
        // speed of 1000 is down to 50 after one second, in one step or in sixty.
        velocity_ *= std::pow(kGlideDecay, dt);
        // Without bounce the glide ends exactly on the limit, and the zero speed lets the check
        // further down stop the motion in this same step.
        if (!bounce_ && (o < 0 || o > max)) {
            o = std::clamp(o, 0.0f, max);
            velocity_ = 0;
        }
    } else {
        const float bound = o < 0 ? 0 : max;
        o += velocity_ * dt;
        velocity_ *= std::pow(kOvershootDecay, dt);
        // At 60 frames a second dt * kSpring is 0.2, so a fifth of the gap closes per step. The
        // cap at 1 keeps a long frame from throwing the content past the bound to the other side.
        o += (bound - o) * std::min(1.0f, dt * kSpring);
        // The spring closes only a part of the gap at each step, so a close and slow offset is put
        // right on the bound to let the motion end.
        if (std::fabs(bound - o) < 0.5f && std::fabs(velocity_) < 60) {
            o = bound;
            velocity_ = 0;
        }
    }
    // Low speed ends the glide only inside the limits. Outside them the spring still has to bring
    // the content back, even at zero speed.
    const bool inside = o >= 0 && o <= max;
    if (inside && std::fabs(velocity_) < kStopSpeed) {
        stopMotion();
        moveTo(o);
        return;
    }
    moveTo(o);
}

// Measures in the view's own space, so scaled or rotated parents do not distort the drag. A
// positive result raises the offset: with y up, a finger going from y 100 to 130 gives +30 in a
// vertical view, and one going from x 100 to 130 gives -30 in a horizontal one.
float ScrollView::axisDelta(Vec2 fromWorld, Vec2 toWorld) const {
    const Vec2 a = convertToNodeSpace(fromWorld), b = convertToNodeSpace(toWorld);
    return isVertical() ? b.y - a.y : a.x - b.x;
}

// True also when n itself was touched, since isDescendantOf counts the node as its own descendant.
// False if the touch began on the view itself or the touched widget is gone.
bool ScrollView::gestureStartedIn(const Node *n) const {
    NodePtr s = gestureSender_.lock();
    return s && n && s->isDescendantOf(n);
}

// Notes where the finger and the offset start; nothing scrolls until gestureMoved has seen enough
// travel. A timed animation is not stopped here but when a drag begins. A null sender means that
// the touch landed on the view itself.
void ScrollView::gestureBegan(const Touch &t, Widget *sender) {
    // A finger on a gliding list stops it.
    if (motion_ == Motion::Glide) stopMotion();
    gestureActive_ = true;
    gestureId_ = t.getId();
    dragging_ = false;
    axisDecided_ = false;
    gestureYielded_ = false;
    gestureStart_ = gestureLast_ = t.getLocation();
    startOffset_ = offset_;
    gestureSender_ = sender ? sender->weak_from_this() : NodeWeak();
    samples_.clear();
    samples_.push_back({now(), offset_});
}

// Takes a gesture from undecided to either dragging or yielded. Moves of another finger are
// ignored by their id.
void ScrollView::gestureMoved(const Touch &t) {
    if (!gestureActive_ || t.getId() != gestureId_) return;
    const Vec2 loc = t.getLocation();
    float d = axisDelta(gestureLast_, loc);
    gestureLast_ = loc;
    if (!dragging_) {
        if (gestureYielded_) return;
        const float travel = axisDelta(gestureStart_, loc);
        if (!axisDecided_) {
            const Vec2 a = convertToNodeSpace(gestureStart_), b = convertToNodeSpace(loc);
            const float across = isVertical() ? b.x - a.x : b.y - a.y;
            // The axis is judged once, when the finger has gone far enough in any direction. Past
            // that distance, 4 along and 9 across gives the gesture up, while a tie stays with
            // this view.
            if (std::hypot(travel, across) > kAxisLockDistance) {
                axisDecided_ = true;
                if (std::fabs(across) > std::fabs(travel)) {
                    gestureYielded_ = true;  // the finger goes our cross way
                    return;
                }
            }
        }
        if (std::fabs(travel) <= kDragThreshold) return;
        axisDecided_ = true;
        dragging_ = true;
        stopMotion();
        d = travel;  // the content catches up with the finger
        // Outer scroll views leave this gesture to us.
        for (Node *p = getParent(); p; p = p->getParent()) {
            if (auto *outer = dynamic_cast<ScrollView *>(p)) {
                // Only outer views that follow the same finger and are not dragging yet are told
                // to give way.
                if (outer->gestureActive_ && outer->gestureId_ == gestureId_ && !outer->dragging_)
                    outer->yieldGesture();
            }
        }
        if (NodePtr s = gestureSender_.lock()) {
            // The touched widget has to drop its touch, because the finger now scrolls instead of
            // pressing it.
            if (auto *w = dynamic_cast<Widget *>(s.get())) w->cancelTouch();
        }
    }
    const float max = getMaxScrollOffset();
    float o = offset_;
    if (bounce_) {
        // Past an end the content follows the finger at half speed, up to a
        // third of the view.
        const float limit = viewLength() / 3;
        // With max 300 and offset 295, a move of 20 would reach 315, past the end, so half of it
        // is used and the offset becomes 305. In a view of length 300 the furthest pull is 400.
        float next = o + d;
        if (next < 0 || next > max) next = o + d * 0.5f;
        o = std::clamp(next, -limit, max + limit);
    } else {
        o = std::clamp(o + d, 0.0f, max);
    }
    moveTo(o);
    const double tnow = now();
    // Samples hold the offset that was reached, not the finger's place, so pushing against a hard
    // end does not build up a flick.
    samples_.push_back({tnow, offset_});
    while (samples_.size() > 2 && samples_.front().time < tnow - kSampleWindow)
        samples_.erase(samples_.begin());
}

// Ends the gesture in a fixed order: free the gesture state, work out the flick speed, report a
// tap if there was no drag, then hand over to onDragReleased.
void ScrollView::gestureEnded(const Touch &t, bool cancelled) {
    if (!gestureActive_ || t.getId() != gestureId_) return;
    NodePtr keep = shared_from_this();
    // Cleared before the hooks below run, so that updateCells no longer keeps a cell in place for
    // this finger.
    gestureActive_ = false;
    const bool wasDragging = dragging_;
    dragging_ = false;
    float velocity = 0;
    if (wasDragging) {
        const double tnow = now();
        const Sample *first = nullptr;
        // Finds the oldest sample still within the window. A finger that rested for longer than
        // 0.1 s before lifting has none, so the speed stays 0. Otherwise an offset change of 30
        // over 0.1 s gives 300 per second.
        for (const Sample &s : samples_) {
            if (s.time >= tnow - kSampleWindow - 1e-6) {
                first = &s;
                break;
            }
        }
        const Sample &last = samples_.back();
        if (first && last.time > first->time)
            velocity =
                static_cast<float>((last.offset - first->offset) / (last.time - first->time));
        velocity = std::clamp(velocity, -kMaxSpeed, kMaxSpeed);
    }
    samples_.clear();
    const float dragged = offset_ - startOffset_;
    gestureSender_.reset();
    if (!wasDragging && !cancelled) onTapped(t.getLocation());
    onDragReleased(wasDragging ? dragged : 0, velocity);
}

// Called at the end of taps and cancelled touches too, with zero distance and speed. An offset
// past an end starts a glide even at zero speed, because the spring in stepMotion has to pull it
// back.
void ScrollView::onDragReleased(float /*dragged*/, float velocity) {
    velocity_ = inertia_ ? velocity : 0;
    const float max = getMaxScrollOffset();
    if (velocity_ == 0 && offset_ >= 0 && offset_ <= max) {
        stopMotion();
        return;
    }
    motion_ = Motion::Glide;
    startMotion();
}

// Reports touch events of the view itself, apart from scrolling. One touch can arrive both
// directly and through a child, and the id check lets only the first arrival fire.
void ScrollView::ownBegan(const Touch &t) {
    if (tracking_ && trackedTouchId_ == t.getId()) return;
    tracking_ = true;
    trackedTouchId_ = t.getId();
    touchBegan_ = touchMoved_ = t.getLocation();
    fireTouchEvent(TouchEventType::Began);
}

void ScrollView::ownMoved(const Touch &t) {
    if (!tracking_ || trackedTouchId_ != t.getId()) return;
    if (t.getLocation() == touchMoved_) return;  // the same event by the other way
    touchMoved_ = t.getLocation();
    fireTouchEvent(TouchEventType::Moved);
}

// Clearing tracking_ makes a second delivery of the same end do nothing. The end counts as Ended
// only if the finger lifts over the visible part of the view.
void ScrollView::ownEnded(const Touch &t, bool cancelled) {
    if (!tracking_ || trackedTouchId_ != t.getId()) return;
    tracking_ = false;
    touchEnded_ = t.getLocation();
    const bool over = !cancelled && hitTestVisible(t.getLocation());
    fireTouchEvent(over ? TouchEventType::Ended : TouchEventType::Canceled);
}

// Outer views are collected and held before the first call, because their handlers may change the
// tree during the loop. The nearest one is called first.
void ScrollView::forwardToAncestors(TouchEventType type, const Touch &t) {
    std::vector<NodePtr> outer;
    for (Node *p = getParent(); p; p = p->getParent()) {
        if (dynamic_cast<ScrollView *>(p)) outer.push_back(p->shared_from_this());
    }
    for (auto &o : outer) static_cast<ScrollView *>(o.get())->interceptTouchEvent(type, this, t);
}

bool ScrollView::onTouchBegan(const Touch &t) {
    if (!touchEnabled_ || !hitTestVisible(t.getLocation())) return false;
    NodePtr keep = shared_from_this();
    // A child that does not swallow has already shown this touch to the list.
    if (!(gestureActive_ && gestureId_ == t.getId())) gestureBegan(t, nullptr);
    ownBegan(t);
    forwardToAncestors(TouchEventType::Began, t);
    return true;
}

// This view judges the move before its ancestors see it, so where both could start a drag, the
// inner one starts first and makes the outer ones yield.
void ScrollView::onTouchMoved(const Touch &t) {
    NodePtr keep = shared_from_this();
    gestureMoved(t);
    ownMoved(t);
    forwardToAncestors(TouchEventType::Moved, t);
}

void ScrollView::onTouchEnded(const Touch &t) {
    NodePtr keep = shared_from_this();
    gestureEnded(t, false);
    ownEnded(t, false);
    forwardToAncestors(TouchEventType::Ended, t);
}

void ScrollView::onTouchCancelled(const Touch &t) {
    NodePtr keep = shared_from_this();
    gestureEnded(t, true);
    ownEnded(t, true);
    forwardToAncestors(TouchEventType::Canceled, t);
}

// The way in for touches that landed on a child; sender is kept so its touch can be cancelled and
// its cell kept. The touch is not passed further out, since forwardToAncestors calls each outer
// scroll view itself.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget *sender, const Touch &t) {
    if (!touchEnabled_) return;
    NodePtr keep = shared_from_this();
    switch (type) {
        case TouchEventType::Began:
            if (!(gestureActive_ && gestureId_ == t.getId())) gestureBegan(t, sender);
            ownBegan(t);
            break;
        case TouchEventType::Moved:
            gestureMoved(t);
            ownMoved(t);
            break;
        case TouchEventType::Ended:
            gestureEnded(t, false);
            ownEnded(t, false);
            break;
        case TouchEventType::Canceled:
            gestureEnded(t, true);
            ownEnded(t, true);
            break;
    }
}

// ================================================================== ListView

ListView::ListView() = default;

ListView::~ListView() = default;

std::shared_ptr<ListView> ListView::create() { return make<ListView>(); }

void ListView::pushBackCustomItem(const NodePtr &item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(const NodePtr &item, size_t index) {
    if (!item) return;
    if (item->getParent()) {
        logWarn("list view: an item that already has a parent was not added");
        return;
    }
    index = std::min(index, items_.size());
    // Entered before addChild, which may run the item's onEnter at once; the item can then already
    // be found by getIndex.
    items_.insert(items_.begin() + static_cast<long>(index), item);
    addChild(item);
    refreshView();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    NodePtr item = items_[index];
    items_.erase(items_.begin() + static_cast<long>(index));
    // An item that has since moved to another parent is only dropped from the list, not pulled out
    // of its new place.
    if (item->getParent() == this) item->removeFromParent();
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    std::vector<NodePtr> old;
    // The list is emptied first, so exit handlers that call back find no items instead of a vector
    // being walked.
    old.swap(items_);
    for (auto &item : old)
        if (item->getParent() == this) item->removeFromParent();
    refreshView();
}

NodePtr ListView::getItem(size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

// With a source only cells currently made are searched, so a pooled cell gives -1.
long ListView::getIndex(const Node *item) const {
    if (!item) return -1;
    if (hasSource()) {
        for (const auto &[i, c] : cells_)
            if (c.get() == item) return static_cast<long>(i);
        return -1;
    }
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<long>(i);
    return -1;
}

void ListView::setItemsMargin(float m) {
    margin_ = std::isfinite(m) ? std::max(0.0f, m) : 0;
    refreshView();
}

void ListView::setGravity(ListGravity g) {
    gravity_ = g;
    refreshView();
}

float ListView::getContentLength() const { return contentLength_; }

// Lays the slots end to end. Lengths 40, 60 and 50 with a margin of 10 give starts 0, 50 and 120
// and a content length of 170; no margin follows the last item.
void ListView::recomputeSlots() {
    const size_t n = hasSource() ? source_.count() : items_.size();
    slotStart_.assign(n, 0);
    slotLength_.assign(n, 0);
    float pos = 0;
    for (size_t i = 0; i < n; ++i) {
        float len = 0;
        if (hasSource()) {
            Size s = source_.itemSize ? source_.itemSize(i) : Size();
            len = isVertical() ? s.height : s.width;
        } else {
            const Node &it = *items_[i];
            len = isVertical() ? it.getContentSize().height * std::fabs(it.getScaleY())
                               : it.getContentSize().width * std::fabs(it.getScaleX());
        }
        // A bad length takes no room. A NaN would spread to the later starts, and a negative
        // length could break the ascending order that updateCells searches by.
        if (!std::isfinite(len) || len < 0) len = 0;
        slotStart_[i] = pos;
        slotLength_[i] = len;
        pos += len;
        if (i + 1 < n) pos += margin_;
    }
    contentLength_ = pos;
}

// Content that became shorter can leave the offset past the end. During a drag or motion an
// overshoot is intended and is left alone. The scroll callback is not told of this change.
void ListView::clampOffset() {
    if (dragging_ || motion_ != Motion::None) return;
    offset_ = std::clamp(offset_, 0.0f, getMaxScrollOffset());
}

void ListView::placeItem(Node &item, float start, float /*length*/) const {
    const Size cs = item.getContentSize();
    const float w = cs.width * std::fabs(item.getScaleX());
    const float h = cs.height * std::fabs(item.getScaleY());
    const Vec2 a = item.getAnchorPoint();
    const float vw = contentSize_.width, vh = contentSize_.height;
    float x = 0, y = 0;
    if (isVertical()) {
        // Offsets count down from the top while y points up. In a view 300 high, start 50 and
        // offset 20 put the top edge at 270; an item 40 high with anchor y 0.5 gets position y
        // 250.
        const float top = vh - start + offset_;
        y = top - h + a.y * h;
        // A gravity meant for the other axis falls through to the default and centres the item.
        switch (gravity_) {
            case ListGravity::Left:
                x = a.x * w;
                break;
            case ListGravity::Right:
                x = vw - w + a.x * w;
                break;
            default:
                x = (vw - w) / 2 + a.x * w;
                break;
        }
    } else {
        const float left = start - offset_;
        x = left + a.x * w;
        switch (gravity_) {
            case ListGravity::Top:
                y = vh - h + a.y * h;
                break;
            case ListGravity::Bottom:
                y = a.y * h;
                break;
            default:
                y = (vh - h) / 2 + a.y * h;
                break;
        }
    }
    if (item.getPosition() != Vec2(x, y)) item.setPosition(x, y);
}

void ListView::applyOffset() {
    if (hasSource()) {
        updateCells(false);
        return;
    }
    // Between adding an item and recomputing the slots there can be more items than slots; the
    // extra ones wait for the next refresh.
    for (size_t i = 0; i < items_.size() && i < slotStart_.size(); ++i)
        placeItem(*items_[i], slotStart_[i], slotLength_[i]);
}

void ListView::refreshView() {
    // A pass of updateCells is reading the slots, and recomputing would change them under it, so
    // the request is only noted and served when the pass ends.
    if (inUpdateCells_) {
        reloadPending_ = true;
        return;
    }
    recomputeSlots();
    clampOffset();
    applyOffset();
}

void ListView::onEnter() {
    ScrollView::onEnter();
    refreshView();
}

void ListView::cleanup() {
    // Pooled cells are out of the tree; they end with the list.
    for (auto &c : pool_) c->cleanup();
    ScrollView::cleanup();
}

// An index past the end gives the whole content length, which the scroll calls clamp, so jumping
// there shows the end of the list.
float ListView::getItemOffset(size_t index) const {
    return index < slotStart_.size() ? slotStart_[index] : contentLength_;
}

void ListView::jumpToItem(size_t index) { setScrollOffset(getItemOffset(index)); }

void ListView::scrollToItem(size_t index, float seconds) {
    scrollToOffset(getItemOffset(index), seconds);
}

void ListView::setSource(ListSource source) {
    // Emptied first, so the refresh inside removeAllItems cannot call the old maker.
    source_ = ListSource{};
    removeAllItems();
    for (auto &[i, c] : cells_)
        if (c->getParent() == this) c->removeFromParent();
    cells_.clear();
    for (auto &c : pool_) c->cleanup();
    pool_.clear();
    source_ = std::move(source);
    if (source_.count && !source_.makeItem) {
        logWarn("list view: a source without a maker shows nothing");
        // With a count of 0 there are no slots, so updateCells does not reach the empty maker.
        source_.count = [] { return size_t{0}; };
    }
    stopMotion();
    offset_ = 0;
    reloadData();
}

// Unlike refreshView, this runs the maker again for the cells in view, handing it the present cell
// to refill.
void ListView::reloadData() {
    if (inUpdateCells_) {
        // Asked for from inside the maker: done once the current pass ends.
        reloadPending_ = true;
        return;
    }
    recomputeSlots();
    clampOffset();
    if (hasSource())
        updateCells(true);
    else
        applyOffset();
}

NodePtr ListView::cellAtIndex(size_t index) const {
    auto it = cells_.find(index);
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<size_t> ListView::getShownIndices() const {
    std::vector<size_t> out;
    for (const auto &[i, c] : cells_) out.push_back(i);
    return out;
}

// Brings cells_ in line with the view: cells out of view go to the pool, slots in view get a cell,
// and then the cells are placed. The guard stops makers and enter handlers from starting a second
// pass that would change cells_ during the walk.
void ListView::updateCells(bool refreshAll) {
    if (inUpdateCells_ || !hasSource()) return;
    inUpdateCells_ = true;
    NodePtr keep = weak_from_this().lock();
    const size_t n = slotStart_.size();
    const float viewStart = offset_, viewEnd = offset_ + viewLength();
    auto shows = [&](size_t i) {
        // Touching an edge is not enough: for a view from 100 to 300, a slot from 60 to 100 is out
        // and one from 290 to 340 is in.
        return i < n && slotStart_[i] + slotLength_[i] > viewStart && slotStart_[i] < viewEnd;
    };
    // Cells that scrolled out go to the pool, except the one a finger is on
    // (it still reports that touch to the list).
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (!shows(it->first) &&
            !(gestureActive_ && gestureStartedIn(it->second.get()) && it->first < n)) {
            NodePtr c = it->second;
            it = cells_.erase(it);
            // Without cleanup, so the cell's actions and timers stay parked and go on when it is
            // used again.
            if (c->getParent() == this) c->removeFromParent(false);
            pool_.push_back(c);
        } else {
            ++it;
        }
    }
    // First slot that reaches into the view.
    size_t first = static_cast<size_t>(
        std::upper_bound(slotStart_.begin(), slotStart_.end(), viewStart) - slotStart_.begin());
    // The search gives the first slot that starts after the view does, and the one before it may
    // still reach in. Starts 0, 50 and 120 with offset 60 give index 2, stepped back to 1.
    if (first > 0) --first;
    for (size_t i = first; i < n && slotStart_[i] < viewEnd; ++i) {
        if (!shows(i)) continue;
        auto it = cells_.find(i);
        NodePtr cur = it == cells_.end() ? nullptr : it->second;
        if (!cur || refreshAll) {
            NodePtr given = cur;
            if (!given && !pool_.empty()) {
                given = pool_.back();
                pool_.pop_back();
            }
            // The maker may refill and return the given cell, return another node, or return null
            // to leave the slot empty.
            NodePtr made = source_.makeItem(i, given);
            if (given && made != given) {
                // A cell the maker turned down is not pooled again but ended with cleanup, by
                // whichever way fits its place in or out of the tree.
                if (given->getParent() == this)
                    given->removeFromParent();
                else
                    given->cleanup();
            }
            if (!made) {
                cells_.erase(i);
                continue;
            }
            if (made->getParent() != this) {
                // addChild refuses a node that has a parent, so it is taken out of the other one
                // first.
                if (made->getParent()) made->removeFromParent(false);
                addChild(made);
            }
            cells_[i] = made;
            cur = made;
        }
    }
    for (auto &[i, c] : cells_)
        if (i < n) placeItem(*c, slotStart_[i], slotLength_[i]);
    // Must be cleared before the pending reload is served, or the nested updateCells would return
    // at once.
    inUpdateCells_ = false;
    if (reloadPending_) {
        // Sizes again; cells already made are not made again, so a maker
        // that keeps asking cannot loop.
        reloadPending_ = false;
        recomputeSlots();
        clampOffset();
        updateCells(false);
    }
}

void ListView::onDragReleased(float dragged, float velocity) {
    ScrollView::onDragReleased(dragged, velocity);
    // A cell kept for the finger may go to the pool now.
    if (hasSource()) updateCells(false);
}

void ListView::onTapped(Vec2 world) {
    // Items can stick out past the edge of the view and would still pass hitTest there, so the tap
    // must lie inside the clip first.
    if (!itemClick_ || !clipRectInWorld().containsPoint(world)) return;
    NodePtr hit;
    size_t index = 0;
    if (hasSource()) {
        for (const auto &[i, c] : cells_) {
            if (c->isVisibleInTree() && c->hitTest(world)) {
                hit = c;
                index = i;
                break;
            }
        }
    } else {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i]->isVisibleInTree() && items_[i]->hitTest(world)) {
                hit = items_[i];
                index = i;
                break;
            }
        }
    }
    if (!hit) return;
    // The handler may replace itemClick_ or remove the list or the item, so all three are held
    // during the call.
    auto cb = itemClick_;
    NodePtr keep = shared_from_this();
    cb(this, hit.get(), index, world);
}

}  // namespace engine::ui
