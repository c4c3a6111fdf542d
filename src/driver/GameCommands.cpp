/*
 * Adds the commands that need the game to the driver's table: it calls the play, reward and
 * calendar groups first, then registers its own. These either print game data as one JSON line or
 * talk to the fake host, which is fetched again at each use and whose absence is a script error.
 */
#include "driver/GameCommands.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "GameSystem/StateJson.h"
#include "data/content_json.h"
#include "driver/CalendarCommands.h"
#include "driver/Driver.h"
#include "driver/PlayCommands.h"
#include "driver/RewardCommands.h"
#include "host/host.h"
#include "packages/mvc/AppBase.h"

namespace driver {

namespace {

host::FakeHost &fakeHost() {
    host::FakeHost *f = host::fake();
    if (!f) throw ScriptError("no fake host in this run (start with --host fake)");
    return *f;
}

// A script value: JSON when it parses (3, true, null, "text"), else the text.
nlohmann::json scriptValue(const std::string &s) {
    // Parsing without exceptions marks bad JSON as discarded. Objects and arrays are kept as text,
    // so [1] stays the string "[1]". The splitter has already removed quotes, so a quoted 3
    // arrives as the number 3.
    auto j = nlohmann::json::parse(s, nullptr, false);
    if (j.is_discarded() || j.is_object() || j.is_array()) return nlohmann::json(s);
    return j;
}

}  // namespace

void registerGameCommands(Driver &drv) {
    registerPlayCommands(drv);
    registerRewardCommands(drv);
    registerCalendarCommands(drv);
    drv.registerCommand("state", [](const Args &, std::ostream &out) {
        auto screen = AppBase::currentScreen();
        out << jsonLine(stateJson(screen ? screen->getName() : "")) << "\n";
    }, 0, 0);
    drv.registerCommand("content", [](const Args &, std::ostream &out) {
        out << jsonLine(Content::contentJson()) << "\n";
    }, 0, 0);
    drv.registerCommand("host", [](const Args &a, std::ostream &) {
        // Left empty when the script gives no value, which keeps "no argument" apart from an
        // explicit null.
        std::optional<nlohmann::json> arg;
        if (a.size() > 2) arg = scriptValue(a[2]);
        if (!fakeHost().invoke(a[1], arg)) throw ScriptError("no host callback \"" + a[1] + "\"");
    }, 1, 2);
    drv.registerCommand("hostanswer", [](const Args &a, std::ostream &) {
        fakeHost().setAnswer(a[1], scriptValue(a[2]));
    }, 2, 2);
    drv.registerCommand("hostcalls", [](const Args &, std::ostream &out) {
        out << jsonLine(fakeHost().calls()) << "\n";
    }, 0, 0);
}

}  // namespace driver
