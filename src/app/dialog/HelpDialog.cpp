#include "dialog/HelpDialog.h"

#include <algorithm>
#include <cmath>

#include <engine/action.h>
#include <engine/director.h>
#include <engine/layout_reader.h>
#include <engine/log.h>
#include <engine/page_view.h>
#include <engine/sprite.h>
#include <engine/widgets.h>

#include "dialog/ModalFrame.h"
#include "packages/mvc/AppBase.h"
#include "util/AudioUtil.h"
#include "util/Util.h"
#include "util/core.h"

namespace {

struct Page {
    int title;
    std::vector<int> body;
    const char *picture;  // in "Dialog/"; null for the demonstration
    bool backing;
};

const std::vector<Page> &pageTable() {
    static const std::vector<Page> pages{
        {130, {136, 137}, nullptr, true},       {131, {138, 139}, "help_5.png", false},
        {132, {140, 141}, "help_7.png", false}, {133, {142, 143, 144}, "help_4.png", false},
        {134, {145, 146}, "help_2.png", true},  {135, {147, 148, 149, 150}, "help_3.png", true},
        {184, {185, 186}, "help_6.png", false},
    };
    return pages;
}

constexpr engine::Vec2 kPictureTop{275, 565};
constexpr float kTextY = 210;
constexpr float kSettle = 0.5f;

// The demonstration's tiles on the plate, in tag order.
struct Tile {
    const char *letter;
    engine::Vec2 at;
};
constexpr Tile kTiles[] = {
    {"W", {290, 360}}, {"O", {92, 232}}, {"R", {471, 232}}, {"D", {290, 115}}};

constexpr float kBubbleLetterScale = 0.75f;
constexpr float kBubbleStep = 84;

void setBright(const std::shared_ptr<engine::ui::Widget> &w, bool on) {
    if (!w) return;
    w->setBright(on);
    w->setTouchEnabled(on);
}

}  // namespace

HelpDialog::HelpDialog(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

void HelpDialog::onCreate() {
    self_ = std::static_pointer_cast<HelpDialog>(shared_from_this());
    setTag(kTagModalDialog);
    auto panel = get_child(this, "Layer.Panel");
    auto box = get_child(panel, "bg");
    panel_ = panel;
    box_ = box;
    pageView_ = get_child<engine::ui::PageView>(box, "PageView");
    prev_ = get_child<engine::ui::Widget>(box, "prenext");
    next_ = get_child<engine::ui::Widget>(box, "nextbtn");
    if (auto t = get_child(panel, "help1")) t->setVisible(false);
    if (auto p = get_child(this, "Layer.plate")) p->setVisible(false);
    if (panel && box) ModalFrame::open(*panel, *box);

    set_button(get_child(box, "closebtn"), [this](engine::ui::Widget *) { close(); });
    set_touch_end(panel, [this](engine::ui::Widget *) { close(); });
    set_touch_end(prev_.lock(), [this](engine::ui::Widget *) { step(-1); });
    set_touch_end(next_.lock(), [this](engine::ui::Widget *) { step(1); });
}

long HelpDialog::currentPage() const {
    auto pv = pageView_.lock();
    return pv ? std::max(0L, pv->getCurrentPageIndex()) : 0;
}

void HelpDialog::initData(int pageSet) {
    auto panel = panel_.lock();
    auto box = box_.lock();
    auto pv = pageView_.lock();
    auto templ = get_child(panel, "help1");
    if (!box || !pv || !templ) return;
    if (pageSet != 2)
        engine::logWarn("HelpDialog: page set " + std::to_string(pageSet) +
                        " is not known; showing the level help");
    pv->removeAllPages();
    const auto &pages = pageTable();
    pageCount_ = static_cast<int>(pages.size());
    for (int i = 1; i <= pageCount_; ++i) {
        const Page &p = pages[static_cast<size_t>(i - 1)];
        auto page = engine::cloneNode(*templ);
        page->setVisible(true);
        page->setPosition(0, 0);
        page->setName("page" + std::to_string(i));
        Util::setNodeText(get_child(page, "title").get(), Util::textOrEnglish(p.title));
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
        std::string body;
        for (int id : p.body) {
            if (!body.empty()) body += "\n";
            body += Util::textOrEnglish(id);
        }
        if (auto text = get_child(page, "text")) {
            Util::setNodeText(text.get(), body);
            text->setPositionY(kTextY);
        }
        pv->addPage(page);

        auto point = engine::Sprite::create("Dialog/page_point.png");
        point->setName("point_" + std::to_string(i));
        point->setPosition(kPointX0 + 30.0f * static_cast<float>(i), kPointY);
        if (auto old = box->getChildByName(point->getName())) old->removeFromParent();
        box->addChild(point);
    }
    showPoints(0);
    auto update = [this](engine::ui::Widget *) { updatePageState(); };
    set_touch(pv, nullptr, nullptr, update, update);
}

void HelpDialog::showPoints(long current) {
    auto box = box_.lock();
    if (!box) return;
    for (int i = 1; i <= pageCount_; ++i) {
        auto point = std::dynamic_pointer_cast<engine::Sprite>(
            box->getChildByName("point_" + std::to_string(i)));
        if (point)
            point->setTexture(i - 1 == current ? "Dialog/page_point_green.png"
                                               : "Dialog/page_point.png");
    }
}

void HelpDialog::updatePageState() {
    showPoints(currentPage());
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(kSettle),
                                       engine::CallFunc::create([this] {
                                           long page = currentPage();
                                           showPoints(page);
                                           setBright(prev_.lock(), page > 0);
                                           setBright(next_.lock(), page < pageCount_ - 1);
                                       })));
}

