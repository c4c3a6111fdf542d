// The application headless: start, frames, screenshots, and SDL input
// turned into the Director's touches and key releases.
#include "engine/application.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layer_color.h"
#include "engine/scene.h"
#include "engine/text_input.h"
#include "engine/touch.h"
#include "render_fixture.h"

namespace {

using engine::Application;
using engine::AppOptions;
using engine::Director;
using engine::Vec2;

TEST(AppOptions, ReadsItsOwnOptionsAndPassesTheRestOn) {
    struct Case {
        std::vector<const char *> args;
        bool ok;
        int w, h;
        bool fullscreen;
        std::string data;
        std::vector<std::string> rest;
    };
    const Case cases[] = {
        {{"--frame", "720x1280"}, true, 720, 1280, false, "", {}},
        {{"--frame=1080X2340", "--fullscreen"}, true, 1080, 2340, true, "", {}},
        {{"--frame", "bogus", "--data", "/opt/ww"}, true, 450, 800, false, "/opt/ww", {}},
        {{"--frame", "0x100"}, true, 450, 800, false, "", {}},
        {{"--frame", "100x100junk"}, true, 450, 800, false, "", {}},
        {{"--script", "a.txt", "--data=/d"}, true, 450, 800, false, "/d", {"--script", "a.txt"}},
        {{"--frame"}, false, 450, 800, false, "", {}},
    };
    for (const Case &c : cases) {
        std::vector<const char *> argv{"wordwheel"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        AppOptions o;
        std::vector<std::string> rest;
        EXPECT_EQ(engine::parseAppOptions(static_cast<int>(argv.size()), argv.data(), o, &rest),
                  c.ok);
        EXPECT_EQ(o.frameWidth, c.w) << c.args[0];
        EXPECT_EQ(o.frameHeight, c.h);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
        EXPECT_EQ(o.dataDirs, c.data);
        EXPECT_EQ(rest, c.rest);
    }
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override {
        app.reset();
        Director::reset();
        engine::FileUtils::getInstance().reset();
    }

    // Starts a headless app on a frame; the design area is 720 x 1280.
    void startApp(int w, int h, engine::ResolutionPolicy policy) {
        AppOptions o;
        o.headless = true;
        o.frameWidth = w;
        o.frameHeight = h;
        o.dataDirs = "/nonexistent-root";
        app = std::make_unique<Application>(o);
        ASSERT_TRUE(app->start());
        Director::getInstance().setDesignResolutionSize(720, 1280, policy);
        scene = engine::Scene::create();
        Director::getInstance().runWithScene(scene);
    }

    // Records touches and key releases reaching the scene.
    void listen() {
        auto tl = engine::TouchListener::create();
        tl->onTouchBegan = [this](const engine::Touch &t) {
            events.push_back("began " + pt(t.getLocation()));
            return true;
        };
        tl->onTouchMoved = [this](const engine::Touch &t) {
            events.push_back("moved " + pt(t.getLocation()));
        };
        tl->onTouchEnded = [this](const engine::Touch &t) {
            events.push_back("ended " + pt(t.getLocation()));
        };
        tl->onTouchCancelled = [this](const engine::Touch &t) {
            events.push_back("cancelled " + pt(t.getLocation()));
        };
        auto kl = engine::KeyListener::create();
        // Takes the back key only, as a screen does.
        kl->onKeyReleased = [this](engine::KeyCode k) {
            using engine::KeyCode;
            events.push_back(k == KeyCode::Back        ? "back"
                             : k == KeyCode::Backspace ? "backspace"
                             : k == KeyCode::Enter     ? "enter"
                             : k == KeyCode::Space     ? "space"
                                                       : "key");
            return k == KeyCode::Back;
        };
        kl->onText = [this](const std::string &t) {
            events.push_back("text " + t);
            return true;
        };
        auto &ed = Director::getInstance().getEventDispatcher();
        ed.addListenerWithSceneGraphPriority(tl, scene.get());
        ed.addListenerWithSceneGraphPriority(kl, scene.get());
    }

    static std::string pt(Vec2 p) {
        return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }

    static void pushMouse(Uint32 type, int x, int y, Uint32 buttonMask = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = buttonMask;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    static void pushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    static void pushKeyUp(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = k;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    std::unique_ptr<Application> app;
    engine::ScenePtr scene;
    std::vector<std::string> events;
};

TEST_F(AppTest, HeadlessFramesLandOnTheSurfaceAndScreenshotsAreWritten) {
    startApp(360, 640, engine::ResolutionPolicy::FixedWidth);
    EXPECT_EQ(Application::getInstance(), app.get());
    EXPECT_EQ(Director::getInstance().getFrameSize(), engine::Size(360, 640));
    EXPECT_FLOAT_EQ(app->viewport().scale, 0.5f);
    EXPECT_FLOAT_EQ(engine::TextureCache::getInstance().pixelScale(), 0.5f);
    // Red over the lower half of the design area.
    scene->addChild(engine::LayerColor::create(rt::kRed, {720, 640}));
    app->stepFrame(1.0f / 60);
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 1u);
    engine::Image img = app->capture();
    ASSERT_EQ(img.width, 360);
    ASSERT_EQ(img.height, 640);
    EXPECT_TRUE(rt::near(img.at(10, 630), rt::kRed));
    EXPECT_TRUE(rt::near(img.at(10, 321), rt::kRed));
    EXPECT_TRUE(rt::near(img.at(10, 318), rt::kBlack));

    // A frame stepped without drawing still shows in the next picture.
    auto top = engine::LayerColor::create(rt::kBlue, {720, 640});
    top->setPositionY(640);
    scene->addChild(top);
    app->stepFrame(1.0f / 60, false);
    EXPECT_TRUE(rt::near(app->capture().at(10, 10), rt::kBlue));

    auto file = rt::fs::temp_directory_path() / ("ww_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(app->screenshot(file.string()));
    SDL_Surface *s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 360);
    EXPECT_EQ(s->h, 640);
    SDL_FreeSurface(s);
    rt::fs::remove(file);
    EXPECT_FALSE(app->screenshot("/nonexistent-dir/x.png"));
}

TEST_F(AppTest, MouseBecomesTouchesInDesignUnitsAndBandsAreIgnored) {
    // 800 x 1024: r = 1.28, so show-all with 80-point bands at the sides (scale 0.8).
    startApp(800, 1024, engine::ResolutionPolicy::ShowAll);
    listen();
    EXPECT_FLOAT_EQ(app->viewport().offsetX, 112);
    pushMouse(SDL_MOUSEBUTTONDOWN, 50, 500);  // in the left band: no touch
    pushMouse(SDL_MOUSEBUTTONUP, 50, 500);
    app->stepFrame(1.0f / 60);
    EXPECT_TRUE(events.empty());

    pushMouse(SDL_MOUSEBUTTONDOWN, 112, 1024);  // bottom-left of the design area
    pushMouse(SDL_MOUSEMOTION, 400, 512, SDL_BUTTON_LMASK);
    pushMouse(SDL_MOUSEMOTION, 401, 512, 0);  // a hover without the button is no move
    pushMouse(SDL_MOUSEBUTTONUP, 20, 512);    // lifted over the band: still ends
    app->stepFrame(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"began 0,0", "moved 360,640", "ended -115,640"}));
}

TEST_F(AppTest, LostFocusCancelsTheTouchWhereTheFingerWas) {
    startApp(360, 640, engine::ResolutionPolicy::FixedWidth);  // 2 design units a pixel
    listen();
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 600);
    pushMouse(SDL_MOUSEMOTION, 150, 500, SDL_BUTTON_LMASK);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    pushMouse(SDL_MOUSEBUTTONUP, 150, 500);  // the lift after the cancel is no touch
    app->stepFrame(1.0f / 60);
    // Held while the window is away; the game gets them when it is back.
    EXPECT_TRUE(events.empty());
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    app->stepFrame(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"began 200,80", "moved 300,280",
                                                "cancelled 300,280"}));
}

