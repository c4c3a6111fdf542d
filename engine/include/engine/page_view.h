// PageView: pages side by side, one view wide each, swiped left and right.
// A swipe that travels more than a fifth of the view (or is a quick flick)
// moves one page in its direction; a shorter one springs back. The pages are
// direct children, clipped to the view.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/list_view.h"

namespace engine::ui {

class PageView : public ScrollView {
public:
    PageView();
    ~PageView() override;
    static std::shared_ptr<PageView> create();
    std::string typeName() const override { return "PageView"; }

    // Fraction of the view width a drag must travel to turn the page.
    static constexpr float kTurnFraction = 0.2f;
    // Finger speed (node units per second) that turns the page whatever the distance.
    static constexpr float kFlickSpeed = 600.0f;
    // Seconds a page turn takes.
    static constexpr float kTurnTime = 0.3f;

    void addPage(const NodePtr &page);
    // index past the end appends.
    void insertPage(const NodePtr &page, size_t index);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    const std::vector<NodePtr> &getPages() const { return pages_; }
    NodePtr getPage(size_t index) const;

    // -1 while there are no pages.
    long getCurrentPageIndex() const { return current_; }
    // Shows page `index` (clamped) at once.
    void setCurrentPageIndex(long index);
    // Scrolls to page `index` (clamped) over the turn time.
    void scrollToPage(long index);
    void scrollToPage(long index, float seconds);

    // Called when the current page changes (swipe, scrollToPage or
    // setCurrentPageIndex), with the new index.
    using PageChangedCallback = std::function<void(PageView *, long index)>;
    void setPageChangedCallback(PageChangedCallback cb) { pageChanged_ = std::move(cb); }

    float getContentLength() const override;
    void setContentSize(Size s) override;
    using Node::setContentSize;

protected:
    void applyOffset() override;
    void onDragReleased(float dragged, float velocity) override;

private:
    void setCurrent(long index);
    std::vector<NodePtr> pages_;
    long current_ = -1;
    PageChangedCallback pageChanged_;
};

}  // namespace engine::ui
