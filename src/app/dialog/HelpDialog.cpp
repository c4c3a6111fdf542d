/*
 * Shows the game's help as a row of swipeable pages with dots and two arrows. initData clones one
 * page per table entry from a hidden template; the page without a picture gets a live
 * demonstration, in which a hand traces a word over real tiles. Arrows go through step() and
 * swipes through the page view's touch callbacks, and both end in updatePageState, which settles
 * dots and arrows after a short wait. The demonstration is driven by the hand's repeating action,
 * while a timer on the line draws what path_ and traced_ hold.
 */
#include "dialog/HelpDialog.h"

#include <algorithm>
#include <cmath>

#include <engine/action.h>
#include <engine/director.h>
#include <engine/layout_reader.h>
#include <engine/log.h>
#include <engine/page_view.h>
#include <engine/sprite.h>
#include <engine/texture_cache.h>
#include <engine/widgets.h>

#include "entity/LineNode.h"
#include "entity/Tishi.h"
#include "entity/Word.h"
#include "packages/mvc/AppBase.h"
#include "util/AudioUtil.h"
#include "util/Util.h"
#include "util/core.h"

namespace {

struct Page {
    // title and body are text ids; each body id becomes a line of its own.
    int title;
    std::vector<int> body;
    const char *picture;  // in "Dialog/"; null for the demonstration
    bool backing;
};

// Built on the first call and kept from then on. Just one entry may lack a picture, because the
// layout has a single demonstration plate and buildDemo moves it into the page.
const std::vector<Page> &pageTable() {
    static const std::vector<Page> pages{
        {130, {136, 137}, nullptr, true},       {131, {138, 139}, "help_5.png", false},
        {132, {140, 141}, "help_7.png", false}, {133, {142, 143, 144}, "help_4.png", false},
        {134, {145, 146}, "help_2.png", true},  {135, {147, 148, 149, 150}, "help_3.png", true},
        {184, {185, 186}, "help_6.png", false},
    };
    return pages;
}

// Pictures and backing are anchored at their top centre, so they hang from this point whatever
// their height.
constexpr engine::Vec2 kPictureTop{275, 565};
constexpr float kTextY = 210;
// The body hangs from kTextY down to the page's foot; a body too tall for
// that (the butterfly's three lines at 3:4, or in Chinese) is set smaller.
constexpr float kTextFoot = 6;
// Below this size a body is left too tall, with a warning in the log, rather than made unreadable.
constexpr float kMinBodySize = 20;
// Seconds after the last touch or step before the arrows are set from the page reached.
constexpr float kSettle = 0.5f;

// The demonstration's tiles on the plate, in tag order.
struct Tile {
    const char *letter;
    // In the plate's own coordinates; the plate itself is shown at 0.6 of its size.
    engine::Vec2 at;
};
constexpr Tile kTiles[] = {
    {"W", {290, 360}}, {"O", {92, 232}}, {"R", {471, 232}}, {"D", {290, 115}}};

// Takes the font down one unit at a time until the text fits the 210 - 6 = 204 units of room or
// reaches the smallest size, so the loop must end.
void fitBody(engine::ui::Text &text) {
    const float room = kTextY - kTextFoot;
    while (text.getContentSize().height > room && text.getFontSize() > kMinBodySize)
        text.setFontSize(text.getFontSize() - 1);
    if (text.getContentSize().height > room)
        engine::logWarn("HelpDialog: a body is still too tall for its page: " + text.getString());
}

// Dims and blocks together, so a dimmed arrow cannot be pressed. A missing widget is ignored.
void setBright(const std::shared_ptr<engine::ui::Widget> &w, bool on) {
    if (!w) return;
    w->setBright(on);
    w->setTouchEnabled(on);
}

}  // namespace

void HelpDialog::onCreate() {
    claim(self_);
    setTag(kTagModalDialog);
    pageView_ = boxChild<engine::ui::PageView>("PageView");
    prev_ = boxChild<engine::ui::Widget>("prenext");
    next_ = boxChild<engine::ui::Widget>("nextbtn");
    // The page template and the demonstration plate are raw material for initData and must not
    // show by themselves.
    if (auto t = viewChild("Layer.Panel.help1")) t->setVisible(false);
    if (auto p = viewChild("Layer.plate")) p->setVisible(false);
    openOverScreen();

    set_button(boxChild("closebtn"), bind([this](engine::ui::Widget *) { close(); }));
    set_touch_end(panelNode(), bind([this](engine::ui::Widget *) { close(); }));
    set_touch_end(prev_.lock(), bind([this](engine::ui::Widget *) { step(-1); }));
    set_touch_end(next_.lock(), bind([this](engine::ui::Widget *) { step(1); }));
}

