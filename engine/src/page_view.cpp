/*
 * Lays pages in a row, one content width apart, and shows page current_ by shifting the row left
 * by offset_. Adding, removing and resizing recompute offset_ from current_ and let applyOffset
 * place the pages, while a released drag ends in scrollToPage. A negative current_ means no page
 * is shown.
 */
#include "engine/page_view.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace engine::ui {

PageView::PageView() {
    direction_ = ScrollDirection::Horizontal;
    inertia_ = false;
}

PageView::~PageView() = default;

std::shared_ptr<PageView> PageView::create() { return make<PageView>(); }

float PageView::getContentLength() const {
    return static_cast<float>(pages_.size()) * contentSize_.width;
}

void PageView::addPage(const NodePtr &page) { insertPage(page, pages_.size()); }

// An index past the end appends. With page 1 shown, inserting at 0 makes it page 2 and offset_ two
// widths; the callback stays silent because the visible page is the same.
void PageView::insertPage(const NodePtr &page, size_t index) {
    if (!page) return;
    if (page->getParent()) {
        logWarn("page view: a page that already has a parent was not added");
        return;
    }
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + static_cast<long>(index), page);
    addChild(page);
    if (current_ < 0) {
        setCurrent(0);
    } else if (static_cast<long>(index) <= current_ && pages_.size() > 1) {
        // The page shown stays shown.
        current_ += 1;
    }
    offset_ = static_cast<float>(current_) * contentSize_.width;
    applyOffset();
}

void PageView::removePageAtIndex(size_t index) {
    if (index >= pages_.size()) return;
    NodePtr page = pages_[index];
    pages_.erase(pages_.begin() + static_cast<long>(index));
    if (page->getParent() == this) page->removeFromParent();
    // With pages 0 to 2 and page 2 shown, removing either page 0 or page 2 gives next = 1.
    long next = current_;
    if (pages_.empty())
        next = -1;
    else if (static_cast<long>(index) < current_ || current_ >= static_cast<long>(pages_.size()))
        next = current_ - 1;
    stopMotion();
    offset_ = static_cast<float>(std::max(0L, next)) * contentSize_.width;
    applyOffset();
    // Comes last so that the callback finds the offset and the page positions already settled.
    setCurrent(next);
}

void PageView::removeAllPages() {
    std::vector<NodePtr> old;
    old.swap(pages_);
    for (auto &p : old)
        if (p->getParent() == this) p->removeFromParent();
    stopMotion();
    offset_ = 0;
    setCurrent(-1);
}

NodePtr PageView::getPage(size_t index) const {
    return index < pages_.size() ? pages_[index] : nullptr;
}

void PageView::setCurrent(long index) {
    if (index == current_) return;
    current_ = index;
    if (pageChanged_) {
        // The copied callback and the strong reference keep both alive if the callback replaces
        // itself or drops the view's last owner.
        auto cb = pageChanged_;
        NodePtr keep = weak_from_this().lock();
        cb(this, index);
    }
}

void PageView::setCurrentPageIndex(long index) {
    if (pages_.empty()) return;
    // The empty check must come first: std::clamp is undefined when the upper bound is below the
    // lower.
    index = std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
    stopMotion();
    moveTo(static_cast<float>(index) * contentSize_.width);
    setCurrent(index);
}

void PageView::scrollToPage(long index) { scrollToPage(index, kTurnTime); }

void PageView::scrollToPage(long index, float seconds) {
    if (pages_.empty()) return;
    index = std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
    scrollToOffset(static_cast<float>(index) * contentSize_.width, seconds);
    setCurrent(index);
}

void PageView::onDragReleased(float dragged, float velocity) {
    if (pages_.empty()) {
        ScrollView::onDragReleased(dragged, 0);
        return;
    }
    const float threshold = contentSize_.width * kTurnFraction;
    // The target may become -1 or one past the last page; scrollToPage clamps it. An unchanged
    // target scrolls the current page back into place.
    long target = current_;
    if (dragged > threshold || (dragged > 0 && velocity > kFlickSpeed))
        target = current_ + 1;
    else if (dragged < -threshold || (dragged < 0 && velocity < -kFlickSpeed))
        target = current_ - 1;
    scrollToPage(target);
}

void PageView::setContentSize(Size s) {
    Node::setContentSize(s);
    stopMotion();
    offset_ = static_cast<float>(std::max(0L, current_)) * s.width;
    applyOffset();
}

void PageView::applyOffset() {
    const float vw = contentSize_.width;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node &p = *pages_[i];
        const Size cs = p.getContentSize();
        const float w = cs.width * std::fabs(p.getScaleX());
        const float h = cs.height * std::fabs(p.getScaleY());
        const Vec2 a = p.getAnchorPoint();
        // With vw 400 and offset_ 400, page 1 has its left edge at 0; if it is 400 wide with
        // anchor 0.5, its x is 200.
        const Vec2 pos(static_cast<float>(i) * vw - offset_ + a.x * w, a.y * h);
        if (p.getPosition() != pos) p.setPosition(pos);
    }
}

}  // namespace engine::ui
