// Scrolling containers: ScrollView (the shared drag, inertia and bounce
// behaviour) and ListView (a vertical or horizontal list of items).
//
// The items are direct children of the list, placed one after another from
// the top (vertical) or the left (horizontal); scrolling moves them, so a
// dotted path of names reaches an item as it reaches any child. The list
// clips its children to its rectangle by default.
//
// Scroll offset: how far the content has moved from its start, in the list's
// own units: 0 shows the first item at the top (left); the largest offset
// shows the end of the content. A drag past either end stretches (bounce)
// and springs back when released; a flick keeps gliding and slows down.
//
// Touch: a finger that moves more than the drag threshold along the list's
// axis starts a drag, which cancels the touch of the widget it began on
// (a button under the finger is not pressed by scrolling). A tap that did not
// drag reports the item under it to the item-click callback.
//
// Nesting (a vertical list on each page of a page view): every touch a
// scroll view takes is shown to its scrolling ancestors, as widgets show
// theirs. After the first kAxisLockDistance units of movement each of them
// decides: one whose axis the finger mostly follows may drag, the others sit
// this gesture out; and the innermost that starts dragging keeps the gesture
// from its ancestors, so a diagonal drag never scrolls two at once.
//
// Reusable cells: instead of holding every item, a list can be given a
// source (count, size of each item, and a maker). Only the items that show
// are made; those that scroll out are kept in a pool and handed back to the
// maker for the next index that needs a cell.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/widgets.h"

namespace engine::ui {

enum class ScrollDirection { Vertical, Horizontal };

class ScrollView : public Panel {
public:
    ScrollView();
    ~ScrollView() override;
    std::string typeName() const override { return "ScrollView"; }

    void setDirection(ScrollDirection d);
    ScrollDirection getDirection() const { return direction_; }
    bool isVertical() const { return direction_ == ScrollDirection::Vertical; }

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    // Distance (the list's units) the finger travels along the axis before it drags.
    static constexpr float kDragThreshold = 12.0f;
    // Movement (the list's units, any direction) after which the axis of a
    // gesture is decided.
    static constexpr float kAxisLockDistance = 8.0f;
    // Fastest glide after a flick, units per second.
    static constexpr float kMaxSpeed = 5000.0f;

    // -- offset
    float getScrollOffset() const { return offset_; }
    // Largest offset: content length minus view length, at least 0.
    float getMaxScrollOffset() const;
    // Moves at once, clamped to 0..max; stops any glide or animated scroll.
    void setScrollOffset(float offset);
    // Animated (sine out) to the clamped offset over `seconds` (0: at once).
    void scrollToOffset(float offset, float seconds);
    void jumpToTop() { setScrollOffset(0); }
    void jumpToBottom() { setScrollOffset(getMaxScrollOffset()); }
    void scrollToTop(float seconds) { scrollToOffset(0, seconds); }
    void scrollToBottom(float seconds) { scrollToOffset(getMaxScrollOffset(), seconds); }
    // True while a drag, glide, spring back or animated scroll is going on.
    bool isScrolling() const;
    bool isDragging() const { return dragging_; }

    // Called whenever the offset changes.
    void setScrollCallback(std::function<void(ScrollView *)> cb) {
        scrollCallback_ = std::move(cb);
    }

    // Length of the content along the axis.
    virtual float getContentLength() const = 0;

    void setContentSize(Size s) override;
    using Node::setContentSize;

    void onEnter() override;

protected:
    bool onTouchBegan(const Touch &t) override;
    void onTouchMoved(const Touch &t) override;
    void onTouchEnded(const Touch &t) override;
    void onTouchCancelled(const Touch &t) override;
    void interceptTouchEvent(TouchEventType type, Widget *sender, const Touch &t) override;

    // Places the children for the current offset.
    virtual void applyOffset() = 0;
    // The drag ended (finger up or cancelled) after moving `dragged` along the
    // axis (finger motion in node units, positive = towards larger offsets);
    // velocity in node units per second, same sense. The default glides.
    virtual void onDragReleased(float dragged, float velocity);
    // A tap (no drag) ended at `world` on the list.
    virtual void onTapped(Vec2 /*world*/) {}
    // Movement of the finger in node units along the axis, positive =
    // towards larger offsets.
    float axisDelta(Vec2 fromWorld, Vec2 toWorld) const;
    float viewLength() const;

    // Moves to `offset` (no clamping) and re-places the children.
    void moveTo(float offset);
    void startMotion();
    void stepMotion(float dt);
    void stopMotion();