TEST_F(AppTest, AWindowAwayHoldsFramesTimersAndSoundUntilItIsBack) {
    struct Case {
        std::vector<Uint8> events;
        bool away;
    };
    const Case cases[] = {
        {{SDL_WINDOWEVENT_FOCUS_LOST}, true},
        {{SDL_WINDOWEVENT_MINIMIZED}, true},
        {{SDL_WINDOWEVENT_HIDDEN}, true},
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
        // Restored but another window has the focus: still away.
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, true},
        {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         false},
    };
    int ticks = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        app.reset();
        Director::reset();
        engine::AudioEngine::instance().init(false);
        startApp(90, 160, engine::ResolutionPolicy::FixedWidth);
        ticks = 0;
        scene->schedule([&ticks](float) { ++ticks; }, 0, "tick");
        app->stepFrame(1.0f / 60);
        ASSERT_EQ(ticks, 1);
        for (Uint8 e : cases[i].events) pushWindowEvent(e);
        for (int f = 0; f < 30; ++f) app->stepFrame(1.0f / 60);
        EXPECT_EQ(app->isInBackground(), cases[i].away);
        EXPECT_EQ(engine::AudioEngine::instance().isPaused(), cases[i].away);
        EXPECT_EQ(ticks, cases[i].away ? 1 : 31);
        EXPECT_EQ(Director::getInstance().getTotalFrames(), cases[i].away ? 1u : 31u);
    }
    // Back again: everything goes on from where it stood.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    app->stepFrame(1.0f / 60);
    EXPECT_FALSE(engine::AudioEngine::instance().isPaused());
    EXPECT_EQ(Director::getInstance().getTotalFrames(), 32u);
    engine::AudioEngine::instance().shutdown();
}