// Zero-based. A negative index from the page view, or a page view that is gone, counts as page 0.
long HelpDialog::currentPage() const {
    auto pv = pageView_.lock();
    return pv ? std::max(0L, pv->getCurrentPageIndex()) : 0;
}

// Fills the page view and can be called again to rebuild it. An unknown page set is logged and
// still gets the same pages, so the dialog does not stay empty.
void HelpDialog::initData(int pageSet) {
    auto box = boxNode();
    auto pv = pageView_.lock();
    auto templ = viewChild("Layer.Panel.help1");
    if (!box || !pv || !templ) return;
    if (pageSet != 2)
        engine::logWarn("HelpDialog: page set " + std::to_string(pageSet) +
                        " is not known; showing the level help");
    // Built again: the demonstration plate goes back to the layout, bare, first.
    if (auto plate = plate_.lock()) {
        // buildDemo starts a new endless sequence on the hand; with the old one still running, two
        // would move it at once.
        if (auto hand = hand_.lock()) hand->stopAllActions();
        for (const auto &tile : tiles_) tile->removeFromParent();
        if (auto line = line_.lock()) line->removeFromParent();
        if (auto bubble = bubble_.lock()) bubble->removeFromParent();
        plate->removeFromParent();
        plate->setVisible(false);
        // Has to happen before removeAllPages, which would drop the plate along with its page.
        // buildDemo then finds it again under Layer; the local pointer keeps it alive in between.
        if (auto layer = viewChild("Layer")) layer->addChild(plate);
        tiles_.clear();
        traced_.clear();
        path_.clear();
    }
    pv->removeAllPages();
    const auto &pages = pageTable();
    pageCount_ = static_cast<int>(pages.size());
    for (int i = 1; i <= pageCount_; ++i) {
        const Page &p = pages[static_cast<size_t>(i - 1)];
        // The template stays hidden, so each clone has to be made visible.
        auto page = engine::cloneNode(*templ);
        page->setVisible(true);
        page->setPosition(0, 0);
        page->setName("page" + std::to_string(i));
        Util::setNodeText(get_child(page, "title").get(), Util::textOrEnglish(p.title));
        // Added before the picture, so it is drawn behind it.
        if (p.backing) {
            auto back = engine::Sprite::create("Dialog/bottom_help_box.png");
            back->setAnchorPoint({0.5f, 1});
            back->setPosition(kPictureTop);
            page->addChild(back);
        }
        if (p.picture) {
            auto pic = engine::Sprite::create(std::string("Dialog/") + p.picture);
            pic->setAnchorPoint({0.5f, 1});
            pic->setPosition(kPictureTop);
            page->addChild(pic);
        } else {
            buildDemo(page);
        }
        // Newlines go between the lines only: ids 142, 143 and 144 give three lines with two
        // breaks.
        std::string body;
        for (int id : p.body) {
            if (!body.empty()) body += "\n";
            body += Util::textOrEnglish(id);
        }
        if (auto text = get_child(page, "text")) {
            Util::setNodeText(text.get(), body);
            text->setPositionY(kTextY);
            if (auto *t = dynamic_cast<engine::ui::Text *>(text.get())) fitBody(*t);
        }
        pv->addPage(page);

        auto point = engine::Sprite::create("Dialog/page_point.png");
        point->setName("point_" + std::to_string(i));
        // Dots are 30 apart: the first is at kPointX0 + 30, the seventh at kPointX0 + 210.
        point->setPosition(kPointX0 + 30.0f * static_cast<float>(i), kPointY);
        // The dots belong to the box and not to the page view, so removeAllPages leaves them; a
        // rebuild replaces each by its name.
        if (auto old = box->getChildByName(point->getName())) old->removeFromParent();
        box->addChild(point);
    }
    showPoints(0);
    auto update = bind([this](engine::ui::Widget *) { updatePageState(); });
    // A swipe turns the page without going through step(), so the dots and arrows are refreshed
    // from the touch callbacks.
    set_touch(pv, nullptr, nullptr, update, update);
}