void HelpDialog::step(int direction) {
    auto pv = pageView_.lock();
    if (!pv || pageCount_ == 0) return;
    long page = currentPage();
    long target = page + direction;
    if (target < 0 || target >= pageCount_) return;
    pv->scrollToPage(target);
    auto moved = direction < 0 ? prev_.lock() : next_.lock();
    auto other = direction < 0 ? next_.lock() : prev_.lock();
    bool atEnd = direction < 0 ? target == 0 : target == pageCount_ - 1;
    if (atEnd) {
        setBright(moved, false);
    } else if (moved) {
        // Untouchable until the page state settles, so a quick second tap
        // does not turn a second page.
        moved->setTouchEnabled(false);
    }
    setBright(other, true);
    updatePageState();
}

void HelpDialog::gotoPage(int n) {
    auto pv = pageView_.lock();
    if (!pv || pageCount_ == 0) return;
    n = std::clamp(n, 1, pageCount_);
    pv->setCurrentPageIndex(n - 1);
    showPoints(n - 1);
    if (n == 1) setBright(prev_.lock(), false);
    if (n == pageCount_) setBright(next_.lock(), false);
}

void HelpDialog::setParentDialog(const std::shared_ptr<ViewBase> &parent) {
    parentDialog_ = parent;
}

// ------------------------------------------------------------ demonstration

void HelpDialog::buildDemo(const engine::NodePtr &page) {
    auto plate = get_child(this, "Layer.plate");
    if (!plate) return;
    auto hand = get_child(plate, "hand");
    plate->removeFromParent();
    plate->setVisible(true);
    plate->setPosition(275, 420);
    plate->setScale(0.6f);
    page->addChild(plate);
    plate_ = plate;

    for (size_t i = 0; i < std::size(kTiles); ++i) {
        auto tile =
            engine::Sprite::create(std::string("words/biscuit_") + kTiles[i].letter + ".png");
        tile->setName(kTiles[i].letter);
        tile->setTag(static_cast<int>(i) + 1);
        tile->setPosition(kTiles[i].at);
        plate->addChild(tile);
    }
    auto line = engine::Node::create();
    line->setName("line");
    line->setVisible(false);
    plate->addChild(line, 1);
    line_ = line;

    // The current-word bubble: a brown pill that grows with the letters.
    auto bubble = engine::Node::create();
    bubble->setName("bubble");
    bubble->setPosition(297, 0);
    bubble->setVisible(false);
    auto pill = engine::ui::ImageView::create("main/TISHI_BROWN.png");
    pill->setName("box");
    pill->setScale9Enabled(true);
    pill->setCapInsets({20, 20, 58, 71});
    bubble->addChild(pill);
    for (size_t i = 0; i < std::size(kTiles); ++i) {
        auto letter =
            engine::Sprite::create(std::string("words/biscuit_") + kTiles[i].letter + ".png");
        letter->setName(std::string("letter_") + kTiles[i].letter);
        letter->setScale(kBubbleLetterScale);
        letter->setVisible(false);
        bubble->addChild(letter, 1);
    }
    plate->addChild(bubble, 2);
    bubble_ = bubble;

    if (!hand) return;
    hand_ = hand;
    hand->setLocalZOrder(5);
    std::vector<engine::FiniteTimeActionPtr> steps{
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.2f),
                              engine::MoveTo::create(1.0f, {306, 340})),
        engine::ScaleTo::create(0.1f, 1.5f),
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.2f),
                              engine::MoveTo::create(0.2f, {306, 321})),
        engine::CallFunc::create([this] { startTrace(); }),
    };
    const engine::Vec2 targets[] = {{100, 230}, {480, 230}, {300, 120}};
    for (int k = 0; k < 3; ++k) {
        engine::Vec2 t = targets[k];
        const Tile &tile = kTiles[k + 1];
        steps.push_back(engine::MoveTo::create(0.8f, {t.x + 20, t.y - 50}));
        steps.push_back(engine::CallFunc::create([this, t, k, letter = std::string(tile.letter)] {
            path_.push_back(t);
            addToTrace(k + 2, letter);
        }));
    }
    steps.push_back(engine::Spawn::create(engine::ScaleTo::create(0.2f, 1.5f),
                                          engine::MoveTo::create(0.2f, {330, 79})));
    steps.push_back(engine::CallFunc::create([this] { endTrace(); }));
    steps.push_back(engine::MoveTo::create(0.4f, {489, 79}));
    steps.push_back(engine::DelayTime::create(1.0f));
    hand->runAction(engine::RepeatForever::create(engine::Sequence::createWithVector(steps)));

    line->schedule([this](float) { drawTrace(); }, 0.1f, "trace");
}

