/*
 * Runs the calendar screen: it pages through cached month views, keeps one selected date and makes
 * the play button either start that date or open it for keys. onCreate finds the nodes first,
 * because the later steps reach them through the shared weak references. Selections end in
 * setDayInfo, which records the date both in members, for the button, and in the Daily_ variables.
 * playDay and openDay then act on that record, while the leaving and opening flags hold back taps
 * that would interfere.
 */
#include "views/DailyScene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "dialog/HelpDialog.h"
#include "engine/action.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "entity/Monday.h"
#include "packages/mvc/AppBase.h"
#include "util/AudioUtil.h"
#include "util/DefaultUtil.h"
#include "util/ToastSystem.h"
#include "util/Util.h"
#include "util/core.h"

// These are weak, so they do not keep a closed calendar alive; users must lock them and cope with
// null.
std::weak_ptr<DailyScene> DailyScene::self_;
engine::NodeWeak DailyScene::bg;
engine::NodeWeak DailyScene::dayPanel;
engine::NodeWeak DailyScene::calendar;
engine::NodeWeak DailyScene::KeyNum;

namespace {

constexpr const char *kPlayScreen = "GameDaily";
constexpr const char *kKeyShop = "BuyDailyKey";
constexpr const char *kHelp = "HelpDialog";
constexpr const char *kLimitToast = "不能再往前";
constexpr const char *kOpenDayKey = "openDay";
constexpr const char *kWeekdays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const engine::Color4B kWeekdayColor{83, 39, 10, 255};

// Where a month view sits in the calendar, and the day panel in its node.
const engine::Vec2 kMonthPos{339, 350};
const engine::Vec2 kDayPanelPos{0, 168};
const engine::Vec2 kDayPanelBounce{0, 193};
// A dimmed play button dims its icon too.
const engine::Color3B kDimmed{150, 150, 150};
const engine::Color3B kBright{255, 255, 255};
// The help page of the daily challenge.
constexpr int kHelpPage = 7;

// The month names have consecutive text ids: month 3 reads 173. The clamp keeps a bad month inside
// the block 171 to 182.
std::string monthName(int month) { return Util::textOrEnglish(171 + std::clamp(month, 1, 12) - 1); }

// The month `back` months before the given one.
void monthsBack(int &year, int &month, int back) {
    // Counting in whole months lets the division handle the change of year. Two months before
    // January 2024 is 2024 * 12 + 0 - 2 = 24286, which gives year 2023 and remainder 10, so
    // November.
    const int index = year * 12 + (month - 1) - back;
    year = index / 12;
    month = index % 12 + 1;
}

// True when a view of that name can be made; checked before leaving, since
// the running screen is cleaned up before the next one is made.
bool viewRegistered(const AppBase &app, const std::string &name) {
    const auto &roots = app.config().viewsRoot;
    return std::any_of(roots.begin(), roots.end(),
                       [&](const std::string &r) { return AppBase::registry(r).find(name); });
}

}  // namespace

