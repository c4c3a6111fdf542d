/*
 * Lays out one month as day labels and derives the colour, crown and touch of each from saved
 * progress and today's date. create stores today's date before initCalendar runs, because that
 * loads the month's grades and then builds labels whose look depends on both. Labels are found
 * again by name, so refreshDay and showSelectMark need only the day number. A touch goes through
 * touchDay to the screen, which is held weakly and may be gone.
 */
#include "entity/Monday.h"

#include <algorithm>
#include <string>

#include "GameSystem/LevelData.h"
#include "engine/clock.h"
#include "engine/sprite.h"
#include "util/DefaultUtil.h"
#include "util/core.h"
#include "views/DailyScene.h"

namespace {

constexpr const char *kFont = "NumberRes/ARLRDBD.TTF";
constexpr float kFontSize = 35;
// A number takes touches a little beyond its digits.
constexpr float kTouchMargin = 30;

const engine::Color4B kTodayColor{239, 252, 254, 255};
const engine::Color4B kLockedColor{153, 99, 42, 255};
const engine::Color4B kOpenColor{83, 39, 10, 255};
const engine::Color4B kLaterColor{128, 112, 93, 255};

constexpr const char *kTodayMark = "LevelScene/daily_tisi.png";
constexpr const char *kSelectMark = "LevelScene/daily_tisi_bian.png";

std::string dayName(int day) { return "day" + std::to_string(day); }

}  // namespace

std::shared_ptr<Monday> Monday::create(int year, int month, int firstWeekday,
                                       const std::shared_ptr<DailyScene> &screen) {
    auto m = engine::make<Monday>();
    m->screen_ = screen;
    const engine::LocalDate today = engine::Clock::instance().localDate();
    m->curYear = today.year;
    m->curMon = today.month;
    m->curDay = today.day;
    auto mark = engine::Sprite::create(kSelectMark);
    mark->setName("selectbg");
    mark->setVisible(false);
    // Behind the numbers it frames.
    m->addChild(mark, -1);
    m->selectMark_ = mark;
    m->initCalendar(year, month, firstWeekday);
    return m;
}

int Monday::count_month_day(int year, int month) {
    switch (month) {
        case 2: {
            // Century years count only when divisible by 400: 2000 has 29 days in February, 1900
            // has 28.
            const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            return leap ? 29 : 28;
        }
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        default:
            return 31;
    }
}

int Monday::firstWeekdayOf(int year, int month) {
    // Noon keeps a daylight-saving change away from the day boundary.
    return engine::Clock::localDateOf(engine::Clock::epochOf(year, month, 1, 12)).weekday;
}

void Monday::initCalendar(int year, int month, int firstWeekday) {
    Monday_year = year;
    Monday_mon = month;
    curMonDays = count_month_day(year, month);
    // The leading :: names the namespace, because the member LevelData hides it here. The grades
    // are loaded before the loop, as gradesWon and refreshDay read them for the labels.
    LevelData = ::LevelData::getDailyLevelData(::LevelData::monthSuffix(year, month));
    // Goes up to 31 whatever the new month's length, since the month shown before may have been
    // longer. The selection mark has another name and stays.
    for (int i = 1; i <= 31; ++i)
        if (auto old = getChildByName(dayName(i))) old->removeFromParent();

    // Brings any weekday, negative ones too, into 0 to 6: -1 becomes 6. Day 1 then lands in cell
    // 6, which is column 6 of row 0 at x = -273 + 6 * 91 = 273, and day 2 in cell 7, which is
    // column 0 of row 1.
    const int s = ((firstWeekday % 7) + 7) % 7;
    for (int i = 1; i <= curMonDays; ++i) {
        const int cell = s + i - 1;
        const int column = cell % 7;
        const int row = cell / 7;
        auto label = engine::ui::Text::create(std::to_string(i), kFont, kFontSize);
        label->setName(dayName(i));
        label->setTag(i);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setTextHorizontalAlignment(engine::TextHAlign::Center);
        label->setTextVerticalAlignment(engine::TextVAlign::Center);
        const engine::Size digits = label->getContentSize();
        label->setContentSize({digits.width + kTouchMargin, digits.height + kTouchMargin});
        label->setPosition(kColumnX0 + kColumnStep * static_cast<float>(column),
                           kRowY0 - kRowStep * static_cast<float>(row));
        addChild(label);

        // Read after the touch margin was added, so the mark and the crown are placed within the
        // enlarged box.
        const engine::Size box = label->getContentSize();
        if (isToday(i)) {
            auto mark = engine::Sprite::create(kTodayMark);
            mark->setName("today");
            mark->setScale(0.8f);
            mark->setPosition(box.width / 2 + 17, box.height / 2 + 15);
            label->addChild(mark, -1);
        }
        // Crowns are made here and not in refreshDay, so a newly won grade gets its crown only
        // when initCalendar runs again.
        if (const int g = gradesWon(i); g > 0) {
            auto crown = engine::Sprite::create("LevelScene/crown_" + std::to_string(g) + ".png");
            crown->setName("crown");
            crown->setPosition(box.width / 2, 3);
            label->addChild(crown);
        }
        refreshDay(i);
    }
}

