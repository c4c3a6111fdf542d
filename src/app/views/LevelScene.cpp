/*
 * Shows the chapters as an accordion list and starts the level the player picks. Each chapter has
 * a record holding its open state and current height; list cells are only views filled from these
 * records and are reused while scrolling. A touch either folds a chapter, which a timer then
 * animates by changing record heights and reloading the list, or goes to goLevelPlay. That method
 * checks the level, takes energy for the newest one and replaces the screen. starting_ is set once
 * a change of screen is under way and blocks further touches and starts.
 */
#include "views/LevelScene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "engine/action.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/transition.h"
#include "entity/Chapter.h"
#include "packages/mvc/AppBase.h"
#include "util/AudioUtil.h"
#include "util/Util.h"
#include "util/core.h"

// These are weak pointers, so they do not keep the screen or its nodes alive; callbacks lock them
// and do nothing once the screen is gone.
std::weak_ptr<LevelScene> LevelScene::self_;
engine::NodeWeak LevelScene::bg;
std::weak_ptr<engine::ui::ListView> LevelScene::listView;

namespace {

constexpr int kChapters = LevelData::ChapterNum;
constexpr float kListWidth = 700;
constexpr const char *kAnimationKey = "chapterAccordion";
// The accordion moves one step every 0.01 s.
constexpr float kAnimationInterval = 0.01f;
constexpr const char *kPlayScreen = "GameLevel";
constexpr const char *kEnergyShop = "BuyEnergy";
constexpr const char *kCoinShop = "ShopDialog";
constexpr int kFlightZ = 100;

}  // namespace

