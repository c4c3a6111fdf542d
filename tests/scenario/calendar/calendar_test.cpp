// The daily calendar played through the driver in process: the month views
// and their dates, crowns from the saved progress, opening past dates with
// keys, paging, the day panel, and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver_output.h"
#include "login_bonus.h"

#include "GameProgram.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "driver/Runner.h"
#include "engine/settings_store.h"
#include "engine/widgets.h"
#include "entity/Monday.h"
#include "packages/mvc/AppBase.h"
#include "views/DailyScene.h"

using nlohmann::json;

namespace {

using drivertest::find;

// Views other parts of the game build (the daily play screen, the key
// shop): until they are part of the build a bare view stands in, so that
// reaching them can be seen.
class StandIn : public ViewBase {
public:
    using ViewBase::ViewBase;
};

const std::string kNode = "DailyScene.Scene.bg.Node";
const std::string kCalendar = kNode + ".calendar";
const std::string kPlay = kNode + ".playbtn";

std::string dayPath(int month, int day) {
    return kCalendar + ".month" + std::to_string(month) + ".day" + std::to_string(day);
}

bool sameColor(engine::Color4B c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

class Calendar : public ::testing::Test {
protected:
    // A fresh game at the given local time, with saved texts, on the calendar.
    void startAt(const std::string &clock,
                 const std::vector<std::pair<std::string, std::string>> &texts = {}) {
        session_.reset();
        std::vector<std::string> errors;
        opts_ = driver::parseOptions({"--headless", "--clock", clock, "--strict"}, errors);
        ASSERT_TRUE(errors.empty());
        storeDir_ = loginbonus::receivedToday(opts_);
        session_ = std::make_unique<driver::Session>(opts_, makeGameProgram(opts_));
        ASSERT_TRUE(session_->start());
        for (const char *name : {"GameDaily", "BuyDailyKey"})
            if (!AppBase::registry("app.views").find(name) &&
                !AppBase::registry("app.dialog").find(name))
                AppBase::registry("app.dialog").add<StandIn>(name);
        for (const auto &[k, v] : texts) engine::SettingsStore::instance().putString(k, v);
        run("restart\nframes 2\ncalendar\nwait 0.5\n");
        ASSERT_EQ(state()["scene"], "DailyScene");
    }

    std::string run(const std::string &script) { return drivertest::runScript(*session_, script); }
    json one(const std::string &script) { return drivertest::oneAnswer(*session_, script); }
    json state() { return one("state\n"); }
    json dump(const std::string &path) { return one("dump " + path + "\n"); }

    static std::shared_ptr<DailyScene> screen() { return DailyScene::self_.lock(); }
    static std::shared_ptr<Monday> view(int index) { return screen()->monthView(index); }
    static int shownDays(const Monday &m) {
        int n = 0;
        while (m.dayLabel(n + 1)) ++n;
        return n;
    }

    driver::Options opts_;
    std::unique_ptr<storefiles::TempDir> storeDir_;
    std::unique_ptr<driver::Session> session_;
};

// Each month view has its month's length and puts the 1st under its weekday;
// paging back reaches two months before this one across a year's end.
TEST_F(Calendar, MonthsHaveTheirLengthsAndFirstWeekdays) {
    struct Case {
        const char *clock;
        // For views 1 to 3: month, days, column of the 1st (0 = Sunday).
        int month[3], days[3], first[3];
    };
    const Case cases[] = {
        // 1 March of a leap year: February has 29 days, then January.
        {"2028-03-01T10:00:00", {3, 2, 1}, {31, 29, 31}, {3, 2, 6}},
        {"2027-03-01T10:00:00", {3, 2, 1}, {31, 28, 31}, {1, 1, 5}},
        // The 1st on a Saturday, reached from a day whose weekday is less
        // than the days gone by since (a negative first weekday).
        {"2026-08-20T10:00:00", {8, 7, 6}, {31, 31, 30}, {6, 3, 1}},
        {"2027-01-31T23:30:00", {1, 12, 11}, {31, 31, 30}, {5, 2, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clock);
        startAt(c.clock);
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE("view " + std::to_string(i));
            if (i > 1) run("tap " + kCalendar + ".preMon\nframes 1\n");
            auto m = view(i);
            ASSERT_TRUE(m);
            EXPECT_EQ(m->Monday_mon, c.month[i - 1]);
            EXPECT_EQ(m->curMonDays, c.days[i - 1]);
            EXPECT_EQ(shownDays(*m), c.days[i - 1]);
            EXPECT_TRUE(m->isVisible());
            // Day 1 in its column of the first row, day 8 right under it,
            // and the day after a Saturday starts the next row.
            const auto d1 = m->dayLabel(1)->getPosition();
            EXPECT_FLOAT_EQ(d1.x, -273 + 91 * c.first[i - 1]);
            EXPECT_FLOAT_EQ(d1.y, 63);
            EXPECT_FLOAT_EQ(m->dayLabel(8)->getPosition().x, d1.x);
            EXPECT_FLOAT_EQ(m->dayLabel(8)->getPosition().y, 63 - 70);
            const int firstSunday = 8 - c.first[i - 1];
            if (firstSunday <= 7) {
                EXPECT_FLOAT_EQ(m->dayLabel(firstSunday)->getPosition().x, -273);
                EXPECT_FLOAT_EQ(m->dayLabel(firstSunday)->getPosition().y, 63 - 70);
            }
        }
        const json cal = dump(kCalendar);
        EXPECT_FALSE(find(cal, "month1")["visible"]);
        EXPECT_FALSE(find(cal, "preMon")["touch"]);
        EXPECT_FALSE(find(cal, "preMon")["bright"]);
        EXPECT_TRUE(find(cal, "nextMon")["touch"]);
    }
}

// Today is highlighted and free; past dates show crowns from the saved
// progress and the locked look until a grade is won or they are opened;
// later dates cannot be touched.
TEST_F(Calendar, DatesShowTodayCrownsAndLocks) {
    startAt("2026-03-07T10:00:00",
            {{"DailyLevelData20263", "0,1,2,3,5"}, {"DailyLevelData20262", "0,0,3"}});
    engine::SettingsStore::instance().putBool("OpenDay202636", true);
    run("calendar\nwait 0.5\n");
    auto m = view(1);
    ASSERT_TRUE(m);
    struct Day {
        int day;
        const char *crown;  // null: none
        int r, g, b;
        bool touch;
    };
    const Day days[] = {
        {1, nullptr, 153, 99, 42, true},  // past, locked
        {2, "LevelScene/crown_1.png", 83, 39, 10, true},
        {3, "LevelScene/crown_2.png", 83, 39, 10, true},
        {4, "LevelScene/crown_3.png", 83, 39, 10, true},
        {5, "LevelScene/crown_3.png", 83, 39, 10, true},  // a stored 5 counts as 3
        {6, nullptr, 83, 39, 10, true},                   // opened with keys
        {7, nullptr, 239, 252, 254, true},                // today
        {8, nullptr, 128, 112, 93, false},                // later
    };
    for (const auto &d : days) {
        SCOPED_TRACE("day " + std::to_string(d.day));
        auto label = m->dayLabel(d.day);
        ASSERT_TRUE(label);
        EXPECT_TRUE(sameColor(label->getTextColor(), d.r, d.g, d.b));
        EXPECT_EQ(label->isTouchEnabled(), d.touch);
        EXPECT_EQ(label->getTag(), d.day);
        const json j = dump(dayPath(1, d.day));
        const json crown = find(j, "crown");
        if (d.crown)
            EXPECT_EQ(crown["image"], d.crown);
        else
            EXPECT_TRUE(crown.is_null());
        EXPECT_EQ(find(j, "today").is_null(), d.day != 7);
    }
    // The header, Sunday first, and today selected without a bounce.
    const json cal = dump(kCalendar);
    EXPECT_EQ(find(cal, "week1")["text"], "SUN");
    EXPECT_EQ(find(cal, "week7")["text"], "SAT");
    EXPECT_EQ(find(cal, "montext")["text"], "March");
    EXPECT_FALSE(find(cal, "nextMon")["touch"]);
    EXPECT_FALSE(find(cal, "nextMon")["bright"]);
    const json panel = dump(kNode + ".daily");
    EXPECT_EQ(find(panel, "date")["text"], "March 7");
    EXPECT_EQ(panel["y"], dump(kNode)["y"].get<double>() + 168);
    // Today without a crown offers the start, never the key.
    const json play = dump(kPlay);
    EXPECT_TRUE(find(play, "start")["visible"]);
    EXPECT_FALSE(find(play, "keyicon")["visible"]);
    EXPECT_FALSE(find(play, "Text")["visible"]);
    EXPECT_EQ(find(dump(kNode + ".keynum"), "num")["text"], "10");

    // February's 3rd: three crowns in the panel, and a play button that is
    // dimmed and does nothing.
    run("tap " + kCalendar + ".preMon\nframes 1\ntap " + dayPath(2, 3) + "\nwait 0.3\n");
    const json done = dump(kNode);
    for (const char *s : {"star1", "star2", "star3"})
        EXPECT_EQ(find(find(done, "daily"), s)["image"], "LevelScene/crown_small.png");
    EXPECT_EQ(find(find(done, "daily"), "date")["text"], "February 3");
    EXPECT_FALSE(find(done, "playbtn")["bright"]);
    EXPECT_FALSE(find(done, "playbtn")["touch"]);
    EXPECT_EQ(state()["Daily_level"], 4);
    screen()->playDay();
    run("wait 0.5\n");
    EXPECT_EQ(state()["scene"], "DailyScene");
}

// A fresh player holds 10 keys: three past dates open, each for 3 keys saved
// with the opened date; the fourth opens the key shop and spends nothing.
TEST_F(Calendar, AFreshPlayerOpensThreePastDatesThenTheKeyShop) {
    startAt("2026-03-07T10:00:00");
    auto &store = engine::SettingsStore::instance();
    const int dates[] = {1, 2, 3};
    long long keys = 10;
    for (int day : dates) {
        SCOPED_TRACE("day " + std::to_string(day));
        run("tap " + dayPath(1, day) + "\nwait 0.3\n");
        const json play = dump(kPlay);
        EXPECT_TRUE(find(play, "keyicon")["visible"]);
        EXPECT_TRUE(find(play, "Text")["visible"]);
        EXPECT_FALSE(find(play, "start")["visible"]);
        EXPECT_EQ(state()["Daily_level"], 1);
        run("sounds\ntap " + kPlay + "\nframes 2\n");
        keys -= 3;
        EXPECT_EQ(GameData::get(ID_Key), keys);
        EXPECT_EQ(find(dump(kNode + ".keynum"), "num")["text"], std::to_string(keys));
        EXPECT_EQ(one("sounds\n")["effects"].back(), "sound/butterfly.mp3");
        // The key shrinks on the button, then the date's first grade is played.
        const json flight = find(dump(kPlay), "keyFlight");
        EXPECT_GT(flight["sx"].get<double>(), 3.5);
        EXPECT_FALSE(find(dump(kPlay), "keyicon")["visible"]);
        // Another date touched meanwhile does not take the paid-for play.
        run("tap " + dayPath(1, 5) + "\nframes 1\n");
        EXPECT_EQ(state()["Daily_day"], day);
        const json s = one("wait 1\nstate\n");
        EXPECT_EQ(s["scene"], "GameDaily");
        EXPECT_EQ(s["Game_mode"], 2);
        EXPECT_EQ(s["Daily_data"], "20263");
        EXPECT_EQ(s["Daily_day"], day);
        EXPECT_EQ(s["Daily_level"], 1);
        const json saved = one("store\n");
        EXPECT_EQ(saved["OpenDay20263" + std::to_string(day)]["value"], true);
        EXPECT_EQ(saved["GameData"]["value"], "1,500,0,0,0,0,0," + std::to_string(keys) + ",0,0");
        // Back on the calendar the date is open: it plays without keys.
        run("calendar\nwait 0.5\ntap " + dayPath(1, day) + "\nwait 0.3\n");
        EXPECT_TRUE(find(dump(kPlay), "start")["visible"]);
        EXPECT_TRUE(sameColor(view(1)->dayLabel(day)->getTextColor(), 83, 39, 10));
    }
    ASSERT_EQ(keys, 1);
    run("tap " + dayPath(1, 4) + "\nwait 0.3\ntap " + kPlay + "\nwait 1\n");
    EXPECT_EQ(state()["scene"], "DailyScene");
    EXPECT_EQ(GameData::get(ID_Key), 1);
    EXPECT_FALSE(store.getBool("OpenDay202634", false));
    const json node = dump(kNode);
    EXPECT_FALSE(find(node, "keynum")["visible"]);
    EXPECT_TRUE(find(node, "playbtn")["touch"]);
    EXPECT_FALSE(find(dump("DailyScene"), "BuyDailyKey").is_null());
    // The back key closes the shop first (it pops out), and the key panel
    // shows again; the key panel opens it too.
    run("back\nwait 0.5\n");
    EXPECT_TRUE(find(dump("DailyScene"), "BuyDailyKey").is_null());
    EXPECT_EQ(state()["scene"], "DailyScene");
    EXPECT_TRUE(dump(kNode + ".keynum")["visible"]);
    run("tap " + kNode + ".keynum\nframes 1\n");
    EXPECT_FALSE(find(dump("DailyScene"), "BuyDailyKey").is_null());
    EXPECT_FALSE(dump(kNode + ".keynum")["visible"]);
}

// A date with a crown plays its next grade for free; paging keeps the
// selected date, stops at its limits with a toast, and moves the mark.
TEST_F(Calendar, PagingKeepsTheSelectionAndPlaysTheNextGrade) {
    startAt("2026-03-07T10:00:00", {{"DailyLevelData20262", "0,0,0,0,1"}});
    run("tap " + kCalendar + ".preMon\nframes 1\ntap " + dayPath(2, 5) + "\nframes 6\n");
    // The day panel bounces up and comes back.
    EXPECT_GT(DailyScene::dayPanel.lock()->getPositionY(), 185);
    run("wait 0.3\n");
    EXPECT_FLOAT_EQ(DailyScene::dayPanel.lock()->getPositionY(), 168);
    EXPECT_TRUE(view(2)->isSelectMarkShown());
    EXPECT_FALSE(find(dump(kPlay), "keyicon")["visible"]);

    run("tap " + kCalendar + ".preMon\nframes 1\n");
    EXPECT_EQ(screen()->shownIndex(), 3);
    EXPECT_EQ(dump(kCalendar + ".montext")["text"], "January");
    // At a limit nothing moves and the toast says so.
    screen()->pageBack();
    EXPECT_EQ(screen()->shownIndex(), 3);
    EXPECT_FALSE(find(dump(kCalendar), "ToastLayer").is_null());
    run("tap " + kCalendar + ".nextMon\nframes 1\ntap " + kCalendar + ".nextMon\nframes 1\n");
    EXPECT_EQ(screen()->shownIndex(), 1);
    screen()->pageForward();
    EXPECT_EQ(screen()->shownIndex(), 1);
    EXPECT_FALSE(find(dump(kCalendar), "ToastLayer").is_null());

    // Still February 5, with its one crown: grade 2, no keys spent.
    json s = state();
    EXPECT_EQ(s["Daily_mon"], "February 5");
    EXPECT_EQ(s["Daily_level"], 2);
    // Touching a date of this month moves the mark here.
    run("tap " + dayPath(1, 7) + "\nwait 0.3\n");
    EXPECT_TRUE(view(1)->isSelectMarkShown());
    EXPECT_FALSE(view(2)->isSelectMarkShown());
    run("tap " + kCalendar + ".preMon\nframes 1\ntap " + dayPath(2, 5) + "\nwait 0.3\ntap " +
        kPlay + "\nwait 1\n");
    s = state();
    EXPECT_EQ(s["scene"], "GameDaily");
    EXPECT_EQ(s["Daily_data"], "20262");
    EXPECT_EQ(s["Daily_level"], 2);
    EXPECT_EQ(GameData::get(ID_Key), 10);
}

// The toast names the limit in its own words.
TEST_F(Calendar, TheLimitToastSaysItCannotGoFurther) {
    startAt("2026-03-07T10:00:00");
    screen()->pageForward();
    const json toast = find(dump(kCalendar), "ToastLayer");
    ASSERT_FALSE(toast.is_null());
    ASSERT_EQ(toast["children"].size(), 1u);
    EXPECT_EQ(toast["children"][0]["text"], "不能再往前");
    run("wait 3.1\n");
    EXPECT_TRUE(find(dump(kCalendar), "ToastLayer").is_null());
}

// Help opens on page 7; the back key closes it alone, then returns to the
// menu, as the back button does.
TEST_F(Calendar, HelpAndTheWaysBack) {
    startAt("2026-03-07T10:00:00");
    run("tap " + kNode + ".helpbtn\nwait 1\n");
    const json help = dump("DailyScene.HelpDialog");
    EXPECT_EQ(find(help, "point_7")["image"], "Dialog/page_point_green.png");
    EXPECT_FALSE(find(help, "nextbtn")["bright"]);
    run("back\nwait 1\n");
    EXPECT_EQ(state()["scene"], "DailyScene");
    EXPECT_TRUE(find(dump("DailyScene"), "HelpDialog").is_null());
    run("back\nwait 1\n");
    EXPECT_EQ(state()["scene"], "MenuScene");

    run("calendar\nwait 0.5\ntap DailyScene.Scene.bg.title.back\nwait 1\n");
    EXPECT_EQ(state()["scene"], "MenuScene");
}

// The menu's daily button opens the calendar once today's three grades are
// won; the calendar then shows today done.
TEST_F(Calendar, TheMenuOpensItWhenTodayIsDone) {
    startAt("2026-03-07T10:00:00");
    auto &store = engine::SettingsStore::instance();
    store.putInteger("Open_level", 16);
    LevelData::saveDailyLevelData("20263", 7, 3);
    run("restart\nframes 2\ntap MenuScene.Scene.bg.dailybtn\nwait 1\n");
    EXPECT_EQ(state()["scene"], "DailyScene");
    const json node = dump(kNode);
    EXPECT_EQ(find(find(node, "daily"), "star3")["image"], "LevelScene/crown_small.png");
    EXPECT_FALSE(find(node, "playbtn")["bright"]);
    EXPECT_EQ(find(dump(dayPath(1, 7)), "crown")["image"], "LevelScene/crown_3.png");
}

}  // namespace