DailyScene::DailyScene(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

void DailyScene::onCreate() {
    // shared_from_this needs an owning shared_ptr, so this cannot move into the constructor.
    self_ = std::static_pointer_cast<DailyScene>(shared_from_this());
    auto background = get_child(this, "Scene.bg");
    if (!background) engine::logWarn("DailyScene: the layout has no Scene.bg");
    bg = background;
    auto node = get_child(background, "Node");
    dayPanel = get_child(node, "daily");
    calendar = get_child(node, "calendar");
    KeyNum = get_child(node, "keynum.num");

    auto *self = this;
    set_button(get_child(background, "title.back"),
               bind([self](engine::ui::Widget *) { self->goBack(); }));
    set_button(get_child(node, "keynum"),
               bind([self](engine::ui::Widget *) { self->openKeyShop(); }));
    set_button(get_child(node, "calendar.preMon"),
               bind([self](engine::ui::Widget *) { self->pageBack(); }));
    set_button(get_child(node, "calendar.nextMon"),
               bind([self](engine::ui::Widget *) { self->pageForward(); }));
    set_button(
        get_child(node, "helpbtn"), bind([self](engine::ui::Widget *) {
            // The lookup by name keeps a second tap from stacking another help dialog on the open
            // one.
            if (self->isBusy() || self->getChildByName(kHelp)) return;
            try {
                auto help = std::dynamic_pointer_cast<HelpDialog>(self->addView(kHelp));
                if (!help) return;
                help->initData(2);
                help->gotoPage(kHelpPage);
            } catch (const std::exception &e) {
                engine::logWarn(std::string("DailyScene: cannot open the help: ") + e.what());
            }
        }));
    set_button(get_child(node, "playbtn"),
               bind([self](engine::ui::Widget *) { self->actPlayButton(); }));

    layout();
    addWeekdayHeader();
    showKeys();

    // Every entry starts on this month with today selected.
    today_ = engine::Clock::instance().localDate();
    index_ = 1;
    // Needs today_ to be set already, since the month shown is counted back from it.
    showMonth(1);
    const auto won =
        LevelData::getDailyLevelData(LevelData::monthSuffix(today_.year, today_.month));
    setDayInfo(today_.year, today_.month, today_.day,
               std::clamp(won[static_cast<size_t>(today_.day - 1)], 0, MaxDailyLevel), false,
               false);
    // No month follows the current one, so only the way back starts enabled.
    setArrow("nextMon", false);
    setArrow("preMon", true);
}

void DailyScene::layout() {
    auto background = bg.lock();
    if (!background) return;
    const float h = Screen_Size.height;
    background->setPosition(0, 0);
    background->setScaleX(ScaleWidth);
    if (auto title = get_child(background, "title")) {
        title->setPosition(0, h);
        // The title inherits the background's horizontal stretch; the same factor vertically keeps
        // it in proportion.
        title->setScaleY(ScaleWidth);
    }
    // The calendar keeps its proportions inside the stretched background.
    auto node = get_child(background, "Node");
    if (!node) return;
    const float nodeY = h - 1060 * ScaleDialog;
    node->setPositionY(nodeY);
    // The parent already multiplies x by ScaleWidth, so dividing by it leaves ScaleDialog on both
    // axes: with 1.2 and 1.5, x is 0.8 * 1.5 = 1.2.
    node->setScale(ScaleDialog / ScaleWidth, ScaleDialog);
    // The play and help buttons sit half-way between the day panel and the
    // bottom edge, so a tall screen has no empty strip under them.
    if (auto panel = get_child(node, "daily")) {
        const float panelBottom = kDayPanelPos.y - panel->getContentSize().height / 2;
        // In the node's coordinates the screen's bottom edge lies at -nodeY / ScaleDialog. With
        // panelBottom 68, nodeY 300 and scale 1, y is (68 - 300) / 2 = -116, which is 184 from
        // either edge.
        const float y = (panelBottom - nodeY / ScaleDialog) / 2;
        for (const char *name : {"playbtn", "helpbtn"})
            if (auto b = get_child(node, name)) b->setPositionY(y);
    }
}

void DailyScene::addWeekdayHeader() {
    auto cal = calendar.lock();
    if (!cal) return;
    for (int i = 1; i <= 7; ++i) {
        auto label = engine::ui::Text::create(kWeekdays[i - 1], "NumberRes/ARLRDBD.TTF", 30);
        label->setName("week" + std::to_string(i));
        label->setTextColor(kWeekdayColor);
        // Columns are 91 apart: SUN is at 60 and SAT at 60 + 91 * 6 = 606.
        label->setPosition(60 + 91 * static_cast<float>(i - 1), 480);
        cal->addChild(label);
    }
}

void DailyScene::showKeys() {
    Util::setNodeText(KeyNum.lock().get(), std::to_string(GameData::get(ID_Key)));
}

std::shared_ptr<Monday> DailyScene::monthView(int index) const {
    if (index < 1 || index > kMonthViews) return nullptr;
    return months_[static_cast<size_t>(index - 1)];
}

// Builds a month on its first showing and afterwards only switches visibility. The index must lie
// in 1 to kMonthViews; it is not checked here, so callers keep to the limits.
void DailyScene::showMonth(int index) {
    auto cal = calendar.lock();
    if (!cal) return;
    for (const auto &m : months_)
        if (m) m->setVisible(false);
    auto &view = months_[static_cast<size_t>(index - 1)];
    if (!view) {
        int year = today_.year;
        int month = today_.month;
        monthsBack(year, month, index - 1);
        // This month's 1st follows from today's weekday; earlier months are
        // worked out from their own 1st.
        const int first = index == 1 ? today_.weekday - ((today_.day - 1) % 7)
                                     : Monday::firstWeekdayOf(year, month);
        view = Monday::create(year, month, first,
                              std::static_pointer_cast<DailyScene>(shared_from_this()));
        view->setName("month" + std::to_string(index));
        view->setPosition(kMonthPos);
        cal->addChild(view);
    }
    view->setVisible(true);
    Util::setNodeText(get_child(cal, "montext").get(), monthName(view->Monday_mon));
}

void DailyScene::setArrow(const char *name, bool enabled) {
    auto arrow = get_child<engine::ui::Widget>(calendar.lock(), name);
    if (!arrow) return;
    arrow->setTouchEnabled(enabled);
    arrow->setBright(enabled);
}

void DailyScene::pageBack() {
    // This limit also keeps the index passed to showMonth inside months_, whatever state the arrow
    // is in.
    if (index_ >= kMonthViews) {
        ToastSystem::toast(calendar.lock(), kLimitToast, 3);
        return;
    }
    showMonth(++index_);
    // Going from month 2 to 3 reaches the limit and turns this arrow off; the other one always has
    // a month to go to after a step back.
    setArrow("preMon", index_ < kMonthViews);
    setArrow("nextMon", true);
}

void DailyScene::pageForward() {
    if (index_ <= 1) {
        ToastSystem::toast(calendar.lock(), kLimitToast, 3);
        return;
    }
    showMonth(--index_);
    setArrow("nextMon", index_ > 1);
    setArrow("preMon", true);
}

void DailyScene::hideSelectBg() const {
    for (int i = 1; i <= kMonthViews; ++i)
        if (auto m = monthView(i); m && i != index_) m->hideSelectMark();
}

// The lock passed here is only a request: setDayInfo drops it when the date has a crown or was
// opened earlier.
void DailyScene::goDayInfo(int year, int month, int day, int won) {
    setDayInfo(year, month, day, won, true, true);
}

// Records the selection even when the day panel or the play button is absent; only their display
// is skipped.
void DailyScene::setDayInfo(int year, int month, int day, int won, bool locked, bool animate) {
    won = std::clamp(won, 0, MaxDailyLevel);
    auto panel = dayPanel.lock();
    if (panel && animate) {
        // Stopping the previous bounce keeps two quick selections from moving the panel at once.
        // The moves have absolute targets, so the panel still comes to rest at kDayPanelPos.
        panel->stopAllActions();
        panel->runAction(engine::Sequence::create(engine::MoveTo::create(0.1f, kDayPanelBounce),
                                                  engine::MoveTo::create(0.1f, kDayPanelPos)));
    }
    // Each month has its own date text: month 3 uses id 196, with the day filled in.
    const std::string date = Util::textFormat(193 + month, {day});
    Util::setNodeText(get_child(panel, "date").get(), date);
    Daily_data = LevelData::monthSuffix(year, month);
    Daily_mon = date;
    Daily_day = day;
    // This is the next grade to play: one crown gives 2. With all crowns won it exceeds
    // MaxDailyLevel, and playDay refuses it.
    Daily_level = won + 1;
    for (int k = 1; k <= MaxDailyLevel; ++k) {
        if (auto crown = get_child<engine::ui::ImageView>(panel, "star" + std::to_string(k)))
            crown->loadTexture(k <= won ? "LevelScene/crown_small.png"
                                        : "LevelScene/crown_small_grey.png");
    }
    selYear_ = year;
    selMonth_ = month;
    selDay_ = day;
    selWon_ = won;
    // Opening is saved per date, so a date paid for but not yet won stays open on later visits.
    selLocked_ = locked && won == 0 &&
                 !DefaultUtil::getBool("OpenDay" + LevelData::dateSuffix(year, month, day), false);

    auto button = get_child<engine::ui::Widget>(get_child(bg.lock(), "Node"), "playbtn");
    if (!button) return;
    auto start = get_child(button, "start");
    auto keyIcon = get_child(button, "keyicon");
    auto price = get_child(button, "Text");
    // All three parts are hidden first, so nothing of the previous selection stays on the button.
    for (const auto &n : {start, keyIcon, price})
        if (n) n->setVisible(false);
    // A finished date has crowns and so is not locked; it takes the start branch below with a
    // dimmed icon.
    const bool done = won >= MaxDailyLevel;
    button->setTouchEnabled(!done);
    button->setBright(!done);
    if (selLocked_) {
        if (keyIcon) keyIcon->setVisible(true);
        if (price) price->setVisible(true);
    } else if (start) {
        start->setVisible(true);
        start->setColor(done ? kDimmed : kBright);
    }
}

void DailyScene::actPlayButton() {
    if (selLocked_)
        openDay();
    else
        playDay();
}

void DailyScene::playDay() {
    if (leaving_ || Daily_level > MaxDailyLevel) return;
    // Without a daily play screen the calendar stays as it is.
    if (!viewRegistered(*getApp(), kPlayScreen)) {
        engine::logWarn(std::string("DailyScene: no daily play screen \"") + kPlayScreen + "\"");
        return;
    }
    // Set before the switch, so that the play screen finds the mode when it is made.
    Game_mode = Mode_Daily;
    leaving_ = true;
    try {
        getApp()->replaceScene(kPlayScreen);
    } catch (const std::exception &e) {
        engine::logWarn(std::string("DailyScene: the daily play screen did not open: ") + e.what());
        // After a failed switch the calendar stays in use, and a flag left set would make it
        // ignore the play, back and key shop taps.
        leaving_ = false;
    }
}

// Pays for the selected date, saves that, then plays the key animation and starts the date from a
// timer. With too few keys it offers the shop and changes nothing.
void DailyScene::openDay() {
    auto button = get_child<engine::ui::Widget>(get_child(bg.lock(), "Node"), "playbtn");
    if (leaving_ || !button || !selLocked_) return;
    // Blocks a second tap from here on. The shop branch enables touch again itself; after payment,
    // setDayInfo does so if the calendar is still up.
    button->setTouchEnabled(false);
    const long long keys = GameData::get(ID_Key);
    if (keys < kOpenDayKeys) {
        openKeyShop();
        button->setTouchEnabled(true);
        return;
    }
    AudioUtil::playEffect(Sound_butterfly);
    {
        // The keys paid and the opened date are kept together.
        DefaultUtil::Batch batch;
        // Saved before the animation begins, so leaving during the flight loses neither the
        // payment nor the opened date. With exactly 3 keys, 0 remain.
        GameData::set(ID_Key, keys - kOpenDayKeys);
        GameData::saveData();
        batch.putBool("OpenDay" + LevelData::dateSuffix(selYear_, selMonth_, selDay_), true);
        batch.commit();
    }
    // Clearing the lock makes another openDay call return early, so the date cannot be charged
    // twice.
    selLocked_ = false;
    opening_ = true;
    showKeys();
    // Month views are cached and not rebuilt, so the opened day has to be redrawn in the one that
    // holds it.
    for (const auto &m : months_)
        if (m && m->Monday_year == selYear_ && m->Monday_mon == selMonth_) m->refreshDay(selDay_);

    for (const char *n : {"keyicon", "Text"})
        if (auto icon = get_child(button, n)) icon->setVisible(false);
    const engine::Size size = button->getContentSize();
    auto key = engine::Sprite::create("LevelScene/key_button.png");
    key->setName("keyFlight");
    key->setPosition(size.width / 2, size.height / 2);
    key->setScale(4);
    button->addChild(key);
    // The key shrinks from scale 4 to 1 in the same 0.6 s that the timer below waits, so play
    // begins as it lands.
    key->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.6f, 1), engine::RemoveSelf::create()));
    // The key name lets onCleanup cancel this timer when the calendar is left during the flight.
    scheduleOnce(bind([this](float) {
                     opening_ = false;
                     playDay();
                     // Still here (no play screen): the date is open now.
                     if (!leaving_) setDayInfo(selYear_, selMonth_, selDay_, selWon_, false, false);
                 }),
                 0.6f, kOpenDayKey);
}