LevelScene::LevelScene(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

// Divides rounding up. If a chapter held 20 levels, level 20 would give 39 / 20 = 1 and level 21
// would give 40 / 20 = 2. Open_level may stand one past MaxLevel when everything is finished, and
// the outer clamp then keeps the result on the last chapter.
int LevelScene::openChapter() {
    const int level = std::clamp(Open_level, 1, MaxLevel + 1);
    return std::clamp((level + LevelData::LevelsPerChapter - 1) / LevelData::LevelsPerChapter, 1,
                      kChapters);
}

void LevelScene::onCreate() {
    self_ = std::static_pointer_cast<LevelScene>(shared_from_this());
    auto background = get_child(this, "Scene.bg");
    bg = background;
    // The templates are copied into every chapter cell; they never show.
    if (auto holder = get_child(background, "chapter")) {
        holder->setVisible(false);
        headerTemplate_ = get_child(holder, "chapbg");
    }
    rowTemplate_ = get_child(background, "level");
    if (rowTemplate_) rowTemplate_->setVisible(false);
    // makeCell dereferences both templates, so an incomplete layout gets empty nodes in their
    // place.
    if (!headerTemplate_) headerTemplate_ = engine::Node::create();
    if (!rowTemplate_) rowTemplate_ = engine::Node::create();
    if (!background) engine::logWarn("LevelScene: the layout has no Scene.bg");

    Util::setNodeText(get_child(background, "title.titletext").get(), Util::textOrEnglish(1));
    set_button(get_child(background, "title.backbtn"), [](engine::ui::Widget *) {
        if (auto s = self_.lock()) s->goBack();
    });
    layout();
    fillList();
}

void LevelScene::layout() {
    auto background = bg.lock();
    if (!background) return;
    const float h = Screen_Size.height;
    background->setScaleX(ScaleWidth);
    if (auto title = get_child(background, "title")) {
        title->setPosition(0, h);
        title->setScaleY(ScaleWidth);
        // On tall screens the list reaches a hair under the awning's edge.
        title->setLocalZOrder(1);
    }
    auto list = engine::ui::ListView::create();
    list->setName("list");
    list->setDirection(engine::ui::ScrollDirection::Vertical);
    list->setGravity(engine::ui::ListGravity::Left);
    // Inside the background, which is stretched across by ScaleWidth; the
    // list is stretched upright by the same factor, so cells keep their shape.
    const float visibleHeight = std::max(ChapData::kClosedHeight, h - 300 * ScaleWidth);
    // The height is divided by the same factor that setScaleY multiplies back. With a screen
    // height of 1280 and ScaleWidth 1.25, 1280 - 375 leaves 905; the list is made 724 high and
    // covers 905 on screen. The lower bound keeps room for at least one closed chapter.
    list->setContentSize(kListWidth, visibleHeight / ScaleWidth);
    list->setScaleY(ScaleWidth);
    list->setPosition(10, 150);
    background->addChild(list);
    listView = list;
}

ChapData &LevelScene::record(int chapter) {
    auto it = records_.find(chapter);
    if (it == records_.end()) it = records_.emplace(chapter, ChapData(chapter)).first;
    return it->second;
}

void LevelScene::fillList() {
    auto list = listView.lock();
    if (!list) return;
    const int open = openChapter();
    records_.clear();
    // Created before the list gets its source, so the first layout already measures this chapter
    // as open.
    records_.emplace(open, ChapData(open, true));
    engine::ui::ListSource source;
    source.count = [] { return static_cast<size_t>(kChapters); };
    source.itemSize = bind([this](size_t i) {
        // Looks the record up without creating one: a chapter that has no record yet counts as
        // closed, so measuring the list does not fill the map.
        auto it = records_.find(static_cast<int>(i) + 1);
        return engine::Size(kListWidth,
                            it == records_.end() ? ChapData::kClosedHeight : it->second.height);
    });
    source.makeItem = bind([this](size_t i, const engine::NodePtr &reused) {
        return makeCell(i, reused);
    });
    list->setSource(std::move(source));
    list->setItemClickCallback(
        [](engine::ui::ListView *, engine::Node *item, size_t, engine::Vec2 world) {
            if (auto s = self_.lock(); s && item) s->touchCell(item, world);
        });
    // The open chapter's cell starts at the top, as far as the list allows.
    list->setScrollOffset(static_cast<float>(open - 1) * ChapData::kClosedHeight);
}

// Builds a new cell only when there is none to reuse or it lacks its Chapter child. Name, size and
// contents are set every time, because a reused cell may have shown another chapter. Its height
// comes from the same record that itemSize reads, so the two agree.
engine::NodePtr LevelScene::makeCell(size_t index, const engine::NodePtr &reused) {
    const int chapter = static_cast<int>(index) + 1;
    ChapData &rec = record(chapter);
    engine::NodePtr cell = reused;
    std::shared_ptr<Chapter> chap;
    if (cell) chap = std::dynamic_pointer_cast<Chapter>(cell->getChildByName("Chapter"));
    if (!cell || !chap) {
        cell = engine::Node::create();
        chap = Chapter::create(*headerTemplate_);
        chap->setName("Chapter");
        cell->addChild(chap);
    }
    cell->setName("cell" + std::to_string(chapter));
    cell->setContentSize(kListWidth, rec.height);
    chap->initChapterData(rec, chapter, *rowTemplate_);
    return cell;
}

bool LevelScene::isAnimating() const { return isScheduled(kAnimationKey); }

void LevelScene::touchCell(engine::Node *cell, engine::Vec2 world) {
    // Touches are ignored while the accordion moves, since the cells are then changing size under
    // the finger.
    if (starting_ || isAnimating()) return;
    auto chap = std::dynamic_pointer_cast<Chapter>(cell->getChildByName("Chapter"));
    if (!chap) return;
    // A bright play button under the finger starts its level itself.
    if (auto rows = chap->getRows(); rows && rows->isVisibleInTree()) {
        for (const auto &row : rows->getChildren()) {
            auto play = std::dynamic_pointer_cast<engine::ui::Widget>(get_child(row, "playbtn"));
            if (play && play->isTouchEnabled() && play->hitTestVisible(world)) return;
        }
    }
    AudioUtil::btnpressEffect();
    // The touch point must be stored first: getLastTouch and touchLevel below work from it.
    chap->setLastTouch(world);
    const int chapter = chap->getChapter();
    const ChapData &rec = record(chapter);
    // On a fully open chapter, a touch under the header is meant for a level row and never folds
    // the chapter, even if it hits no playable level. Other touches fold or unfold it, provided
    // the chapter has been reached.
    if (rec.isFullyOpen() && chap->getLastTouch().y < Chapter::kRowsTop) {
        const auto t = chap->touchLevel();
        if (t.level > 0 && t.level <= Open_level) goLevelPlay(t.level, t.world);
        return;
    }
    if (chapter > openChapter()) return;
    toggleChapter(chapter);
}

// At most one chapter is left open: the touched one flips and the rest are told to close. Only the
// target state changes here; the heights follow step by step in stepAnimation.
void LevelScene::toggleChapter(int chapter) {
    ChapData &rec = record(chapter);
    rec.isShow = !rec.isShow;
    for (auto &[c, r] : records_)
        if (c != chapter) r.isShow = false;
    schedule(bind([this](float) { stepAnimation(); }), kAnimationInterval, kAnimationKey);
}

// Every record is advanced on each tick, so one chapter can close while another opens. The timer
// ends on the first tick in which no height changes, and until then isAnimating stays true and
// holds off touches.
void LevelScene::stepAnimation() {
    bool changed = false;
    for (auto &[c, r] : records_)
        if (r.update() != 0) changed = true;
    if (!changed) {
        unschedule(kAnimationKey);
        return;
    }
    // The list keeps its offset from the top, so whatever lies above the
    // chapters that change stays where it is (within the scroll limits).
    if (auto list = listView.lock()) list->reloadData();
}

// Asks for the current screen instead of using self_, so a release that arrives after another
// screen has taken over is dropped.
void LevelScene::playButtonReleased(int level, engine::Vec2 world) {
    if (auto screen = std::dynamic_pointer_cast<LevelScene>(AppBase::currentScreen()))
        screen->goLevelPlay(level, world);
}

// The order matters: a bad level number or an unregistered play screen is turned away before any
// energy is taken. With Open_level at 12, levels 1 to 11 start at once for free, while level 12
// costs energy.
void LevelScene::goLevelPlay(int level, engine::Vec2 touch) {
    if (starting_) return;
    if (level < 1 || level > std::min(Open_level, MaxLevel)) {
        engine::logWarn("LevelScene: level " + std::to_string(level) + " cannot be started");
        return;
    }
    // Without a play screen nothing is spent and the list stays.
    if (!AppBase::registry("app.views").find(kPlayScreen)) {
        engine::logWarn("LevelScene: no play screen \"" + std::string(kPlayScreen) + "\"");
        return;
    }
    cur_level = level;
    Game_mode = Mode_Level;
    if (level != Open_level) {
        starting_ = true;
        startPlayScreen();
        return;
    }
    // When there is no energy, starting_ is still false, so the list stays usable once the shop is
    // closed.
    if (!EnergySystem::useEnergy()) {
        try {
            addView(kEnergyShop);
        } catch (const std::exception &e) {
            engine::logWarn(std::string("LevelScene: no energy shop: ") + e.what());
        }
        return;
    }
    // The spent energy is saved before the animation, so leaving during the flight does not bring
    // it back.
    EnergySystem::saveData();
    starting_ = true;
    AudioUtil::playEffect(Sound_butterfly);
    auto icon = engine::Sprite::create("MenuScene/strength_button.png");
    icon->setName("energyFlight");
    icon->setPosition(Screen_Size.width / 2, Screen_Size.height / 2);
    icon->setScale(2);
    addChild(icon, kFlightZ);
    // The icon grows for 0.1 s, then shrinks while flying to the touched point for 0.3 s; the play
    // screen is opened after 0.4 s in total. The callback goes through self_ in case the screen
    // has gone by then.
    icon->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.1f, 4),
                                 engine::Spawn::create(engine::ScaleTo::create(0.3f, 1),
                                                       engine::MoveTo::create(0.3f, touch)),
                                 engine::CallFunc::create([] {
                                     if (auto s = self_.lock()) s->startPlayScreen();
                                 })));
}