void HelpDialog::startTrace() {
    path_ = {kTiles[0].at};
    traced_.clear();
    addToTrace(1, kTiles[0].letter);
}

void HelpDialog::addToTrace(int tag, const std::string &letter) {
    traced_ += letter;
    if (auto plate = plate_.lock())
        if (auto tile = plate->getChildByTag(tag)) tile->setScale(1.2f);
}

void HelpDialog::endTrace() {
    path_.clear();
    auto plate = plate_.lock();
    if (!plate) return;
    for (int tag = 1; tag <= 4; ++tag)
        if (auto tile = plate->getChildByTag(tag)) tile->setScale(1);
    if (auto line = line_.lock()) line->setVisible(false);
    // The word is played: the bubble flashes green, fades and goes back to brown.
    auto bubble = bubble_.lock();
    auto pill = std::dynamic_pointer_cast<engine::ui::ImageView>(get_child(bubble, "box"));
    if (!bubble || !pill) return;
    pill->loadTexture("main/TISHI_GREEN.png");
    bubble->stopAllActions();
    bubble->setOpacity(255);
    engine::NodeWeak weak = bubble;
    bubble->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.4f), engine::FadeOut::create(0.3f), engine::Hide::create(),
        engine::CallFunc::create([weak] {
            auto b = weak.lock();
            if (!b) return;
            b->setOpacity(255);
            if (auto p = std::dynamic_pointer_cast<engine::ui::ImageView>(get_child(b, "box")))
                p->loadTexture("main/TISHI_BROWN.png");
        })));
    traced_.clear();
}

void HelpDialog::drawTrace() {
    auto line = line_.lock();
    auto hand = hand_.lock();
    auto bubble = bubble_.lock();
    if (!line || !hand || path_.empty()) return;
    line->setVisible(true);
    line->removeAllChildren();
    std::vector<engine::Vec2> pts = path_;
    pts.push_back({hand->getPositionX(), hand->getPositionY() + 50});
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        engine::Vec2 a = pts[i], b = pts[i + 1];
        float dx = b.x - a.x, dy = b.y - a.y;
        float len = std::sqrt(dx * dx + dy * dy);
        if (len < 1) continue;
        auto seg = engine::Sprite::create("main/fire.png");
        seg->setAnchorPoint({0, 0.5f});
        seg->setPosition(a);
        seg->setScaleX(len / 12.0f);
        seg->setRotation(GetDegressFromXY(dx, dy));
        line->addChild(seg);
    }
    if (!bubble) return;
    // The bubble shows the letters traced so far, centred on its place.
    bubble->stopAllActions();
    bubble->setOpacity(255);
    bubble->setVisible(true);
    if (auto pill = std::dynamic_pointer_cast<engine::ui::ImageView>(get_child(bubble, "box"))) {
        pill->loadTexture("main/TISHI_BROWN.png");
        pill->setContentSize({kBubbleStep * static_cast<float>(traced_.size()) + 40, 111});
    }
    float x0 = -kBubbleStep * static_cast<float>(traced_.size() - 1) / 2;
    for (const Tile &t : kTiles) {
        auto letter = bubble->getChildByName(std::string("letter_") + t.letter);
        if (!letter) continue;
        size_t at = traced_.find(t.letter);
        letter->setVisible(at != std::string::npos);
        if (at != std::string::npos)
            letter->setPosition(x0 + kBubbleStep * static_cast<float>(at), 0);
    }
}

// ------------------------------------------------------------------ closing

void HelpDialog::close() {
    if (closing_) return;
    closing_ = true;
    if (auto parent = parentDialog_.lock()) parent->setVisible(true);
    auto box = box_.lock();
    auto panel = panel_.lock();
    ModalFrame::close(*this, box.get(), panel.get());
}

void HelpDialog::onCleanup() {
    if (self_.lock().get() == this) self_.reset();
    panel_.reset();
    box_.reset();
    pageView_.reset();
    prev_.reset();
    next_.reset();
    plate_.reset();
    hand_.reset();
    line_.reset();
    bubble_.reset();
}