TEST_F(AppTest, ShowAllBandsStayEmptyEvenUnderWideContent) {
    startApp(800, 1024, engine::ResolutionPolicy::ShowAll);  // bands of 112 points
    auto wide = engine::LayerColor::create(rt::kRed, {1200, 1280});
    wide->setPositionX(-240);
    scene->addChild(wide);
    engine::Image img = app->capture();
    EXPECT_TRUE(rt::near(img.at(50, 500), rt::kBlack));
    EXPECT_TRUE(rt::near(img.at(750, 500), rt::kBlack));
    EXPECT_TRUE(rt::near(img.at(113, 500), rt::kRed));
    EXPECT_TRUE(rt::near(img.at(686, 500), rt::kRed));
}

TEST_F(AppTest, BackKeysAndQuit) {
    startApp(360, 640, engine::ResolutionPolicy::FixedWidth);
    listen();
    pushKeyUp(SDLK_ESCAPE);
    pushKeyUp(SDLK_BACKSPACE);  // untaken: the back key after all
    pushKeyUp(SDLK_AC_BACK);
    pushKeyUp(SDLK_a);
    pushKeyUp(SDLK_RETURN);
    pushKeyUp(SDLK_SPACE);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "q", sizeof(text.text.text));
    SDL_PushEvent(&text);
    app->stepFrame(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"back", "backspace", "back", "back", "enter",
                                                "space", "text q"}));

    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_FALSE(app->pollEvents());
    EXPECT_TRUE(Director::getInstance().isEnded());
    EXPECT_EQ(app->run(), 0);
}

// While a field takes text, typed text and the paste key go to it and
// Backspace erases there instead of being the back key; once its node is
// gone, Backspace is the back key again.
TEST_F(AppTest, AFieldTakingTextGetsTypingPasteAndBackspace) {
    startApp(360, 640, engine::ResolutionPolicy::FixedWidth);
    listen();
    auto owner = engine::Node::create();
    scene->addChild(owner);
    std::string typed;
    auto &input = engine::TextInput::instance();
    input.begin(owner, {[&typed](const std::string &t) { typed += t; },
                        [&typed] { typed.pop_back(); }, {}});
    ASSERT_TRUE(engine::TextInput::setClipboard("7Q"));
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "AB", sizeof e.text.text);
    SDL_PushEvent(&e);
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&down);
    pushKeyUp(SDLK_BACKSPACE);
    down.key.keysym.sym = SDLK_v;
    down.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&down);
    pushKeyUp(SDLK_ESCAPE);
    app->stepFrame(1.0f / 60);
    EXPECT_EQ(typed, "A7Q");
    EXPECT_EQ(events, (std::vector<std::string>{"back"}));  // Escape only

    owner->removeFromParent();
    EXPECT_FALSE(input.active());
    EXPECT_FALSE(input.deliverText("X"));
    pushKeyUp(SDLK_BACKSPACE);
    app->stepFrame(1.0f / 60);
    EXPECT_EQ(typed, "A7Q");
    // With no field, Backspace reaches the screen, and untaken is the back key.
    EXPECT_EQ(events, (std::vector<std::string>{"back", "backspace", "back"}));
    input.end(owner.get());
}

// The window takes typed text from the start (the play screen traces typed
// letters); a field that takes it for a while must leave it on when it ends,
// or typing stops reaching the screen after the first dialog with a field.
TEST_F(AppTest, AFieldThatEndsLeavesTheWindowsTypingOn) {
    startApp(360, 640, engine::ResolutionPolicy::FixedWidth);
    listen();
    ASSERT_TRUE(SDL_IsTextInputActive());
    auto scene = Director::getInstance().getRunningScene();
    auto owner = engine::Node::create();
    scene->addChild(owner);
    auto &input = engine::TextInput::instance();
    input.begin(owner, {[](const std::string &) {}, [] {}, {}});
    input.end(owner.get());
    EXPECT_TRUE(SDL_IsTextInputActive());
    // A field begun while typing was off (a phone's keyboard hidden) turns
    // it off again when it ends.
    SDL_StopTextInput();
    input.begin(owner, {[](const std::string &) {}, [] {}, {}});
    EXPECT_TRUE(SDL_IsTextInputActive());
    input.end(owner.get());
    EXPECT_FALSE(SDL_IsTextInputActive());
    SDL_StartTextInput();
}

TEST_F(AppTest, RunReturnsTheStatusTheDirectorEndsWith) {
    startApp(90, 160, engine::ResolutionPolicy::FixedWidth);
    int frames = 0;
    scene->schedule(
        [&frames](float) {
            if (++frames == 3) Director::getInstance().end(7);
        },
        0, "count");
    EXPECT_EQ(app->run(), 7);
    EXPECT_EQ(frames, 3);
}

}  // namespace

// Extra folders are searched before the ones chosen otherwise.
TEST_F(AppTest, ExtraDataFoldersComeFirst) {
    AppOptions o;
    o.headless = true;
    o.dataDirs = "/game/build:/game/src";
    o.extraDataDirs = "/mods";
    app = std::make_unique<Application>(o);
    ASSERT_TRUE(app->start());
    const std::vector<std::string> want = {"/mods/", "/game/build/", "/game/src/"};
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchRoots(), want);
}