void LevelScene::startPlayScreen() {
    try {
        auto scene = getApp()->createScene(kPlayScreen);
        getApp()->replaceSceneWithAction(engine::TransitionProgressInOut::create(0.5f, scene));
    } catch (const std::exception &e) {
        engine::logWarn(std::string("LevelScene: the play screen did not open: ") + e.what());
        // Releases the block set by goLevelPlay; otherwise the list would ignore every touch after
        // a failed start.
        starting_ = false;
    }
}

void LevelScene::goBack() {
    if (starting_) return;
    starting_ = true;
    getApp()->replaceScene("MenuScene");
}

// One press closes one visible dialog and goes no further, so leaving from two open shops takes
// three presses.
void LevelScene::key_back() {
    // An open dialog of this screen closes first: the coin shop the energy
    // shop sent the player to, else the energy shop.
    for (const char *name : {kCoinShop, kEnergyShop}) {
        auto dialog = std::dynamic_pointer_cast<ViewBase>(getChildByName(name));
        if (dialog && dialog->isVisible()) {
            dialog->close();
            return;
        }
    }
    goBack();
}

// Clearing the shared pointers makes any late button or action callback find no screen and do
// nothing.
void LevelScene::onCleanup() {
    unschedule(kAnimationKey);
    self_.reset();
    bg.reset();
    listView.reset();
}
