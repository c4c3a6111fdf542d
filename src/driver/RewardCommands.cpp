#include "driver/RewardCommands.h"

#include <limits>
#include <memory>
#include <ostream>

#include "GameSystem/GameData.h"
#include "data/Constants.h"
#include "dialog/GameDailyEnd.h"
#include "dialog/GameEnd.h"
#include "dialog/SlotDialog.h"
#include "driver/Driver.h"
#include "packages/mvc/AppBase.h"

namespace driver {

namespace {

ViewPtr screenFor(const char *command) {
    auto screen = AppBase::currentScreen();
    if (!screen) throw ScriptError(std::string(command) + " needs a screen");
    return screen;
}

// The largest score, best score or coin count a result may show.
constexpr long long kBig = std::numeric_limits<int>::max();

}  // namespace

void registerRewardCommands(Driver &drv) {
    // gameend STARS SCORE BEST COIN [DELAY]
    drv.registerCommand(
        "gameend",
        [](const Args &a, std::ostream &) {
            const auto stars = static_cast<int>(wholeArg(a, 1, "stars", 0, 3));
            const long long score = wholeArg(a, 2, "score", 0, kBig);
            const long long best = wholeArg(a, 3, "best score", 0, kBig);
            const long long coin = wholeArg(a, 4, "coin", 1, kBig);
            const double delay = a.size() > 5 ? numberArg(a, 5, "delay", 0, 60) : 1.0;
            auto screen = screenFor("gameend");
            // A result already up takes no second one, and nothing is paid.
            const bool open = screen->getChildByName("GameEnd") != nullptr;
            auto view = std::dynamic_pointer_cast<GameEnd>(screen->addView("GameEnd"));
            if (!view) throw ScriptError("gameend: a GameEnd is open already under another kind");
            // Paid as the level's end pays it, before the dialog shows it.
            const auto start = ResultDialog::levelNow();
            if (!open) GameData::addGameExp(coin);
            view->initData(score, stars, best, coin, delay, start);
        },
        4, 5);
    // dailyend SCORE GRADE DATE [DELAY]: the day's puzzle GRADE of the date
    // shown as DATE was solved with SCORE points.
    drv.registerCommand(
        "dailyend",
        [](const Args &a, std::ostream &) {
            const long long score = wholeArg(a, 1, "score", 0, kBig);
            Daily_level = static_cast<int>(wholeArg(a, 2, "grade", 1, 3));
            Daily_mon = a[3];
            const double delay = a.size() > 4 ? numberArg(a, 4, "delay", 0, 60) : 1.0;
            auto view = std::dynamic_pointer_cast<GameDailyEnd>(
                screenFor("dailyend")->addView("GameDailyEnd"));
            if (!view) throw ScriptError("dailyend: no daily result dialog");
            view->initData(score, delay, true);
        },
        3, 4);
    // slot PRIZE
    drv.registerCommand(
        "slot",
        [](const Args &a, std::ostream &) {
            const auto prize = static_cast<int>(wholeArg(a, 1, "prize", 10, 150));
            auto view =
                std::dynamic_pointer_cast<SlotDialog>(screenFor("slot")->addView("SlotDialog"));
            if (!view) throw ScriptError("slot: no slot machine");
            view->show(prize);
        },
        1, 1);
}

}  // namespace driver
