// The host bridge: defaults without a host, the calls the game makes on the
// phone, and what the host's callbacks do.
#include <gtest/gtest.h>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "state_fixture.h"
#include "util/AppUtil.h"
#include "util/RankUtil.h"
#include "util/Util.h"

namespace {

using nlohmann::json;
using statetest::StateTest;

class HostTest : public StateTest {
protected:
    void TearDown() override {
        // The hooks are reached through a static call and hold lambdas that capture a test's
        // locals by reference, so they must be emptied before the next test can trigger them.
        AppUtil::hooks() = {};
        StateTest::TearDown();
    }
    // The running scene's root view (tag 10) with a name.
    engine::NodePtr showRoot(const std::string &name) {
        auto root = engine::Node::create();
        root->setName(name);
        // The name decides which screen the callbacks take this for; tests rename the same node to
        // switch screens.
        scene->addChild(root, 0, 10);
        return root;
    }
    // Method names of the recorded calls in the order they were made, without class or arguments.
    static std::vector<std::string> methods(const host::FakeHost &f) {
        std::vector<std::string> m;
        for (const auto &c : f.calls()) m.push_back(c["method"].get<std::string>());
        return m;
    }
};

TEST_F(HostTest, OffThePhoneEveryOperationGivesItsDefault) {
    // Even an installed host is not asked off the phone.
    auto fake = std::make_shared<host::FakeHost>();
    // Differs from the default "0", so an answer taken from the host by mistake would show.
    fake->setAnswer("getAppWallNum", "7");
    host::install(fake);

    EXPECT_TRUE(AppUtil::isRadioAd());
    EXPECT_EQ(AppUtil::getAppWallNum(), "0");
    EXPECT_FALSE(AppUtil::isInterstitialAdvLoad());
    EXPECT_FALSE(AppUtil::ExitGame([] {}));
    EXPECT_FALSE(AppUtil::getBannerLayer());
    EXPECT_EQ(AppUtil::hostLanguage(), std::nullopt);
    int ran = 0;
    // With no ad to wait for, the continuation runs inside the call, without a frame in between.
    AppUtil::showInterstitialAdvWithFun(*showRoot("GameLevel"), [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    AppUtil::showAppWall();
    AppUtil::showRewardedVideoAd();
    AppUtil::buyCoinPay(2);
    AppUtil::setScriptFuncToHost();
    RankUtil::showLeaderboards();
    hostLog("exitDialog");
    // Covers all the operations above at once: not one of them reached the installed host.
    EXPECT_TRUE(fake->calls().empty());
    EXPECT_TRUE(isConnect);
    EXPECT_TRUE(host::hasGameFunction("buyCoinFinish"));  // callbacks still registered
}

TEST_F(HostTest, FailedCallsUseTheDefaults) {
    auto fake = onPhone();
    for (const char *m : {"isRadioLoaded", "getAppWallNum", "InterstitialAdvisLoad",
                          "getBannerLayer", "getCurLanguage", "onKeyDownBack"}) {
        // A null answer stands for a call that fails, which is not the same as a host answering
        // false.
        fake->setAnswer(m, nullptr);
    }
    EXPECT_FALSE(AppUtil::isRadioAd());  // false on a failed call, unlike off the phone
    EXPECT_EQ(AppUtil::getAppWallNum(), "0");
    EXPECT_FALSE(AppUtil::getBannerLayer());
    EXPECT_EQ(AppUtil::hostLanguage(), std::nullopt);
    EXPECT_FALSE(AppUtil::ExitGame([] {}));
    // ExitGame hands its callback over as a handle. When the call fails the host will not use it,
    // so it must not stay pending.
    EXPECT_EQ(host::pendingHandleCount(), 0u);
    // Answers of the wrong kind fail too.
    fake->setAnswer("isRadioLoaded", "maybe");
    fake->setAnswer("getCurLanguage", "three");
    EXPECT_FALSE(AppUtil::isRadioAd());
    EXPECT_EQ(AppUtil::hostLanguage(), std::nullopt);
}

TEST_F(HostTest, OnThePhoneTheHostAnswers) {
    auto fake = onPhone();
    fake->setAnswer("getAppWallNum", "12");
    fake->setAnswer("isRadioLoaded", true);
    // An answer can be told for a method together with its class, or for the bare method name as
    // in the tests above.
    fake->setAnswer("AppActivity.getBannerLayer", true);
    fake->setAnswer("getCurLanguage", 3);
    EXPECT_EQ(AppUtil::getAppWallNum(), "12");
    EXPECT_TRUE(AppUtil::isRadioAd());
    EXPECT_TRUE(AppUtil::getBannerLayer());
    EXPECT_EQ(AppUtil::hostLanguage(), 3);
    AppUtil::buyCoinPay(2);
    hostLog("exitDialog");
    AppUtil::setScriptFuncToHost();

    const json &calls = fake->calls();
    // The four queries come first, as calls 0 to 3; the three commands checked below are calls 4
    // to 6.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(
        calls[4],
        (json{{"class", "AppActivity"}, {"method", "launchPurchase"}, {"args", json::array({2})}}));
    EXPECT_EQ(calls[5], (json{{"class", "AppUtil"},
                              {"method", "scriptToLog"},
                              {"args", json::array({"exitDialog"})}}));
    // Only these four names are announced to the host. putCurNetWorkState and putCurTimeState are
    // not among them, though both can be called as game functions once setScriptFuncToHost has
    // run.
    EXPECT_EQ(calls[6], (json{{"class", "AppUtil"},
                              {"method", "setScriptFunc"},
                              {"args", json::array({"GetAppNum", "RadioLoaded", "ShowGiftDialog",
                                                    "buyCoinFinish"})}}));
}

TEST_F(HostTest, InterstitialContinuationRunsOnlyThroughTheHandle) {
    auto fake = onPhone();
    // An ad is ready, so the continuation goes to the host instead of running at once.
    fake->setAnswer("InterstitialAdvisLoad", true);
    int ran = 0;
    AppUtil::showInterstitialAdvWithFun(*showRoot("GameLevel"), [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(methods(*fake),
              (std::vector<std::string>{"InterstitialAdvisLoad", "showInterstitialAdvRun"}));
    // Time alone must not release the continuation, only the host's use of the handle.
    frames(10);
    EXPECT_EQ(ran, 0);
    // Uses the handle that was passed along with this method; nullopt means no argument.
    ASSERT_TRUE(fake->invoke("showInterstitialAdvRun", std::nullopt));
    EXPECT_EQ(ran, 0);  // 0.01 s later, on the running scene
    frames(2);
    EXPECT_EQ(ran, 1);
    // A handle runs at most once.
    EXPECT_FALSE(fake->invoke("showInterstitialAdvRun", std::nullopt));
    frames(2);
    EXPECT_EQ(ran, 1);
}

TEST_F(HostTest, BackKeyOnThePhoneIsTheHostsDecision) {
    auto fake = onPhone();
    int opened = 0;
    // No answer was told, yet the result is true: a call that goes through means the host took the
    // key. Only a failed call gives false, as in FailedCallsUseTheDefaults.
    EXPECT_TRUE(AppUtil::ExitGame([&] { ++opened; }));
    EXPECT_EQ(opened, 0);
    // The callback travels as an object with a "handle" entry, in the place of the first argument.
    EXPECT_TRUE(fake->calls()[0]["args"][0].contains("handle"));
    // This handle runs its callback at once, with no frame needed, unlike the interstitial one.
    EXPECT_TRUE(fake->invoke("onKeyDownBack", std::nullopt));
    EXPECT_EQ(opened, 1);
}

TEST_F(HostTest, CoinPackPurchaseCreditsOnlyPacksOneToSix) {
    AppUtil::setScriptFuncToHost();
    auto root = showRoot("MenuScene");
    std::vector<std::pair<long long, long long>> counted;
    // Notes the old and new coin totals of each call, so the test sees both whether a label was
    // counted and over what range.
    AppUtil::hooks().countCoinLabel = [&](engine::Node &, long long from, long long to) {
        counted.emplace_back(from, to);
    };
    // The credit is what the pack adds to the 500 coins of a fresh game: pack 3 gives 500 + 1375 =
    // 1875. Whole numbers count as numbers or as text, with spaces around them allowed; everything
    // else credits nothing.
    struct Case {
        host::Value arg;
        long long credit;
    } cases[] = {
        {std::string("3"), 1375},
        {int64_t{1}, 250},
        {int64_t{6}, 18750},
        {std::string(" 2 "), 750},
        {std::string("x"), 0},
        {int64_t{0}, 0},
        {int64_t{7}, 0},
        {int64_t{-1}, 0},
        {std::string("7"), 0},
        {std::string(""), 0},
        {std::string("2.5"), 0},
        {true, 0},
        {std::string("99999999999999999999"), 0},
        {std::string("\x8a"), 0},  // not UTF-8
    };
    for (const auto &c : cases) {
        // Back to 500 coins, so no case builds on the one before.
        GameData::reset();
        counted.clear();
        // True means that the function was found and called, not that the argument was good; the
        // rejected cases return true as well.
        ASSERT_TRUE(host::callGameFunction("buyCoinFinish", {c.arg}));
        EXPECT_EQ(GameData::get(ID_CoinNum), 500 + c.credit) << host::toJson(c.arg).dump();
        if (c.credit) {
            EXPECT_EQ(text("GameData"), GameData::record());
            // One label count per purchase, from the old total to the new: for pack 3 that is 500
            // to 1875.
            EXPECT_EQ(counted,
                      (std::vector<std::pair<long long, long long>>{{500, 500 + c.credit}}));
        } else {
            EXPECT_TRUE(counted.empty()) << host::toJson(c.arg).dump();
        }
    }
    // A call without an argument is ignored. The last case above credited nothing, so the total is
    // still 500.
    host::callGameFunction("buyCoinFinish", {});
    EXPECT_EQ(GameData::get(ID_CoinNum), 500);
    // Another screen: coins credited, no label counted.
    root->setName("LevelScene");
    counted.clear();
    host::callGameFunction("buyCoinFinish", {int64_t{1}});
    // There was no reset since, so 500 + 250 for pack 1.
    EXPECT_EQ(GameData::get(ID_CoinNum), 750);
    EXPECT_TRUE(counted.empty());
}

TEST_F(HostTest, FakeHostInvokesGameFunctionsByName) {
    auto fake = onPhone();
    AppUtil::setScriptFuncToHost();
    // The pack number may come as text or as a number, and the credits add up.
    EXPECT_TRUE(fake->invoke("buyCoinFinish", json("3")));
    EXPECT_TRUE(fake->invoke("buyCoinFinish", json(2)));
    EXPECT_EQ(GameData::get(ID_CoinNum), 500 + 1375 + 750);
    EXPECT_FALSE(fake->invoke("noSuchCallback", std::nullopt));
    // Told answers convert to what a method returns, or fail.
    fake->setAnswer("getCurLanguage", "1");
    // Text holding a number serves as an integer, and below 0 reads as false and 4 as "4". A bool
    // does not turn into text, so that call fails and gives the default "0".
    EXPECT_EQ(AppUtil::hostLanguage(), 1);
    fake->setAnswer("isRadioLoaded", 0);
    EXPECT_FALSE(AppUtil::isRadioAd());
    fake->setAnswer("getAppWallNum", 4);
    EXPECT_EQ(AppUtil::getAppWallNum(), "4");
    fake->setAnswer("getAppWallNum", true);
    EXPECT_EQ(AppUtil::getAppWallNum(), "0");
}

TEST_F(HostTest, MenuCallbacksActOnlyOnTheMainMenu) {
    AppUtil::setScriptFuncToHost();
    int wall = 0, radio = 0;
    AppUtil::hooks().setAppWallNum = [&](engine::Node &) { ++wall; };
    AppUtil::hooks().setRadioBtnShow = [&](engine::Node &) { ++radio; };
    host::callGameFunction("GetAppNum", {int64_t{3}});
    host::callGameFunction("RadioLoaded", {});
    // Both counters only go up, so a sum of 0 proves that neither hook ran.
    EXPECT_EQ(wall + radio, 0);  // no root view
    // A root view alone is not enough: its name has to be "MenuScene".
    auto root = showRoot("MainScene");
    host::callGameFunction("GetAppNum", {int64_t{3}});
    host::callGameFunction("RadioLoaded", {});
    EXPECT_EQ(wall + radio, 0);
    root->setName("MenuScene");
    // The argument is not a number, yet the hook runs: it is handed the root and not the argument.
    host::callGameFunction("GetAppNum", {std::string("x")});
    host::callGameFunction("RadioLoaded", {});
    EXPECT_EQ(wall, 1);
    EXPECT_EQ(radio, 1);
    EXPECT_TRUE(host::callGameFunction("putCurNetWorkState", {std::string("wifi")}));
}

TEST_F(HostTest, GiftDialogHidesTheOpenModalDialog) {
    AppUtil::setScriptFuncToHost();
    auto root = showRoot("MenuScene");
    auto help = engine::Node::create();
    // Tag 888 is how the callback finds the open dialog.
    root->addChild(help, 0, 888);
    // Until the gift box exists the callback changes nothing.
    host::callGameFunction("ShowGiftDialog", {});
    EXPECT_TRUE(help->isVisible());

    int opened = 0;
    // The hook gets weak references to what was hidden, so holding them does not keep a closed
    // dialog alive.
    AppUtil::hooks().showGiftDialog = [&](engine::Node &r,
                                          const std::vector<engine::NodeWeak> &hidden) {
        EXPECT_EQ(&r, root.get());
        // Guards the access to hidden[0]. A failure leaves only this lambda, before ++opened, so
        // the count below fails too.
        ASSERT_EQ(hidden.size(), 1u);
        EXPECT_EQ(hidden[0].lock(), help);
        ++opened;
    };
    host::callGameFunction("ShowGiftDialog", {});
    EXPECT_FALSE(help->isVisible());
    EXPECT_EQ(help->getParent(), root.get());  // hidden, not closed
    EXPECT_EQ(opened, 1);
}

TEST_F(HostTest, LanguageChangeFromTheHost) {
    auto fake = onPhone();
    AppUtil::setScriptFuncToHost();
    auto root = showRoot("MenuScene");
    int relabelled = 0;
    AppUtil::hooks().setLanguage = [&](engine::Node &) { ++relabelled; };

    // putCurTimeState makes the game ask the host for its language. Here the answer is the code
    // already in use.
    fake->setAnswer("getCurLanguage", Util::CurrentLanguageType);
    host::callGameFunction("putCurTimeState", {std::string("t")});
    EXPECT_FALSE(root->isScheduled("111"));  // same code: nothing changes

    // Works only if the language at the start is not 1, since an equal code is taken as no change.
    fake->setAnswer("getCurLanguage", 1);
    host::callGameFunction("putCurTimeState", {std::string("t")});
    EXPECT_EQ(Util::CurrentLanguageType, 1);
    // The code changes at once, but the relabelling is put on the root's schedule under the key
    // "111". It runs once within the next frames and then takes itself off.
    EXPECT_TRUE(root->isScheduled("111"));
    frames(8);
    EXPECT_EQ(relabelled, 1);
    EXPECT_FALSE(root->isScheduled("111"));

    // Start-up asks the host through the same query.
    fake->setAnswer("getCurLanguage", 3);
    Util::getCurLanguageFromHost();
    EXPECT_EQ(Util::CurrentLanguageType, 3);
}

TEST_F(HostTest, OnlyTheFirstSubmissionCarriesTrue) {
    auto fake = onPhone();
    // The flag follows the first submission of all, whichever leaderboard it is for: board 2 gets
    // true here, and board 1 gets false although nothing was sent to it before.
    LevelData::saveLevelsStars(4, 2);  // leaderboard 2 first
    GameData::addGameExp(10, true);
    LevelData::saveLevelsStars(4, 2);  // no rise: nothing submitted
    RankUtil::showLeaderboards();
    std::vector<json> commits;
    // The fake records every call, so the submissions are picked out by method name.
    for (const auto &c : fake->calls()) {
        if (c["method"] == "commit") commits.push_back(c["args"]);
    }
    // Two from the rises above, then three from showLeaderboards, which submits the current value
    // of each board again, even the 0 of the third.
    ASSERT_EQ(commits.size(), 5u);
    EXPECT_EQ(commits[0], json::array({std::string(Rank_ID[1]), 2, true}));
    EXPECT_EQ(commits[1], json::array({std::string(Rank_ID[0]), 10, false}));
    EXPECT_EQ(commits[2], json::array({std::string(Rank_ID[0]), 10, false}));
    EXPECT_EQ(commits[3], json::array({std::string(Rank_ID[1]), 2, false}));
    EXPECT_EQ(commits[4], json::array({std::string(Rank_ID[2]), 0, false}));
    // The boards are opened only after the values have been submitted.
    EXPECT_EQ(fake->calls().back()["method"], "getAllLeaderboards");
    for (const auto &id : Rank_ID) EXPECT_EQ(id.size(), 18u);
}

}  // namespace
