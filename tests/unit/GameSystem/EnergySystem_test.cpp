// Energy: spending, the refill by wall clock, the saved record and the live
// display on a panel.
#include <gtest/gtest.h>

#include "GameSystem/EnergySystem.h"
#include "engine/widgets.h"
#include "state_fixture.h"

namespace {

using statetest::kStart;
using statetest::StateTest;

class EnergyTest : public StateTest {
protected:
    // A panel with the two text children the display fills.
    engine::NodePtr makePanel() {
        auto panel = engine::Node::create();
        num = engine::ui::Text::create("?");
        num->setName("num");
        time = engine::ui::Text::create("?");
        time->setName("time");
        panel->addChild(num);
        panel->addChild(time);
        scene->addChild(panel);
        return panel;
    }
    long long t() const { return static_cast<long long>(kStart) + offset; }

    std::shared_ptr<engine::ui::Text> num, time;
    long long offset = 0;
};

TEST_F(EnergyTest, RefillByElapsedWallClock) {
    struct Case {
        const char *name;
        long long energy, countdown, closedFor;
        long long wantEnergy, wantCountdown;
        bool wantRefilling;
    } cases[] = {
        // 1000 s: one unit for 720 s, the other 280 s take 100 s left below zero:
        // a second unit, and 540 s to go.
        {"3, 100 left, 1000 closed", 3, 100, 1000, 5, 540, true},
        {"4, 720 left, 720 closed", 4, 720, 720, 5, 720, true},
        {"4, 720 left, 719 closed", 4, 720, 719, 4, 1, true},
        {"0, 720 left, 1 hour closed", 0, 720, 3600, 5, 720, true},
        {"2, 10 left, 5 closed", 2, 10, 5, 2, 5, true},
        {"1, 300 left, 1440 closed", 1, 300, 1440, 3, 300, true},
        // A clock set back counts no time: the countdown goes on from what was left.
        {"4, 100 left, clock back 50", 4, 100, -50, 4, 100, true},
        {"4, 700 left, clock back an hour", 4, 700, -3600, 4, 700, true},
        {"2, 300 left, clock back ten years", 2, 300, -315360000, 2, 300, true},
        // A countdown outside one unit (set in memory by a damaged record) is held within it.
        {"3, 3900 left, 10 closed", 3, 3900, 10, 3, 710, true},
        {"3, -5000 left, 1 closed", 3, -5000, 1, 4, 719, true},
        {"5 is full", 5, 33, 1000, 5, 720, false},
        {"9 bought", 9, 33, 1000, 9, 720, false},
    };
    for (const auto &c : cases) {
        curEnergy = c.energy;
        CountdownTime = c.countdown;
        SystemTime = static_cast<long long>(clock->now());
        clock->advance(static_cast<double>(c.closedFor));
        EXPECT_EQ(EnergySystem::coutTime(), c.wantRefilling) << c.name;
        EXPECT_EQ(curEnergy, c.wantEnergy) << c.name;
        EXPECT_EQ(CountdownTime, c.wantCountdown) << c.name;
        EXPECT_EQ(SystemTime, static_cast<long long>(clock->now())) << c.name;
    }
}

TEST_F(EnergyTest, SpendingAndAdding) {
    curEnergy = 1;
    EXPECT_TRUE(EnergySystem::useEnergy());
    EXPECT_EQ(curEnergy, 0);
    EXPECT_FALSE(EnergySystem::useEnergy());
    EXPECT_EQ(curEnergy, 0);
    EXPECT_FALSE(has("EnergySystem"));  // spending writes nothing

    EnergySystem::addEnergy(7);
    EXPECT_EQ(curEnergy, 5);
    EnergySystem::addEnergyNotLimit(4);
    EXPECT_EQ(curEnergy, 9);
    // A capped unit (three stars on the open level) never takes bought energy away.
    EnergySystem::addEnergy(1);
    EXPECT_EQ(curEnergy, 9);

    EXPECT_EQ(EnergySystem::EnergyPrice(EnergySystem::EnergyNum[0]), 100);
    EXPECT_EQ(EnergySystem::EnergyPrice(EnergySystem::EnergyNum[1]), 290);
    EXPECT_EQ(EnergySystem::EnergyPrice(EnergySystem::EnergyNum[2]), 470);
}

TEST_F(EnergyTest, RecordRoundTripAndDamage) {
    curEnergy = 3;
    CountdownTime = 95;
    SystemTime = 1700000000;
    EnergySystem::saveData();
    EXPECT_EQ(text("EnergySystem"), "1700000000,95,3");
    EnergySystem::reset();
    EnergySystem::getData();
    EXPECT_EQ(curEnergy, 3);
    EXPECT_EQ(CountdownTime, 95);
    EXPECT_EQ(SystemTime, 1700000000);

    struct Case {
        const char *stored;
        long long time, countdown, energy;
    } cases[] = {
        {"", 0, 0, 5},        {"100", 100, 0, 5}, {"100,x,2", 100, 0, 2},
        {"1,2,3,4", 1, 2, 3}, {",,", 0, 0, 5},
        // Out of range: the countdown is held to 0..720 and energy to 0 or more.
        {"100,3900,2", 100, 720, 2}, {"100,-1,2", 100, 0, 2}, {"100,-99999999999,-7", 100, 0, 0},
        {"100,315619500,4", 100, 720, 4},
    };
    for (const auto &c : cases) {
        EnergySystem::reset();
        store().putString("EnergySystem", c.stored);
        EnergySystem::getData();
        EXPECT_EQ(SystemTime, c.time) << c.stored;
        EXPECT_EQ(CountdownTime, c.countdown) << c.stored;
        EXPECT_EQ(curEnergy, c.energy) << c.stored;
    }
}

TEST_F(EnergyTest, FreshDisplayShowsFullAndWritesTheRecord) {
    EnergySystem::getData();
    auto panel = makePanel();
    EnergySystem::initDataToSender(panel);
    EXPECT_EQ(num->getString(), "5");
    EXPECT_EQ(time->getString(), "full");
    EXPECT_EQ(text("EnergySystem"), std::to_string(t()) + ",720,5");
    EXPECT_TRUE(panel->isScheduled(EnergySystem::kTimerKey));
    EXPECT_EQ(EnergySystem::currentPanel(), panel);
}

TEST_F(EnergyTest, DisplayCountsDownEverySecondAndRefills) {
    auto panel = makePanel();
    EnergySystem::initDataToSender(panel);
    ASSERT_TRUE(EnergySystem::useEnergy());  // one level played from full
    store().putString("EnergySystem", "marker");

    clock->advance(1);
    frames(61);
    EXPECT_EQ(num->getString(), "4");
    EXPECT_EQ(time->getString(), "11:59");
    EXPECT_EQ(text("EnergySystem"), "marker");  // written only while full

    clock->advance(719);  // the rest of the 720 s, as if the game had been closed
    frames(61);
    EXPECT_EQ(num->getString(), "5");
    frames(61);
    EXPECT_EQ(time->getString(), "full");
    EXPECT_NE(text("EnergySystem"), "marker");

    // Re-attaching replaces the panel's timer; the display ends with the panel.
    EnergySystem::initDataToSender(panel);
    panel->removeFromParent();
    EXPECT_FALSE(panel->isScheduled(EnergySystem::kTimerKey));
}

TEST_F(EnergyTest, ThreeEnergyWithHundredSecondsLeftAfterThousandClosed) {
    curEnergy = 3;
    CountdownTime = 100;
    SystemTime = t();
    EnergySystem::saveData();
    EnergySystem::reset();
    clock->advance(1000);  // the game was closed

    EnergySystem::getData();
    auto panel = makePanel();
    EnergySystem::initDataToSender(panel);
    EXPECT_EQ(num->getString(), "5");
    EXPECT_EQ(time->getString(), "09:00");
    EXPECT_EQ(CountdownTime, 540);
    clock->advance(1);
    frames(61);
    EXPECT_EQ(time->getString(), "full");
    EXPECT_EQ(num->getString(), "5");
}

// Saved at 10:00 and opened at 09:00, or saved ten years ahead: the display
// never shows more than one unit to wait, and the refill goes on from now.
TEST_F(EnergyTest, RecordFromTheFutureNeitherStallsNorLengthensTheRefill) {
    for (long long ahead : {3600LL, 315360000LL, 4000000000000000000LL}) {
        SCOPED_TRACE(ahead);
        EnergySystem::reset();
        store().putString("EnergySystem", std::to_string(t() + ahead) + ",300,2");
        EnergySystem::getData();
        auto panel = makePanel();
        EnergySystem::initDataToSender(panel);
        EXPECT_EQ(time->getString(), "05:00");
        clock->advance(301);
        frames(61);
        EXPECT_EQ(num->getString(), "3");
        EXPECT_EQ(time->getString(), "11:59");
        panel->removeFromParent();
        offset += 301;
    }
}

TEST_F(EnergyTest, BoughtEnergyAboveTheCapShowsFull) {
    curEnergy = 4;
    EnergySystem::addEnergyNotLimit(5);
    auto panel = makePanel();
    EnergySystem::initDataToSender(panel);
    EXPECT_EQ(num->getString(), "9");
    EXPECT_EQ(time->getString(), "full");
    for (int i = 0; i < 4; ++i) EnergySystem::useEnergy();
    clock->advance(1);
    frames(61);
    EXPECT_EQ(time->getString(), "full");  // 5 is still the cap
    EnergySystem::useEnergy();
    clock->advance(1);
    frames(61);
    EXPECT_EQ(num->getString(), "4");
    EXPECT_EQ(time->getString(), "11:59");
}

}  // namespace
