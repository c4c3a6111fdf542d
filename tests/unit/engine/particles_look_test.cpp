// The game's effects drawn through a headless application at the design
// size: each picture must show the effect where it was put (and nothing
// where it was not). The pictures are kept in <build>/fx_shots for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/application.h"
#include "engine/armature.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/layer_color.h"
#include "engine/particles.h"
#include "engine/scene.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::Director;

class FxLook : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        engine::ParticleSystem::resetSeedCounter();
        engine::AppOptions o;
        o.headless = true;
        o.frameWidth = 360;
        o.frameHeight = 640;
        o.dataDirs = WW_SOURCE_DIR;
        app = std::make_unique<Application>(o);
        ASSERT_TRUE(app->start());
        engine::FileUtils::getInstance().setSearchPaths({"src/", "res/"});
        Director::getInstance().setDesignResolutionSize(720, 1280,
                                                        engine::ResolutionPolicy::ShowAll);
        scene = engine::Scene::create();
        // A dusky plate colour, so light and dark effects both show.
        scene->addChild(engine::LayerColor::create({70, 60, 80, 255}, {720, 1280}));
        Director::getInstance().runWithScene(scene);
        fs::create_directories(shots());
    }
    void TearDown() override {
        scene.reset();
        engine::ArmatureDataManager::getInstance().clear();
        app.reset();
        Director::reset();
        engine::FileUtils::getInstance().reset();
    }
    static fs::path shots() { return fs::path(WW_BINARY_DIR) / "fx_shots"; }
    void run(int n) {
        for (int i = 0; i < n; ++i) app->stepFrame(1.0f / 60.0f, i == n - 1);
    }
    // Pixels in a design-unit box that differ from the plate colour.
    int changedIn(const engine::Image &img, float x0, float y0, float x1, float y1) {
        const float s = static_cast<float>(img.width) / 720.0f;
        int n = 0;
        for (int y = static_cast<int>(y0 * s); y < static_cast<int>(y1 * s); ++y)
            for (int x = static_cast<int>(x0 * s); x < static_cast<int>(x1 * s); ++x) {
                engine::Color4B c = img.at(x, img.height - 1 - y);
                if (std::abs(c.r - 70) + std::abs(c.g - 60) + std::abs(c.b - 80) > 30) ++n;
            }
        return n;
    }

    std::unique_ptr<Application> app;
    engine::ScenePtr scene;
};

TEST_F(FxLook, ParticleEffectsShowWhereTheyArePut) {
    struct Place {
        const char *file;
        float x, y;
        int frames;  // how long it has run when the picture is taken
    };
    // Three columns of four rows; the screen's own ambient effects are at the top.
    const Place places[] = {
        {"Default/defaultParticle.plist", 120, 1050, 30},
        {"main/xingxinggougou_1.plist", 360, 1050, 12},
        {"main/xingxinggougou_yellow.plist", 600, 1050, 12},
        {"main/stars_shankai.plist", 120, 700, 15},
        {"main/coins_1.plist", 360, 550, 30},
        {"main/NewParticle_1.plist", 360, 1200, 240},
        {"main/slow_dian.plist", 360, 640, 240},
    };
    std::vector<engine::ParticleSystemPtr> systems;
    for (const Place &p : places) {
        if (!engine::FileUtils::getInstance().isFileExist(p.file)) continue;
        auto ps = engine::ParticleSystem::create(p.file);
        ASSERT_NE(ps, nullptr) << p.file;
        ps->setPosition(p.x, p.y);
        systems.push_back(ps);
    }
    if (systems.empty()) GTEST_SKIP() << "no particle files yet";
    // Each joins the scene so that it has run its own number of frames at the end.
    int longest = 0;
    for (const Place &p : places) longest = std::max(longest, p.frames);
    for (int f = longest; f > 0; --f) {
        size_t i = 0;
        for (const Place &p : places) {
            if (!engine::FileUtils::getInstance().isFileExist(p.file)) continue;
            if (p.frames == f) scene->addChild(systems[i]);
            ++i;
        }
        run(1);
    }
    ASSERT_TRUE(app->screenshot((shots() / "particles.png").string()));
    engine::Image img = app->capture();
    EXPECT_GT(changedIn(img, 60, 990, 180, 1110), 50);   // the puff
    EXPECT_GT(changedIn(img, 540, 990, 660, 1110), 50);  // the yellow sparkle
    EXPECT_GT(changedIn(img, 40, 620, 200, 780), 50);    // the burst of stars
    EXPECT_EQ(changedIn(img, 0, 0, 40, 40), 0);          // a corner far from everything
}

TEST_F(FxLook, ArmaturesShowTheirBones) {
    auto &mgr = engine::ArmatureDataManager::getInstance();
    struct Case {
        const char *base, *name, *movement;
        float x, y, frame;
    };
    const Case cases[] = {
        {"res/main/guanzi/guanzi", "guanzi", "guanzi", 180, 300, 12},
        {"res/Dialog/guang/guang", "guang", "guang", 540, 300, 20},
        {"res/main/jinbidiaoluo/jinbidiaoluo", "jinbidiaoluo", "Animation1", 360, 1280, 36},
    };
    int shown = 0;
    for (const Case &c : cases) {
        if (!mgr.addArmatureFileInfo(c.base)) continue;
        auto arm = engine::Armature::create(c.name);
        ASSERT_NE(arm, nullptr);
        arm->setPosition(c.x, c.y);
        arm->getAnimation()->gotoAndPause(c.movement, c.frame);
        scene->addChild(arm);
        ++shown;
    }
    if (!shown) GTEST_SKIP() << "no armature files yet";
    run(2);
    ASSERT_TRUE(app->screenshot((shots() / "armatures.png").string()));
    engine::Image img = app->capture();
    EXPECT_GT(changedIn(img, 100, 200, 260, 400), 500);  // the jar
    EXPECT_GT(changedIn(img, 440, 200, 640, 400), 500);  // the glow
}

}  // namespace
