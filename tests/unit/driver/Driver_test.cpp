// The script driver: command table, errors with line numbers, streaming,
// touches reaching listeners, paths below the running scene.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "driver/Driver.h"
#include "driver/Options.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/touch.h"
#include "fault_vfs.h"

using namespace engine;
using engine::SettingsStore;

namespace {

// Runs driver scripts against a small scene: Root holds box, 100 by 100 at (200, 300). The driver
// gets a pointer to clock, which is declared before drv and so outlives it.
struct DriverFixture : ::testing::Test {
    VirtualClock clock{1'000'000.0};
    std::unique_ptr<driver::Driver> drv;
    int framesRun = 0;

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
        // Stands in for the game's frame step: it counts the call and runs the director's loop.
        // The counter lets a test tell on which frame something happened, or that no frame ran.
        rt.stepFrame = [this](float dt) {
            ++framesRun;
            Director::getInstance().mainLoop(dt);
        };
        drv = std::make_unique<driver::Driver>(rt);
    }
    void TearDown() override { Director::reset(); }

    // Feeds the script from memory and returns the driver's status. Output and errors are copied
    // out when asked for, replacing what the strings held before. The same driver serves each call
    // within a test, so registered commands and the clock's time carry over.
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
    EXPECT_EQ(run("frames 3\nwait 0.5\n"), 0);
    // 3 frames, then half a second at 60 frames a second, which is 30 more. The clock has moved
    // 33/60 = 0.55 seconds, compared with a tolerance because a sixtieth has no exact binary
    // value.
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
        {"wait\n", "line 1: wait takes 1 argument, got 0"},
        {"clock back 5\n", "line 1: clock wants"},
        // Numbers outside what a command can carry out.
        {"frames 1e10\n", "line 1: frame count must lie in 0 to 216000"},
        {"frames 2.5\n", "line 1: frame count must be a whole number"},
        {"frames -1\n", "line 1: frame count must lie in"},
        {"wait 1e9\n", "line 1: seconds must lie in 0 to 3600"},
        {"wait 35791394\n", "line 1: seconds must lie in"},
        {"wait nan\n", "line 1: not a number for seconds"},
        {"echo ok\nclock advance 1e19\n", "line 2: seconds must lie in"},
        {"clock advance -inf\n", "line 1: not a number for seconds"},
        {"down 1e300 5\n", "line 1: x must lie in"},
        // Extra or missing arguments.
        {"wait 1 2 3\n", "line 1: wait takes 1 argument, got 3"},
        {"restart 5\n", "line 1: restart takes 0 arguments, got 1"},
        {"tap Root.box extra\n", "line 1: tap takes 1 argument, got 2"},
        {"tap\n", "line 1: tap takes 1 argument, got 0"},
        {"move 1\n", "line 1: move takes 2 arguments, got 1"},
        {"dump Root Root\n", "line 1: dump takes 0 to 1 arguments, got 2"},
    };
    for (const auto &c : cases) {
        std::string out, err;
        EXPECT_EQ(run(c.script, &out, &err), 2) << c.script;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        // In the first case "echo never" follows the bad line, so its word in the output would
        // mean the script ran on.
        EXPECT_EQ(out.find("never"), std::string::npos);
    }
}

TEST_F(DriverFixture, TapReachesTheNodeAtItsWorldCentre) {
    auto box = driver::Driver::resolve("Root.box");
    // Paths read as everywhere else in the game: a backslash also separates.
    EXPECT_EQ(driver::Driver::resolve("Root\\box"), box);
    Vec2 began, ended;
    auto l = TouchListener::create();
    l->onTouchBegan = [&](const Touch &t) {
        began = t.getLocation();
        return true;
    };
    l->onTouchEnded = [&](const Touch &t) { ended = t.getLocation(); };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(l, box.get());
    EXPECT_EQ(run("tap Root.box\n"), 0);
    // The box's position is its lower left corner here, so the centre is 200 + 100/2 = 250 across
    // and 300 + 100/2 = 350 up. Press and release land on the same point.
    EXPECT_EQ(began, Vec2(250, 350));
    EXPECT_EQ(ended, Vec2(250, 350));
}