// current is zero-based while the dots' names count from 1: page 2 lights point_3.
void HelpDialog::showPoints(long current) {
    auto box = boxNode();
    if (!box) return;
    for (int i = 1; i <= pageCount_; ++i) {
        auto point = std::dynamic_pointer_cast<engine::Sprite>(
            box->getChildByName("point_" + std::to_string(i)));
        if (point)
            point->setTexture(i - 1 == current ? "Dialog/page_point_green.png"
                                               : "Dialog/page_point.png");
    }
}

// Updates the dots at once and again after kSettle, because the page view may still be scrolling
// when this is called. The arrows are set only at that second look.
void HelpDialog::updatePageState() {
    showPoints(currentPage());
    // Cancels a wait already running, so only the last touch or step decides. It stops every
    // action on the dialog node itself.
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(kSettle),
                                       engine::CallFunc::create(bind([this] {
                                           long page = currentPage();
                                           showPoints(page);
                                           setBright(prev_.lock(), page > 0);
                                           setBright(next_.lock(), page < pageCount_ - 1);
                                       }))));
}

// direction is -1 or 1. There is no wrap-around: a target before the first or past the last page
// is ignored.
void HelpDialog::step(int direction) {
    auto pv = pageView_.lock();
    if (!pv || pageCount_ == 0) return;
    long page = currentPage();
    long target = page + direction;
    if (target < 0 || target >= pageCount_) return;
    pv->scrollToPage(target);
    auto moved = direction < 0 ? prev_.lock() : next_.lock();
    auto other = direction < 0 ? next_.lock() : prev_.lock();
    // With 7 pages, stepping on from page 5 gives target 6, the last, so the next arrow is dimmed
    // at once and not only after the wait.
    bool atEnd = direction < 0 ? target == 0 : target == pageCount_ - 1;
    if (atEnd) {
        setBright(moved, false);
    } else if (moved) {
        // Untouchable until the page state settles, so a quick second tap
        // does not turn a second page.
        moved->setTouchEnabled(false);
    }
    // After a step there is a page to go back to, so the opposite arrow always works.
    setBright(other, true);
    updatePageState();
}

void HelpDialog::gotoPage(int n) {
    auto pv = pageView_.lock();
    if (!pv || pageCount_ == 0) return;
    // Counts from 1, unlike currentPage and step. With 7 pages, 0 becomes 1 and 99 becomes 7.
    n = std::clamp(n, 1, pageCount_);
    pv->setCurrentPageIndex(n - 1);
    showPoints(n - 1);
    if (n == 1) setBright(prev_.lock(), false);
    if (n == pageCount_) setBright(next_.lock(), false);
}

// The dialog made visible again when this one starts to close.
void HelpDialog::setParentDialog(const std::shared_ptr<ViewBase> &parent) {
    parentDialog_ = parent;
}

// ------------------------------------------------------------ demonstration

