/*
 * Registers three driver commands that act on the game through its current screen. One picks the
 * tiles that spell a word and plays a finger stroke over them, bending a stretch through the
 * plate's middle when the straight line would touch a foreign tile. The other two write the global
 * mode and level values and then replace the scene, in that order because the new screen is built
 * inside that call. Checks come first: a ScriptError thrown here leaves the finger and those
 * globals untouched.
 */
#include "driver/PlayCommands.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "driver/Driver.h"
#include "engine/clock.h"
#include "entity/Word.h"
#include "packages/mvc/AppBase.h"
#include "util/UtilLanguage.h"
#include "views/MainScene.h"

namespace driver {

namespace {

// The cast yields null both when there is no screen and when another kind of screen is up, so one
// test covers both. While a scene slides in, this is already the incoming screen.
std::shared_ptr<MainScene> playScreen() {
    auto screen = std::dynamic_pointer_cast<MainScene>(AppBase::currentScreen());
    if (!screen) throw ScriptError("trace needs a play screen");
    return screen;
}

// True when the straight finger path from a to b (world points) would pass
// over a tile that is not one of `allowed`.
bool crossesOther(const MainScene &screen, engine::Vec2 a, engine::Vec2 b,
                  const std::vector<std::shared_ptr<Word>> &allowed) {
    auto plate = screen.Letterbg.lock();
    if (!plate) return false;
    const float len = a.distance(b);
    // Points are tested about 10 world units apart, both ends included: a length of 95 gives 9
    // steps and 10 points. Below 20 only the two ends are tested. The minimum of 1 keeps the
    // fraction below from dividing by zero when a and b coincide.
    const int steps = std::max(1, static_cast<int>(len / 10));
    for (int i = 0; i <= steps; ++i) {
        const engine::Vec2 w = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        // Tiles are asked in the plate's own space, so each world point is converted before the
        // test.
        const engine::Vec2 p = plate->convertToNodeSpace(w);
        for (const auto &tile : screen.Letters) {
            if (std::find(allowed.begin(), allowed.end(), tile) != allowed.end()) continue;
            if (tile->isTouch(p)) return true;
        }
    }
    return false;
}

}  // namespace

void registerPlayCommands(Driver &drv) {
    drv.registerCommand("trace", [&drv](const Args &a, std::ostream &) {
        // "trace WORD hold" keeps the finger down on the last tile.
        if (a.size() > 2 && a[2] != "hold")
            throw ScriptError("trace wants WORD or WORD hold, got \"" + a[2] + "\"");
        const bool hold = a.size() > 2;
        auto screen = playScreen();
        auto plate = screen->Letterbg.lock();
        if (!plate) throw ScriptError("the play screen has no plate");
        std::string word = a[1];
        // Tile letters are compared exactly below, so upper-casing lets a script write the word in
        // either case. The unsigned char parameter keeps toupper defined for bytes above 127.
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // Each letter takes the first tile of that letter not used yet.
        std::vector<std::shared_ptr<Word>> tiles;
        for (char ch : word) {
            const std::string letter(1, ch);
            auto it =
                std::find_if(screen->Letters.begin(), screen->Letters.end(),
                             [&](const std::shared_ptr<Word> &t) {
                                 return t->word == letter &&
                                        std::find(tiles.begin(), tiles.end(), t) == tiles.end();
                             });
            // A repeated letter needs as many tiles: NOON on a plate with a single N fails at its
            // last letter, before the finger goes down.
            if (it == screen->Letters.end())
                throw ScriptError("trace: \"" + a[1] + "\" cannot be spelled on this plate");
            tiles.push_back(*it);
        }
        std::vector<engine::Vec2> pts;
        pts.reserve(tiles.size());
        for (const auto &t : tiles) pts.push_back(plate->convertToWorldSpace(t->getPosition()));
        const engine::Vec2 centre = plate->convertToWorldSpace({360, 330});
        drv.down(pts.front());
        for (size_t i = 1; i < pts.size(); ++i) {
            // Go round through the middle of the plate when the straight way
            // would touch a tile that is not part of the word.
            const std::vector<std::shared_ptr<Word>> ends{tiles[i - 1], tiles[i]};
            // The straight way may cross other tiles of the word, but each half of the detour may
            // touch only the two end tiles. In CAT, going from C to A may pass over T when
            // straight, not when bent. If either half is blocked, the straight way is used after
            // all.
            if (crossesOther(*screen, pts[i - 1], pts[i], tiles) &&
                !crossesOther(*screen, pts[i - 1], centre, ends) &&
                !crossesOther(*screen, centre, pts[i], ends)) {
                drv.moveAlong(pts[i - 1], centre);
                drv.moveAlong(centre, pts[i]);
            } else {
                drv.moveAlong(pts[i - 1], pts[i]);
            }
        }
        if (!hold) drv.up(pts.back());
    }, 1, 2);
    drv.registerCommand("level", [&drv](const Args &a, std::ostream &) {
        const double n = numberArg(a, 1, "level");
        // The range is tested before the cast, so large numbers never reach it. A fraction fails
        // the last test: 2.5 is cut to 2, which differs.
        if (n < 1 || n > MaxLevel || n != static_cast<int>(n))
            throw ScriptError("level wants a whole number from 1 to " + std::to_string(MaxLevel));
        auto screen = AppBase::currentScreen();
        if (!screen || !screen->getApp()) throw ScriptError("level: no running screen");
        Game_mode = Mode_Level;
        cur_level = static_cast<int>(n);
        screen->getApp()->replaceScene("GameLevel");
        drv.frames(1);
    }, 1, 1);
    drv.registerCommand("daily", [&drv](const Args &a, std::ostream &) {
        const double g = numberArg(a, 1, "daily");
        if (g < 1 || g > MaxDailyLevel || g != static_cast<int>(g))
            throw ScriptError("daily wants a grade from 1 to " + std::to_string(MaxDailyLevel));
        auto screen = AppBase::currentScreen();
        if (!screen || !screen->getApp()) throw ScriptError("daily: no running screen");
        // Today as the calendar selects a date.
        const engine::LocalDate today = engine::Clock::instance().localDate();
        // All date values come from one reading of the engine clock, so they cannot disagree
        // around midnight, and a headless run's virtual clock decides the day.
        Daily_data = LevelData::monthSuffix(today.year, today.month);
        Daily_day = today.day;
        // The text id moves with the month: month 3 gives 196, filled in with the day.
        Daily_mon = Util::textFormat(193 + today.month, {today.day});
        Daily_level = static_cast<int>(g);
        Game_mode = Mode_Daily;
        screen->getApp()->replaceScene("GameDaily");
        drv.frames(1);
    }, 1, 1);
}

}  // namespace driver