TEST_F(DriverFixture, TypeSendsACharacterAFrameAndKeyNamesAKey) {
    std::vector<std::string> heard;
    auto l = KeyListener::create();
    l->onText = [&](const std::string &t) {
        // Notes the frame along with the text, so the list shows both the order of events and one
        // character per frame.
        heard.push_back(t + "@" + std::to_string(framesRun));
        return true;
    };
    l->onKeyReleased = [&](KeyCode k) {
        heard.push_back("key" + std::to_string(static_cast<int>(k)));
        return true;
    };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
        l, driver::Driver::resolve("Root.box").get());
    EXPECT_EQ(run("type \"a b\"\nkey Return\nkey BackSpace\nkey space\nkey Escape\n"), 0);
    const auto k = [](KeyCode c) { return "key" + std::to_string(static_cast<int>(c)); };
    // The typed space arrives twice in frame 2, first as text and then as a released key, while
    // the letters arrive as text alone. The script's names Return and Escape reach the listener as
    // Enter and Back.
    EXPECT_EQ(heard, (std::vector<std::string>{"a@1", " @2", k(KeyCode::Space), "b@3",
                                               k(KeyCode::Enter), k(KeyCode::Backspace),
                                               k(KeyCode::Space), k(KeyCode::Back)}));
    std::string err;
    // A key name the driver does not know is an error like any other, and so is "type" without its
    // argument: both end the script with status 2.
    EXPECT_EQ(run("key Tab\n", nullptr, &err), 2);
    EXPECT_NE(err.find("unknown key Tab"), std::string::npos) << err;
    EXPECT_EQ(run("type\n", nullptr, &err), 2);
}

TEST_F(DriverFixture, EchoAndDumpPrintOneLineEach) {
    std::string out;
    EXPECT_EQ(run("echo hello \"big world\"\ndump Root.box\n", &out), 0);
    // The stream works on its own copy of the output, and both lines are read before the next run
    // replaces out. l2 is checked further down, after that.
    std::istringstream lines(out);
    std::string l1, l2;
    std::getline(lines, l1);
    std::getline(lines, l2);
    EXPECT_EQ(l1, "hello big world");
    // "#" starts a comment only outside quotes.
    EXPECT_EQ(run("echo \"a#b\" c # d\n", &out), 0);
    EXPECT_EQ(out, "a#b c\n");
    EXPECT_NE(l2.find("\"name\":\"box\""), std::string::npos);
    EXPECT_NE(l2.find("\"x\":200.0"), std::string::npos);
}

TEST_F(DriverFixture, NamesThatAreNotUtf8AreDumpedWithReplacementCharacters) {
    // The byte FF cannot occur in valid UTF-8. The dump has to hold EF BF BD in its place, the
    // encoding of the replacement character U+FFFD, with the letters around it kept.
    driver::Driver::resolve("Root.box")->setName("b\xffx");
    std::string out;
    EXPECT_EQ(run("dump Root\n", &out), 0);
    EXPECT_NE(out.find("b\xef\xbf\xbdx"), std::string::npos);
}

// Ending the game inside a command stops the script after that command. The status is the one
// given to end(), here 0, and the echo on the next line prints nothing.
TEST_F(DriverFixture, EndingTheGameEndsTheScriptWithItsStatus) {
    drv->registerCommand(
        "quit", [](const driver::Args &, std::ostream &) { Director::getInstance().end(0); });
    std::string out;
    EXPECT_EQ(run("quit\necho after\n", &out), 0);
    EXPECT_EQ(out, "");
}

// On a full disk `store` marks what is only in memory, and with strict
// errors the failed write ends the run with status 3.
TEST_F(DriverFixture, AFailedStoreWriteIsShownAndStrictEndsTheRun) {
    // mkdtemp writes the folder's final name over the X characters, so it needs a writable string
    // rather than a literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "wwdrv-XXXXXX").string();
    const std::string dir = mkdtemp(tmpl.data());
    // In place before the store opens its database in this folder, so the store's writes there can
    // be made to fail.
    faultvfs::Scope faults(dir);
    SettingsStore::setInstance(std::make_unique<SettingsStore>(dir + "/settings.db"));
    drv->registerCommand("buy", [](const driver::Args &a, std::ostream &) {
        SettingsStore::instance().putInteger(a[1], 1);
    });
    std::string out, err;
    EXPECT_EQ(run("buy saved\n", &out), 0);
    // From here on writes fail. The value "lost" stays readable in memory and is listed with
    // "saved":false, while the one stored earlier carries no such mark.
    faultvfs::state().full = true;
    EXPECT_EQ(run("buy lost\nstore\n", &out), 0);
    EXPECT_NE(out.find("\"lost\":{\"kind\":\"int\",\"saved\":false,\"value\":1}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"saved\":{\"kind\":\"int\",\"value\":1}"), std::string::npos) << out;
    Director::getInstance().setStrictErrors(true);
    EXPECT_EQ(run("echo a\nbuy again\necho never\n", &out, &err), 3);
    EXPECT_EQ(out, "a\n");
    EXPECT_NE(err.find("script line 2: a value could not be written"), std::string::npos) << err;
    Director::getInstance().setStrictErrors(false);
    // Lets go of the store before the folder with its database is deleted.
    SettingsStore::setInstance(nullptr);
    std::filesystem::remove_all(dir);
}