int Monday::gradesWon(int day) const {
    if (day < 1 || day > static_cast<int>(LevelData.size())) return 0;
    // The clamp keeps the crown image name within crown_1 to crown_3, whatever number was saved.
    return std::clamp(LevelData[static_cast<size_t>(day - 1)], 0, 3);
}

bool Monday::isToday(int day) const {
    return Monday_year == curYear && Monday_mon == curMon && day == curDay;
}

bool Monday::isPast(int day) const {
    // The largest unit that differs decides: December of last year is past in January, although 12
    // is greater than 1.
    if (Monday_year != curYear) return Monday_year < curYear;
    if (Monday_mon != curMon) return Monday_mon < curMon;
    return day < curDay;
}

// Today is not past, so it does not count as locked even without a crown.
bool Monday::isLocked(int day) const {
    return isPast(day) && gradesWon(day) == 0 &&
           !DefaultUtil::getBool("OpenDay" + ::LevelData::dateSuffix(Monday_year, Monday_mon, day),
                                 false);
}

std::shared_ptr<engine::ui::Text> Monday::dayLabel(int day) const {
    return std::dynamic_pointer_cast<engine::ui::Text>(getChildByName(dayName(day)));
}

void Monday::refreshDay(int day) {
    auto label = dayLabel(day);
    if (!label) return;
    const bool today = isToday(day);
    const bool past = isPast(day);
    label->setTextColor(today  ? kTodayColor
                        : past ? (isLocked(day) ? kLockedColor : kOpenColor)
                               : kLaterColor);
    // Only dates after today lose their touch; a locked date keeps it, so touching one still
    // reaches goDayInfo.
    if (!today && !past) {
        label->setTouchEnabled(false);
        return;
    }
    set_button(label, bind([this, day](engine::ui::Widget *) { touchDay(day); }));
}

void Monday::showSelectMark(int day) {
    auto mark = selectMark_.lock();
    auto label = dayLabel(day);
    if (!mark || !label) return;
    mark->setPosition(label->getPosition() + engine::Vec2{2, 0});
    mark->setVisible(true);
}

void Monday::hideSelectMark() {
    if (auto mark = selectMark_.lock()) mark->setVisible(false);
}

bool Monday::isSelectMarkShown() const {
    auto mark = selectMark_.lock();
    return mark && mark->isVisible();
}

void Monday::touchDay(int day) {
    auto screen = screen_.lock();
    // A date being opened keeps the selection until its play starts.
    if (!screen || screen->isBusy()) return;
    showSelectMark(day);
    screen->hideSelectBg();
    const int won = gradesWon(day);
    // refreshDay gives a handler to today and past dates only, so the else branch deals with a
    // past date.
    if (isToday(day))
        screen->setDayInfo(Monday_year, Monday_mon, day, won, false, true);
    else
        screen->goDayInfo(Monday_year, Monday_mon, day, won);
}
