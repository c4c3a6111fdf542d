// One month of the daily calendar: the day numbers laid out in seven
// columns, Sunday first, each with the crowns won on that date. Today is
// highlighted; past dates can be touched (those without a crown and not yet
// opened with keys show as locked); later dates of the current month cannot.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/types.h"
#include "engine/widgets.h"

class DailyScene;

class Monday : public engine::Node {
public:
    // A view of the month, laid out at once. firstWeekday is the weekday of
    // the 1st (0 = Sunday; a negative value counts back from Sunday).
    static std::shared_ptr<Monday> create(int year, int month, int firstWeekday,
                                          const std::shared_ptr<DailyScene> &screen);
    std::string typeName() const override { return "Monday"; }

    // Days in a month of a year (Gregorian: February has 29 days in leap years).
    static int count_month_day(int year, int month);
    // The weekday (0 = Sunday) of the 1st of a month.
    static int firstWeekdayOf(int year, int month);

    // Lays out the day numbers of the month, reading its daily progress.
    void initCalendar(int year, int month, int firstWeekday);

    // The month shown, its length, and today's date when the view was made.
    int Monday_year = 1970, Monday_mon = 1, curMonDays = 31;
    int curYear = 1970, curMon = 1, curDay = 1;
    // Grades won on days 1 to 31 of the month, as saved.
    std::array<int, 31> LevelData{};

    // Grades won on a day, at most 3.
    int gradesWon(int day) const;
    bool isToday(int day) const;
    // Before today (an earlier month, or this month before today).
    bool isPast(int day) const;
    // A past date without a crown that has not been opened with keys.
    bool isLocked(int day) const;

    // The label of a day (1 to curMonDays), or null.
    std::shared_ptr<engine::ui::Text> dayLabel(int day) const;
    // Shows the selection mark on a day; hides it.
    void showSelectMark(int day);
    void hideSelectMark();
    bool isSelectMarkShown() const;
    // Gives a day the look of its state again (after it was opened with keys).
    void refreshDay(int day);

    // Offsets of the grid inside the view: column and row spacing.
    static constexpr float kColumnX0 = -273, kColumnStep = 91;
    static constexpr float kRowY0 = 63, kRowStep = 70;

private:
    void touchDay(int day);

    std::weak_ptr<DailyScene> screen_;
    engine::NodeWeak selectMark_;
};
