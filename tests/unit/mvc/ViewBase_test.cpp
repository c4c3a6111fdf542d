// Views by name, dialogs opened once, scenes named after their screen, the
// back key reaching the screen, and the error texts of failed look-ups.
#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "packages/mvc/AppBase.h"

using namespace engine;

namespace {

// Counts the calls it gets from the framework, so tests can check when and how often each one
// came.
struct Screen : ViewBase {
    using ViewBase::ViewBase;
    int backs = 0, clears = 0, cleanups = 0;
    void key_back() override { ++backs; }
    void clear() override { ++clears; }
    void onCleanup() override { ++cleanups; }
};
struct Quiet : ViewBase {  // no key_back of its own
    using ViewBase::ViewBase;
};
struct Dialog : ViewBase {
    using ViewBase::ViewBase;
};
// Names a layout that does not exist, so that creating this view fails while loading, after its
// name has been found.
struct BrokenLayout : ViewBase {
    using ViewBase::ViewBase;
    std::string resourceFilename() const override { return "Nowhere/Missing"; }
};

struct MvcFixture : ::testing::Test {
    AppBase app;
    void SetUp() override {
        Director::reset();
        AppBase::registry("app.views").add<Screen>("TestScreen");
        AppBase::registry("app.views").add<Quiet>("QuietScreen");
        AppBase::registry("app.dialog").add<Dialog>("TestDialog");
        AppBase::registry("app.dialog").add<BrokenLayout>("BrokenDialog");
    }
    void TearDown() override { Director::reset(); }
    // Steps of 1/60 s: 30 of them make 0.5 s, enough to finish a 0.3 s slide.
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance().mainLoop(1.0f / 60);
    }
};

TEST_F(MvcFixture, EnterSceneShowsTheScreenWithTag10InASceneOfItsName) {
    auto view = app.enterScene("TestScreen");
    frames(1);
    auto scene = Director::getInstance().getRunningScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->getName(), "TestScreen");
    EXPECT_EQ(view->getTag(), kTagScreenView);
    EXPECT_EQ(AppBase::currentScreen(), view);
}

TEST_F(MvcFixture, AddViewNeverOpensASecondCopyAndFindsDialogsInTheSecondRoot) {
    auto screen = app.enterScene("TestScreen");
    auto d1 = screen->addView("TestDialog");
    auto d2 = screen->addView("TestDialog");
    EXPECT_EQ(d1, d2);
    int copies = 0;
    // The comparison adds 1 for a match and 0 otherwise. Counting the children catches a second
    // copy even if addView returned the first one.
    for (auto &c : screen->getChildren()) copies += c->getName() == "TestDialog";
    EXPECT_EQ(copies, 1);
}

TEST_F(MvcFixture, UnknownViewRaisesTheNotFoundError) {
    try {
        app.createView("NoSuchView");
        // Reached only if createView returns. By default FAIL records the failure and returns from
        // the test without throwing, so the catch below does not swallow it.
        FAIL() << "no error";
    } catch (const std::exception &e) {
        // The message lists both roots, views before dialogs, joined by a comma without a space.
        EXPECT_STREQ(e.what(),
                     "AppBase:createView() - not found view \"NoSuchView\" in search paths "
                     "\"app.views,app.dialog\"");
    }
}

TEST_F(MvcFixture, UnreadableLayoutRaisesTheLoadError) {
    try {
        app.createView("BrokenDialog");
        FAIL() << "no error";
    } catch (const std::exception &e) {
        // The text is compared letter for letter, spelling included.
        EXPECT_STREQ(e.what(),
                     "ViewBase:createResoueceNode() - load resouce node from file "
                     "\"Nowhere/Missing\" failed");
    }
}

TEST_F(MvcFixture, BackKeyGoesToTheScreenAndIsIgnoredWithoutAHandler) {
    // The cast holds because "TestScreen" was registered with the type Screen in SetUp.
    auto view = std::static_pointer_cast<Screen>(app.enterScene("TestScreen"));
    frames(1);
    // The key is only queued here; the next frame delivers it.
    Director::getInstance().queueKeyReleased(KeyCode::Back);
    frames(1);
    EXPECT_EQ(view->backs, 1);

    app.replaceScene("QuietScreen");
    frames(30);  // the 0.3 s slide
    EXPECT_EQ(Director::getInstance().getRunningScene()->getName(), "QuietScreen");
    Director::getInstance().queueKeyReleased(KeyCode::Back);
    frames(1);  // nothing happens, nothing breaks
    // The test's own pointer keeps the old screen alive after the slide, so its count can still be
    // read: the second key did not go to it.
    EXPECT_EQ(view->backs, 1);
}

TEST_F(MvcFixture, ReplaceSceneClearsTheOldScreenFirstAndCleansItUpAfterTheSlide) {
    auto view = std::static_pointer_cast<Screen>(app.enterScene("TestScreen"));
    frames(1);
    app.replaceScene("QuietScreen");
    // No frame has run since replaceScene, so clear() was called inside that call, while cleanup
    // has to wait until the old scene has left.
    EXPECT_EQ(view->clears, 1);    // before the new screen is built
    EXPECT_EQ(view->cleanups, 0);  // still sliding out
    frames(30);
    EXPECT_EQ(view->cleanups, 1);
    EXPECT_EQ(AppBase::currentScreen()->getName(), "QuietScreen");
}

}  // namespace
