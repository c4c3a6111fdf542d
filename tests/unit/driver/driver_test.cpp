// The script driver: command table, errors with line numbers, streaming,
// touches reaching listeners, paths below the running scene.
#include <gtest/gtest.h>

#include <sstream>

#include "driver/Driver.h"
#include "driver/Options.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/touch.h"

using namespace engine;

namespace {

// Tests share the one director instance, so it is reset before and after each of them. The clock
// is declared before drv and is therefore destroyed after it, which matters because the driver is
// built with a pointer to that clock.
struct DriverFixture : ::testing::Test {
    VirtualClock clock{1'000'000.0};
    std::unique_ptr<driver::Driver> drv;
    int framesRun = 0;

    // Builds the tree scene, Root, box and gives the driver a frame step that counts its calls
    // before running the director's loop, so a test can tell frames that ran from time that merely
    // passed.
    void SetUp() override {
        Director::reset();
        auto scene = Scene::create();
        auto root = Node::create();
        root->setName("Root");
        auto box = Node::create();
        box->setName("box");
        box->setContentSize(Size(100, 100));
        box->setPosition(200, 300);
        root->addChild(box);
        scene->addChild(root);
        Director::getInstance().runWithScene(scene);
        driver::Runtime rt;
        rt.clock = &clock;
        rt.stepFrame = [this](float dt) {
            ++framesRun;
            Director::getInstance().mainLoop(dt);
        };
        drv = std::make_unique<driver::Driver>(rt);
    }
    void TearDown() override { Director::reset(); }

    // Feeds the script to the driver from memory and returns its status. Either text pointer may
    // be null when a test has no interest in that stream.
    int run(const std::string &script, std::string *out = nullptr, std::string *err = nullptr) {
        std::istringstream in(script);
        std::ostringstream o, e;
        int rc = drv->run(in, o, e, true);
        if (out) *out = o.str();
        if (err) *err = e.str();
        return rc;
    }
};

TEST_F(DriverFixture, FramesAdvanceTheVirtualClockBySixtiethsOfASecond) {
    // 0.5 s at 60 frames a second is 30 frames, which with the first 3 makes 33.
    EXPECT_EQ(run("frames 3\nwait 0.5\n"), 0);
    EXPECT_EQ(framesRun, 33);
    EXPECT_NEAR(clock.now(), 1'000'000.0 + 33.0 / 60.0, 1e-6);
    EXPECT_EQ(run("clock advance 1000\n"), 0);
    EXPECT_EQ(framesRun, 33);  // a jump runs no frame
    EXPECT_NEAR(clock.now(), 1'001'000.0 + 33.0 / 60.0, 1e-6);
}

TEST_F(DriverFixture, ErrorsStopTheScriptWithStatusTwoAndTheLineNumber) {
    struct Case {
        const char *script;
        const char *reason;
    } cases[] = {
        {"echo a\n# comment\nfly away\necho never\n", "line 3: unknown command \"fly\""},
        {"tap Root.nothere\n", "line 1: no node \"nothere\""},
        {"frames x\n", "line 1: not a number"},
        {"wait\n", "line 1: missing seconds"},
        {"clock back 5\n", "line 1: clock wants"},
    };
    for (const auto &c : cases) {
        std::string out, err;
        EXPECT_EQ(run(c.script, &out, &err), 2) << c.script;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_EQ(out.find("never"), std::string::npos);
    }
}

TEST_F(DriverFixture, TapReachesTheNodeAtItsWorldCentre) {
    auto box = driver::Driver::resolve("Root.box");
    Vec2 began, ended;
    auto l = TouchListener::create();
    // Returning true takes the touch, so that its end is expected at this listener as well.
    l->onTouchBegan = [&](const Touch &t) {
        began = t.getLocation();
        return true;
    };
    l->onTouchEnded = [&](const Touch &t) { ended = t.getLocation(); };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(l, box.get());
    EXPECT_EQ(run("tap Root.box\n"), 0);
    // The box lies at (200, 300) and measures 100 by 100, so its centre is (200 + 50, 300 + 50).
    EXPECT_EQ(began, Vec2(250, 350));
    EXPECT_EQ(ended, Vec2(250, 350));
}

TEST_F(DriverFixture, EchoAndDumpPrintOneLineEach) {
    std::string out;
    // The quotes make one argument of two words and are not printed themselves.
    EXPECT_EQ(run("echo hello \"big world\"\ndump Root.box\n", &out), 0);
    std::istringstream lines(out);
    std::string l1, l2;
    std::getline(lines, l1);
    std::getline(lines, l2);
    EXPECT_EQ(l1, "hello big world");
    EXPECT_NE(l2.find("\"name\":\"box\""), std::string::npos);
    EXPECT_NE(l2.find("\"x\":200.0"), std::string::npos);
}

TEST_F(DriverFixture, NamesThatAreNotUtf8AreDumpedWithReplacementCharacters) {
    // The byte 0xff cannot occur in UTF-8. The escape ends before the x, which is not a hex digit.
    driver::Driver::resolve("Root.box")->setName("b\xffx");
    std::string out;
    EXPECT_EQ(run("dump Root\n", &out), 0);
    // The three bytes are U+FFFD in UTF-8. The bad name sits on the box, so this also shows that
    // dumping Root covers its children.
    EXPECT_NE(out.find("b\xef\xbf\xbdx"), std::string::npos);
}

TEST_F(DriverFixture, EndingTheGameEndsTheScriptWithItsStatus) {
    drv->registerCommand(
        "quit", [](const driver::Args &, std::ostream &) { Director::getInstance().end(0); });
    std::string out;
    // The echo must not run although the status is 0: ending the game stops the script without
    // counting as an error.
    EXPECT_EQ(run("quit\necho after\n", &out), 0);
    EXPECT_EQ(out, "");
}

TEST(DriverOptions, MalformedValuesFallBackToDefaults) {
    std::vector<std::string> errors;
    auto o =
        driver::parseOptions({"--headless", "--frame", "12x", "--lang", "fr", "--host", "evil;rm",
                              "--seed", "-4", "--clock", "2026-02-30T00:00:00", "--bogus"},
                             errors);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frameW, 0);
    EXPECT_EQ(o.lang, "");
    EXPECT_EQ(o.host, "none");
    EXPECT_FALSE(o.seed);
    EXPECT_FALSE(o.clock);
    // One error each for frame, lang, host, seed, clock and the unknown option. The clock value
    // has the right form, but February has no 30th day.
    EXPECT_EQ(errors.size(), 6u);
    errors.clear();
    o = driver::parseOptions(
        {"--frame", "1080x2340", "--clock", "2026-12-31T23:59:59", "--seed", "7", "--host", "fake"},
        errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(o.frameW, 1080);
    EXPECT_EQ(o.frameH, 2340);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.host, "fake");
    // The last second of a year is a sharp probe: one second too many, or a shift to a later time
    // zone, would turn the year into 2027.
    auto d = Clock::localDateOf(static_cast<int64_t>(*o.clock));
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.second, 59);
}

}  // namespace