void DailyScene::openKeyShop() {
    if (isBusy()) return;
    auto panel = get_child(get_child(bg.lock(), "Node"), "keynum");
    if (panel) panel->setVisible(false);
    // On success the panel stays hidden while the shop is open; only a failed opening brings it
    // back here.
    if (!openDialog(kKeyShop) && panel) panel->setVisible(true);
}

// Turns a failed creation into false, so the caller can undo what it prepared.
bool DailyScene::openDialog(const std::string &name) {
    try {
        addView(name);
        return true;
    } catch (const std::exception &e) {
        engine::logWarn("DailyScene: cannot open \"" + name + "\": " + e.what());
        return false;
    }
}

void DailyScene::goBack() {
    // Only leaving_ is checked, so back still works while a date is being opened; playDay then
    // refuses to start.
    if (leaving_) return;
    leaving_ = true;
    getApp()->replaceScene("MenuScene");
}

// One press closes at most one dialog; the calendar is left only when none of the listed ones is
// open.
void DailyScene::key_back() {
    if (leaving_) return;
    for (const char *name : kBackKeyDialogs) {
        if (auto dialog = std::dynamic_pointer_cast<ViewBase>(getChildByName(name))) {
            dialog->close();
            return;
        }
    }
    goBack();
}

void DailyScene::onCleanup() {
    unschedule(kOpenDayKey);
    // The shared references may already belong to a newer calendar, so only the instance they were
    // set by clears them.
    if (self_.lock().get() != this) return;
    self_.reset();
    bg.reset();
    dayPanel.reset();
    calendar.reset();
    KeyNum.reset();
}