void HelpDialog::buildDemo(const engine::NodePtr &page) {
    // Found only while the plate hangs under Layer, which is why initData puts it back there
    // before a rebuild.
    auto plate = viewChild("Layer.plate");
    if (!plate) return;
    // Looked up before the plate is moved, since its path runs through Layer.
    auto hand = viewChild("Layer.plate.hand");
    plate->removeFromParent();
    plate->setVisible(true);
    plate->setPosition(275, 420);
    plate->setScale(0.6f);
    page->addChild(plate);
    plate_ = plate;

    // The play screen's own tiles, traced line and current-word bubble.
    tiles_.clear();
    for (size_t i = 0; i < std::size(kTiles); ++i) {
        auto tile = Word::create(kTiles[i].letter);
        tile->setTag(static_cast<int>(i) + 1);
        tile->setPosition(kTiles[i].at);
        plate->addChild(tile);
        tiles_.push_back(tile);
    }
    auto line = LineNode::create();
    line->setName("line");
    plate->addChild(line, 1);
    line_ = line;
    auto bubble = Tishi::create();
    bubble->setName("bubble");
    bubble->setPosition(297, 0);
    bubble->initLetters(tiles_);
    plate->addChild(bubble, 2);
    bubble_ = bubble;

    // Without a hand the tiles still show, but nothing is traced.
    if (!hand) return;
    hand_ = hand;
    // Above the line at 1 and the bubble at 2.
    hand->setLocalZOrder(5);
    // One round of the demonstration: the hand goes to the first tile, presses, visits the other
    // three, lets go, moves aside and rests a second, about 5.3 seconds in all.
    std::vector<engine::FiniteTimeActionPtr> steps{
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.2f),
                              engine::MoveTo::create(1.0f, {306, 340})),
        engine::ScaleTo::create(0.1f, 1.5f),
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.2f),
                              engine::MoveTo::create(0.2f, {306, 321})),
        engine::CallFunc::create(bind([this] { startTrace(); })),
    };
    const engine::Vec2 targets[] = {{100, 230}, {480, 230}, {300, 120}};
    for (size_t k = 0; k < std::size(targets); ++k) {
        engine::Vec2 t = targets[k];
        // The hand is placed so that its tip, 50 above its position as in drawTrace, reaches the
        // tile: for (100, 230) it goes to (120, 180), with the tip at (120, 230).
        steps.push_back(engine::MoveTo::create(0.8f, {t.x + 20, t.y - 50}));
        steps.push_back(engine::CallFunc::create(bind([this, t, k] {
            // Only on arrival does the tile become a fixed point of the line. Index 0 was taken by
            // startTrace, hence k + 1.
            path_.push_back(t);
            addToTrace(k + 1);
        })));
    }
    steps.push_back(engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.5f),
                                          engine::MoveTo::create(0.2f, {330, 79})));
    steps.push_back(engine::CallFunc::create(bind([this] { endTrace(); })));
    steps.push_back(engine::MoveTo::create(0.4f, {489, 79}));
    steps.push_back(engine::DelayTime::create(1.0f));
    hand->runAction(engine::RepeatForever::create(engine::Sequence::createWithVector(steps)));

    // The timer sits on the line and redraws ten times a second, so the line's loose end follows
    // the hand between tiles.
    line->schedule(bind([this](float) { drawTrace(); }), 0.1f, "trace");
}

// Starts each round from the first tile alone, with nothing left from the round before.
void HelpDialog::startTrace() {
    path_ = {kTiles[0].at};
    traced_.clear();
    addToTrace(0);
}

void HelpDialog::addToTrace(size_t index) {
    // Also covers a callback that arrives after the tiles have been cleared.
    if (index >= tiles_.size()) return;
    traced_.push_back(tiles_[index]);
    tiles_[index]->setScale(1.2f);
}

void HelpDialog::endTrace() {
    // An empty path makes drawTrace return early, so the timer neither redraws the line nor
    // overwrites the finished word in the bubble until the next round starts.
    path_.clear();
    traced_.clear();
    for (const auto &tile : tiles_) tile->setScale(1);
    // Hidden only: the line keeps its drawing timer for the next round.
    if (auto line = line_.lock()) line->setVisible(false);
    // The word is played: the bubble shows it in green, fades and rests in brown.
    if (auto bubble = bubble_.lock()) {
        auto &cache = engine::TextureCache::getInstance();
        bubble->setWordEnd(cache.addImage("main/TISHI_GREEN.png"),
                           cache.addImage("main/TISHI_BROWN.png"));
    }
}

void HelpDialog::drawTrace() {
    auto line = line_.lock();
    auto hand = hand_.lock();
    if (!line || !hand || path_.empty()) return;
    // The curve runs through the tiles reached so far and ends at the hand's tip.
    line->drawCardinalSpline(path_, hand->getPosition() + engine::Vec2(0, 50));
    if (auto bubble = bubble_.lock()) bubble->setWord(traced_);
}

// ------------------------------------------------------------------ closing

void HelpDialog::onClosing() {
    // Done as the closing begins; a parent that no longer exists is skipped.
    if (auto parent = parentDialog_.lock()) parent->setVisible(true);
}

// tiles_ and traced_ own their tiles, so they have to be emptied for the tiles to be freed. With
// the other references reset, a late callback finds nothing and returns.
void HelpDialog::onDialogCleanup() {
    pageView_.reset();
    prev_.reset();
    next_.reset();
    plate_.reset();
    hand_.reset();
    line_.reset();
    bubble_.reset();
    tiles_.clear();
    traced_.clear();
    path_.clear();
}
