#include "driver/CalendarCommands.h"

#include <ostream>
#include <regex>
#include <string>

#include "GameSystem/LevelData.h"
#include "driver/Driver.h"
#include "entity/Monday.h"
#include "packages/mvc/AppBase.h"

namespace driver {

void registerCalendarCommands(Driver &drv) {
    // calendar: the calendar replaces the running screen, as the menu's
    // daily button does once today's grades are done.
    drv.registerCommand(
        "calendar",
        [&drv](const Args &, std::ostream &) {
            auto screen = AppBase::currentScreen();
            if (!screen || !screen->getApp()) throw ScriptError("calendar: no running screen");
            screen->getApp()->replaceScene("DailyScene");
            drv.frames(1);
        },
        0, 0);
    // dailywon YYYY-MM-DD GRADES: the date's record of daily grades won.
    drv.registerCommand(
        "dailywon",
        [](const Args &a, std::ostream &) {
            static const std::regex date(R"((\d{4})-(\d{1,2})-(\d{1,2}))");
            std::smatch m;
            if (!std::regex_match(a[1], m, date))
                throw ScriptError("dailywon wants a date YYYY-MM-DD");
            const int year = std::stoi(m[1]);
            const int month = std::stoi(m[2]);
            const int day = std::stoi(m[3]);
            if (month < 1 || month > 12 || day < 1 || day > Monday::count_month_day(year, month))
                throw ScriptError("dailywon: no such date " + a[1]);
            const auto grades = static_cast<int>(wholeArg(a, 2, "grades", 0, MaxDailyLevel));
            LevelData::saveDailyLevelData(LevelData::monthSuffix(year, month), day, grades);
        },
        2, 2);
}

}  // namespace driver