    // Gesture tracking shared by the own listener and children's touches.
    void gestureBegan(const Touch &t, Widget *sender);
    void gestureMoved(const Touch &t);
    void gestureEnded(const Touch &t, bool cancelled);
    // This list's own began / moved / ended report to its touch handler,
    // once per event whichever way the touch arrived.
    void ownBegan(const Touch &t);
    void ownMoved(const Touch &t);
    void ownEnded(const Touch &t, bool cancelled);
    // True when the touch being followed began on `n` or inside it.
    bool gestureStartedIn(const Node *n) const;
    // This gesture is not ours to drag (the finger went across our axis, or
    // an inner scroll view took it).
    void yieldGesture() { gestureYielded_ = true; }
    // Shows a touch this view took itself to its scrolling ancestors.
    void forwardToAncestors(TouchEventType type, const Touch &t);

    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = true;
    bool inertia_ = true;
    float offset_ = 0;

    // gesture
    int gestureId_ = -1;
    bool gestureActive_ = false;
    bool dragging_ = false;
    bool axisDecided_ = false;
    bool gestureYielded_ = false;
    Vec2 gestureStart_, gestureLast_;
    float startOffset_ = 0;  // offset when the gesture began
    NodeWeak gestureSender_;
    struct Sample {
        double time;
        float offset;
    };
    std::vector<Sample> samples_;

    // motion after release
    enum class Motion { None, Glide, Animate };
    Motion motion_ = Motion::None;
    float velocity_ = 0;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0, animElapsed_ = 0;
    bool motionScheduled_ = false;

    std::function<void(ScrollView *)> scrollCallback_;
};

enum class ListGravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

// What a list with reusable cells shows.
struct ListSource {
    // How many items there are.
    std::function<size_t()> count;
    // The size of item i (its length along the axis is what matters).
    std::function<Size(size_t)> itemSize;
    // Makes or refreshes the cell for item i. `reused` is a cell from the
    // pool (or the cell already showing i, on reload), or null: fill it in
    // and return it, or return a new one. Null means nothing is shown.
    std::function<NodePtr(size_t, const NodePtr &reused)> makeItem;
};

class ListView : public ScrollView {
public:
    ListView();
    ~ListView() override;
    static std::shared_ptr<ListView> create();
    std::string typeName() const override { return "ListView"; }

    // -- items held by the list
    void pushBackCustomItem(const NodePtr &item);
    // index past the end appends.
    void insertCustomItem(const NodePtr &item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    const std::vector<NodePtr> &getItems() const { return items_; }
    // Null when out of range.
    NodePtr getItem(size_t index) const;
    // -1 when the node is not an item of this list.
    long getIndex(const Node *item) const;

    void setItemsMargin(float m);
    float getItemsMargin() const { return margin_; }
    // Across the axis: Left/Right/CenterHorizontal for vertical lists,
    // Top/Bottom/CenterVertical for horizontal ones.
    void setGravity(ListGravity g);
    ListGravity getGravity() const { return gravity_; }

    // Places the items again (after an item changed size); the offset is
    // kept, clamped to the new content.
    void refreshView();
    void forceDoLayout() { refreshView(); }

    // Brings item `index` to the start of the view (clamped to the scroll
    // limits), at once or animated.
    void jumpToItem(size_t index);
    void scrollToItem(size_t index, float seconds);
    // Offset at which item `index` starts at the top (left).
    float getItemOffset(size_t index) const;

    // -- reusable cells
    void setSource(ListSource source);
    bool hasSource() const { return static_cast<bool>(source_.count); }
    // Re-reads the count and sizes, keeps the offset (clamped) and refreshes
    // every cell that shows.
    void reloadData();
    // The cell showing item i, or null when it is not made.
    NodePtr cellAtIndex(size_t index) const;
    // Indices of the cells that show, ascending.
    std::vector<size_t> getShownIndices() const;
    // Cells waiting in the pool.
    size_t getPoolSize() const { return pool_.size(); }

    // Called on a tap that did not drag, with the item (or cell) under the
    // finger and its index; not called for taps between items.
    using ItemClickCallback = std::function<void(ListView *, Node *item, size_t index, Vec2 world)>;
    void setItemClickCallback(ItemClickCallback cb) { itemClick_ = std::move(cb); }

    float getContentLength() const override;
    void onEnter() override;
    void cleanup() override;

protected:
    void applyOffset() override;
    void onTapped(Vec2 world) override;
    void onDragReleased(float dragged, float velocity) override;

private:
    void recomputeSlots();
    void placeItem(Node &item, float start, float length) const;
    void updateCells(bool refreshAll);
    void clampOffset();

    std::vector<NodePtr> items_;
    float margin_ = 0;
    ListGravity gravity_ = ListGravity::CenterHorizontal;
    // Start of every slot along the axis and its length (content units).
    std::vector<float> slotStart_, slotLength_;
    float contentLength_ = 0;

    ListSource source_;
    std::map<size_t, NodePtr> cells_;
    std::vector<NodePtr> pool_;
    bool inUpdateCells_ = false;
    bool reloadPending_ = false;  // asked for while cells were being made
    ItemClickCallback itemClick_;
};

}  // namespace engine::ui
