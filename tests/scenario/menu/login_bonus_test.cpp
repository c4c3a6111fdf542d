// The login bonus over the menu, day after day on one store: the days it
// pays, the days it marks, the rain and the way out, and the starts that
// show nothing.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "driver_output.h"

#include "GameProgram.h"
#include "driver/Runner.h"

using nlohmann::json;

namespace {

using drivertest::find;
using drivertest::lines;

constexpr const char *kBox = "MenuScene.LoginBounds.Layer.Panel.box";

class LoginBonus : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        opts = driver::parseOptions({"--headless", "--clock", "2026-03-07T10:00:00", "--strict"},
                                    errors);
        ASSERT_TRUE(errors.empty());
        session = std::make_unique<driver::Session>(opts, makeGameProgram(opts));
        ASSERT_TRUE(session->start());
        run("frames 2");
    }
    std::vector<json> run(const std::string &script) {
        int status = -1;
        auto out = lines(session->run(script + "\n", &status));
        EXPECT_EQ(status, 0) << script;
        return out;
    }
    json one(const std::string &script) {
        auto v = run(script);
        return v.empty() ? json() : v.back();
    }
    bool shown() {
        return one("dump MenuScene").dump().find("\"LoginBounds\"") != std::string::npos;
    }
    long long coins() { return one("state")["GameData"][1]; }
    // Presses receive and waits for the rain and the dialog to go.
    long long receive() {
        const long long before = coins();
        run(std::string("tap ") + kBox + ".receivebtn\nwait 4");
        return coins() - before;
    }
    // The game closed and started again, `seconds` later.
    void nextStart(double seconds) {
        run("clock advance " + std::to_string(static_cast<long long>(seconds)) +
            "\nrestart\nframes 2");
    }

    driver::Options opts;
    std::unique_ptr<driver::Session> session;
};

TEST_F(LoginBonus, SevenConsecutiveDaysPayTheCycleAndTheEighthDayOneAgain) {
    const long long pays[] = {100, 200, 250, 300, 350, 400, 500, 100};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        if (i > 0) nextStart(86400);
        ASSERT_TRUE(shown());
        const int today = i % 7 + 1;
        const json box = one(std::string("dump ") + kBox);
        for (int d = 1; d <= 7; ++d) {
            const json day = find(box, "day" + std::to_string(d));
            EXPECT_EQ(find(day, "daytext")["text"], "Day " + std::to_string(d));
            EXPECT_EQ(find(day, "cointext")["text"], std::to_string(pays[d - 1]));
            // Past days wear the mark, today its own box, day 7 a box of its own.
            EXPECT_EQ(day.dump().find("days_box3") != std::string::npos, d < today) << d;
            const std::string image = day["image"];
            if (d == today)
                EXPECT_EQ(image,
                          d == 7 ? "BoundsDialog/days_box5.png" : "BoundsDialog/days_box2.png");
            else
                EXPECT_EQ(image,
                          d == 7 ? "BoundsDialog/days_box4.png" : "BoundsDialog/days_box1.png");
        }
        EXPECT_EQ(one("state")["GameData"][5], i + 1);
        EXPECT_EQ(receive(), pays[i]);
        EXPECT_FALSE(shown());
        EXPECT_EQ(
            find(one("dump MenuScene.Scene.bg.systempanel"), "coinnum")["children"][0]["text"],
            std::to_string(coins()));
    }
}

TEST_F(LoginBonus, TheReceiveButtonRainsCoinsAndIsTheOnlyWayOut) {
    run("sounds");
    // The menu under it takes no touch.
    run("tap MenuScene.Scene.bg.playbtn\nwait 1");
    EXPECT_TRUE(shown());
    EXPECT_EQ(one("state")["curEnergy"], 5);
    run(std::string("tap ") + kBox + ".receivebtn\ntap " + kBox + ".receivebtn\nframes 2");
    EXPECT_NE(one("dump MenuScene").dump().find("\"tag\":999"), std::string::npos);
    EXPECT_EQ(coins(), 600);
    const json sounds = one("sounds");
    EXPECT_NE(sounds["effects"].dump().find("coin"), std::string::npos);
    run("wait 4");
    EXPECT_FALSE(shown());
    EXPECT_EQ(coins(), 600);
}

TEST_F(LoginBonus, GapsAndAClockSetBackGiveDayOneAndASecondStartNothing) {
    receive();
    nextStart(86400);
    EXPECT_EQ(receive(), 200);
    // A second start on the same day: nothing, and no login day.
    nextStart(3600);
    EXPECT_FALSE(shown());
    EXPECT_EQ(one("state")["GameData"][5], 2);
    // Two days missed.
    nextStart(3 * 86400);
    ASSERT_TRUE(shown());
    EXPECT_EQ(receive(), 100);
    nextStart(86400);
    EXPECT_EQ(receive(), 200);
    // The clock set back past the days received.
    nextStart(-10 * 86400);
    ASSERT_TRUE(shown());
    EXPECT_EQ(receive(), 100);
    EXPECT_EQ(one("state")["GameData"][5], 5);
}

TEST_F(LoginBonus, AGameEndedBeforeReceivingOffersTheSameDayAgain) {
    nextStart(600);
    ASSERT_TRUE(shown());
    EXPECT_EQ(one("state")["GameData"][5], 1);
    EXPECT_EQ(receive(), 100);
}

}  // namespace
