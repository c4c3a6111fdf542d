// The daily calendar: this month and the two before it, every date with the
// crowns won on it. A date is selected by touching it; the day panel shows
// its crowns and the play button starts its next grade. Today and any date
// with a crown are free; a past date without one is first opened with 3
// keys, once. Back returns to the main menu.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

#include "engine/clock.h"
#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

class Monday;

class DailyScene : public ViewBase {
public:
    DailyScene(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "LevelScene/DailyScene"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;
    void onCleanup() override;
    // Closes the first open dialog of the calendar's list, or returns to the menu.
    void key_back() override;

    // The live instance and the nodes it and its dialogs use: the day panel,
    // the calendar, and the key label (its parent is the key panel, which the
    // key shop hides while it is open and shows again when it closes).
    static std::weak_ptr<DailyScene> self_;
    static engine::NodeWeak bg;
    static engine::NodeWeak dayPanel;
    static engine::NodeWeak calendar;
    static engine::NodeWeak KeyNum;

    // The layout nodes the calendar binds.
    static constexpr BoundNode kNodes[] = {
        {"Scene.bg", NodeKind::Image},
        {"Scene.bg.title", NodeKind::Image},
        {"Scene.bg.title.back", NodeKind::Button},
        {"Scene.bg.Node"},
        {"Scene.bg.Node.calendar", NodeKind::Image},
        {"Scene.bg.Node.calendar.preMon", NodeKind::Button},
        {"Scene.bg.Node.calendar.nextMon", NodeKind::Button},
        {"Scene.bg.Node.calendar.montext", NodeKind::Text},
        {"Scene.bg.Node.daily", NodeKind::Image},
        {"Scene.bg.Node.daily.date", NodeKind::Text},
        {"Scene.bg.Node.daily.star1", NodeKind::Image},
        {"Scene.bg.Node.daily.star2", NodeKind::Image},
        {"Scene.bg.Node.daily.star3", NodeKind::Image},
        {"Scene.bg.Node.helpbtn", NodeKind::Button},
        {"Scene.bg.Node.playbtn", NodeKind::Button},
        {"Scene.bg.Node.playbtn.start"},
        {"Scene.bg.Node.playbtn.keyicon"},
        {"Scene.bg.Node.playbtn.Text", NodeKind::Text},
        {"Scene.bg.Node.keynum", NodeKind::Widget},
        {"Scene.bg.Node.keynum.num", NodeKind::Text},
    };
    // The dialogs the back key closes, in the order they are looked up.
    static constexpr const char *kBackKeyDialogs[] = {"HelpDialog", "ShopDialog", "BuyDailyKey"};
    // Month views: 1 the current month, 2 the month before, 3 the one before that.
    static constexpr int kMonthViews = 3;
    // Keys that open a past date.
    static constexpr int kOpenDayKeys = 3;

    // Selects a date for play: the day panel, the daily selection and the
    // play button (which opens the date first when it is locked).
    void setDayInfo(int year, int month, int day, int won, bool locked, bool animate);
    // setDayInfo of a date other than today: locked unless won or opened, animated.
    void goDayInfo(int year, int month, int day, int won);
    // Hides the selection mark of every month view but the shown one.
    void hideSelectBg() const;

    // One month back or forward, between this month and two months back; at
    // a limit nothing moves and a toast says so.
    void pageBack();
    void pageForward();
    int shownIndex() const { return index_; }
    // A month view (null until first shown).
    std::shared_ptr<Monday> monthView(int index) const;

    // The play button's two actions.
    void playDay();
    void openDay();
    // Hides the key panel and opens the key shop.
    void openKeyShop();
    // True while a date is being opened or the calendar is being left:
    // dates, the key panel and the help take no touches then.
    bool isBusy() const { return leaving_ || opening_; }

private:
    void layout();
    void addWeekdayHeader();
    void showMonth(int index);
    void setArrow(const char *name, bool enabled);
    void actPlayButton();
    void goBack();
    bool openDialog(const std::string &name);
    void showKeys();

    std::array<std::shared_ptr<Monday>, kMonthViews> months_{};
    int index_ = 1;
    engine::LocalDate today_;
    // The selected date and what the play button does for it.
    int selYear_ = 0, selMonth_ = 0, selDay_ = 0, selWon_ = 0;
    bool selLocked_ = false;
    // Once the calendar is being left, further taps do nothing.
    bool leaving_ = false;
    // Keys are paid for the selected date and its play is 0.6 s away.
    bool opening_ = false;
};