TEST(DriverOptions, MalformedValuesAreErrorsThatStopTheRun) {
    // Each case holds one mistake and must give exactly one error. Some values have the right form
    // but cannot exist or fit: 30 February, hour 24, and the seed 4294967296, which is 2^32 and
    // one more than 32 unsigned bits can hold.
    struct Case {
        std::vector<std::string> args;
        const char *error;
    } cases[] = {
        {{"--clock", "1970-01-01T00:00:00"}, "--clock wants YYYY-MM-DDTHH:MM:SS"},
        {{"--clock", "2026-3-1T1:2:3"}, "--clock wants"},
        {{"--clock", "2026-02-30T00:00:00"}, "--clock wants"},
        {{"--clock", "2026-12-31T24:00:00"}, "--clock wants"},
        {{"--frame", "0x0"}, "--frame wants WxH"},
        {{"--frame", "100000x100000"}, "--frame wants WxH"},
        {{"--frame", "12x"}, "--frame wants WxH"},
        {{"--lang", "xx"}, "--lang wants en or zh"},
        {{"--seed", "-1"}, "--seed wants a number"},
        {{"--seed", "4294967296"}, "--seed wants a number"},
        {{"--host", "evil;rm"}, "--host wants none or fake"},
        {{"--headless", "--bogus"}, "unknown option \"--bogus\""},
        {{"--script"}, "option --script needs a value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.front());
        std::vector<std::string> errors;
        auto o = driver::parseOptions(c.args, errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // One line naming the option, then the usage, and status 2.
        std::FILE *out = std::tmpfile(), *err = std::tmpfile();
        // Temporary files take the place of the standard streams so that the text can be read
        // back. Nothing may go to the normal output, which is why its position must still be 0.
        EXPECT_EQ(driver::optionsExitStatus(o, errors, out, err), 2);
        EXPECT_EQ(std::ftell(out), 0);
        // A stream that was written to has to be repositioned before it is read, and the reading
        // must start at the first line.
        std::rewind(err);
        char line[512] = {};
        ASSERT_TRUE(std::fgets(line, sizeof line, err));
        EXPECT_EQ(std::string(line), "wordwheel: " + errors[0] + "\n");
        ASSERT_TRUE(std::fgets(line, sizeof line, err));
        // rfind with position 0 can match at the start alone, so this asks whether the line begins
        // with the usage text.
        EXPECT_EQ(std::string(line).rfind("usage: wordwheel", 0), 0u);
        std::fclose(out);
        std::fclose(err);
    }
}

TEST(DriverOptions, GoodValuesAndHelp) {
    std::vector<std::string> errors;
    auto o = driver::parseOptions(
        {"--frame", "1080x2340", "--clock", "2026-12-31T23:59:59", "--seed", "7", "--host", "fake"},
        errors);
    EXPECT_TRUE(errors.empty());
    // No status means there is nothing to exit for and the run goes on. An engaged 0, as for
    // --help and --version below, means stop with success.
    EXPECT_EQ(driver::optionsExitStatus(o, errors, stdout, stderr), std::nullopt);
    EXPECT_EQ(o.frameW, 1080);
    EXPECT_EQ(o.frameH, 2340);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.host, "fake");
    // The clock option is read as local time: turning it back with localDateOf gives the same year
    // and second, whatever zone the machine is in.
    auto d = Clock::localDateOf(static_cast<int64_t>(*o.clock));
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.second, 59);

    o = driver::parseOptions({"--help"}, errors);
    std::FILE *out = std::tmpfile();
    EXPECT_EQ(driver::optionsExitStatus(o, errors, out, stderr), 0);
    // The help goes to the normal output, unlike the usage after a mistake, which goes to the
    // error stream.
    EXPECT_GT(std::ftell(out), 0);
    std::fclose(out);

    // --version: one line, the name and the version the build was given.
    o = driver::parseOptions({"--version"}, errors);
    out = std::tmpfile();
    EXPECT_EQ(driver::optionsExitStatus(o, errors, out, stderr), 0);
    std::rewind(out);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    EXPECT_EQ(std::string(line), std::string("wordwheel ") + WW_VERSION + "\n");
    std::fclose(out);
}

}  // namespace
