// Skeletal animations: reading the JSON (paths, bad files), poses at known
// frames (eases, parent bones, inherited key fields), movement and frame
// events for once and looping movements, changes and removal from inside
// the callbacks, and the game's own animation files.
#include "engine/armature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/particles.h"
#include "engine/texture_cache.h"
#include "fx_fixture.h"

namespace {

using engine::Armature;
using engine::ArmatureDataManager;
using engine::MovementEventType;
using engine::Vec2;
using fxtest::FxTest;

// root moves and turns; arm hangs on root, fades in with a sine-in ease;
// loose names a parent that does not exist.
const char *kRig = R"({
  "name": "rig", "frameRate": 30, "size": [100, 100],
  "bones": [
    {"name": "root", "parent": "", "image": "", "x": 0, "y": 0},
    {"name": "arm", "parent": "root", "image": "arm.png", "x": 10, "y": 0, "anchor": [0, 0.5]},
    {"name": "loose", "parent": "nope", "image": "", "x": 5, "y": 5, "opacity": 128}
  ],
  "movements": {
    "once": {"duration": 10, "loop": false,
      "tracks": {
        "root": [{"frame": 0, "x": 0, "rotation": 0, "ease": "linear"},
                 {"frame": 10, "x": 100, "rotation": 90}],
        "arm": [{"frame": 0, "opacity": 0, "scaleX": 1, "ease": "sineIn"},
                {"frame": 4, "opacity": 255, "scaleX": 2},
                {"frame": 8, "y": 6}]
      },
      "events": [{"frame": 10, "name": "end"}, {"frame": 5, "name": "mid"}]},
    "spin": {"duration": 6, "loop": true,
      "tracks": {"root": [{"frame": 0, "rotation": 0}, {"frame": 6, "rotation": 360}]},
      "events": [{"frame": 0, "name": "top"}, {"frame": 3, "name": "half"}]}
  }
})";

class ArmatureTest : public FxTest {
protected:
    void SetUp() override {
        FxTest::SetUp();
        fxtest::writeText(res("anim/rig/rig.json"), kRig);
        fxtest::writeSolidPng(res("anim/rig/arm.png"), 20, 10, {255, 255, 255, 255});
        ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo("anim/rig/rig"));
    }

    // An armature in the scene whose events are written to `log`.
    std::shared_ptr<Armature> makeRig() {
        auto arm = Armature::create("rig");
        EXPECT_NE(arm, nullptr);
        scene->addChild(arm);
        arm->getAnimation()->setMovementEventCallFunc(
            [this](Armature *, MovementEventType t, const std::string &id) {
                const char *what = t == MovementEventType::Start      ? "start "
                                   : t == MovementEventType::Complete ? "complete "
                                                                      : "loop ";
                log.push_back(what + id + " @" + std::to_string(updates));
            });
        arm->getAnimation()->setFrameEventCallFunc(
            [this](Armature *, const std::string &name, const std::string &, int frame) {
                log.push_back(name + " " + std::to_string(frame) + " @" + std::to_string(updates));
            });
        return arm;
    }

    void step(int n) {
        for (int i = 0; i < n; ++i) {
            ++updates;
            frames(1);
        }
    }

    std::vector<std::string> log;
    int updates = 0;
};

TEST_F(ArmatureTest, PosesAtKnownFrames) {
    auto arm = makeRig();
    auto root = arm->getBone("root");
    auto limb = arm->getBone("arm");
    auto loose = arm->getBone("loose");
    ASSERT_TRUE(root && limb && loose);
    EXPECT_EQ(arm->getContentSize(), engine::Size(100, 100));
    EXPECT_EQ(limb->getImagePath(), "anim/rig/arm.png");
    EXPECT_NE(limb->getTexture(), nullptr);
    EXPECT_EQ(limb->getAnchorPoint(), Vec2(0, 0.5f));

    // The rest pose, with the bones' origin at the armature's anchor (50, 50).
    EXPECT_EQ(root->getPosition(), Vec2(50, 50));
    EXPECT_EQ(limb->getPosition(), Vec2(60, 50));
    EXPECT_EQ(loose->getPosition(), Vec2(55, 55));  // unknown parent: a root bone
    EXPECT_EQ(loose->getOpacity(), 128);

    // 30 frames a second at 60 updates a second: half a frame per update.
    arm->getAnimation()->play("once", 0);
    step(4);  // frame 2: arm halfway from key 0 to key 4 on a sine-in curve
    float e = 1 - std::cos(0.5f * std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(arm->getAnimation()->getCurrentFrame(), 2);
    EXPECT_NEAR(limb->getOpacity(), 255 * e, 1);
    EXPECT_NEAR(limb->getScaleX(), 1 + e, 1e-4);
    EXPECT_NEAR(limb->getScaleY(), 1, 1e-4);
    EXPECT_NEAR(root->getPositionX(), 50 + 20, 1e-3);
    EXPECT_NEAR(root->getRotation(), 18, 1e-3);

    step(6);  // frame 5: root (linear) at x 50 turned 45 degrees clockwise
    EXPECT_NEAR(root->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(root->getRotation(), 45, 1e-3);
    // arm: key 4 to key 8 inherits key 4's fields and its sine-in ease; only y moves.
    float y = 6 * (1 - std::cos(0.25f * std::numbers::pi_v<float> / 2));
    float c = std::cos(std::numbers::pi_v<float> / 4);
    EXPECT_EQ(limb->getOpacity(), 255);
    EXPECT_NEAR(limb->getScaleX(), 2, 1e-4);
    EXPECT_NEAR(limb->getRotation(), 45, 1e-3);
    // (10, y) in root's space, turned clockwise by 45, plus root's place.
    EXPECT_NEAR(limb->getPositionX(), 100 + 10 * c + y * c, 1e-3);
    EXPECT_NEAR(limb->getPositionY(), 50 - 10 * c + y * c, 1e-3);

    // Held poses: gotoAndPause shows a frame and stays there.
    arm->getAnimation()->gotoAndPause("spin", 1.5f);
    EXPECT_NEAR(root->getRotation(), 90, 1e-3);
    step(10);
    EXPECT_NEAR(root->getRotation(), 90, 1e-3);
    EXPECT_FALSE(arm->getAnimation()->isPlaying());

    // Moving the anchor moves the bones with it.
    arm->setAnchorPoint({0, 0});
    EXPECT_NEAR(loose->getPositionX(), 5, 1e-4);
}

TEST_F(ArmatureTest, OnceMovementReportsStartEventsAndCompleteOnce) {
    auto arm = makeRig();
    arm->getAnimation()->play("once");  // the movement's own setting: once
    EXPECT_TRUE(arm->getAnimation()->isPlaying());
    EXPECT_EQ(arm->getAnimation()->getCurrentMovementID(), "once");
    step(40);
    // Frame 10 is reached in update 20.
    const std::vector<std::string> want = {"start once @1", "mid 5 @10", "end 10 @20",
                                           "complete once @20"};
    EXPECT_EQ(log, want);
    EXPECT_FALSE(arm->getAnimation()->isPlaying());
    EXPECT_TRUE(arm->getAnimation()->isComplete());
    EXPECT_NEAR(arm->getBone("root")->getPositionX(), 150, 1e-3);  // stays on its last pose
}

TEST_F(ArmatureTest, LoopingMovementReportsEveryPass) {
    auto arm = makeRig();
    arm->getAnimation()->play("spin");  // loops by its own setting
    step(30);                           // 15 frames: two and a half passes of 6
    const std::vector<std::string> want = {"start spin @1", "top 0 @1",  "half 3 @6",
                                           "loop spin @12", "top 0 @12", "half 3 @18",
                                           "loop spin @24", "top 0 @24", "half 3 @30"};
    EXPECT_EQ(log, want);
    EXPECT_TRUE(arm->getAnimation()->isPlaying());

    // Forced to play once, a looping movement completes.
    log.clear();
    arm->getAnimation()->play("spin", 0);
    step(12);
    EXPECT_EQ(log.back(), "complete spin @" + std::to_string(updates));

    // Long frames (5 frames an update) still report each event once a pass.
    log.clear();
    arm->getAnimation()->setSpeedScale(10);
    arm->getAnimation()->play("spin", 1);
    step(6);  // 30 frames: five passes
    int halves = 0, loops = 0;
    for (const auto &l : log) {
        halves += l.rfind("half", 0) == 0;
        loops += l.rfind("loop", 0) == 0;
    }
    EXPECT_EQ(halves, 5);
    EXPECT_EQ(loops, 5);
}

TEST_F(ArmatureTest, CallbacksMayRemoveTheArmatureOrPlayAgain) {
    std::weak_ptr<Armature> weak;
    int completes = 0;
    {
        auto arm = Armature::create("rig");
        scene->addChild(arm);
        arm->getAnimation()->setMovementEventCallFunc(
            [&](Armature *a, MovementEventType t, const std::string &) {
                if (t != MovementEventType::Complete) return;
                ++completes;
                a->removeFromParent();  // drops the last owner
            });
        arm->getAnimation()->play("once", 0);
        weak = arm;
    }
    step(25);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(weak.expired());

    // Removal from a frame event of a looping movement: nothing more is reported.
    int events = 0;
    {
        auto arm = Armature::create("rig");
        scene->addChild(arm);
        arm->getAnimation()->setFrameEventCallFunc(
            [&](Armature *a, const std::string &name, const std::string &, int) {
                ++events;
                if (name == "half") a->removeFromParent();
            });
        arm->getAnimation()->play("spin", 1);
        weak = arm;
    }
    step(30);
    EXPECT_EQ(events, 2);  // top, then half (which removed it)
    EXPECT_TRUE(weak.expired());

    // Playing another movement from Complete starts it cleanly.
    auto arm = makeRig();
    arm->getAnimation()->setFrameEventCallFunc(nullptr);
    arm->getAnimation()->setMovementEventCallFunc(
        [&](Armature *a, MovementEventType t, const std::string &id) {
            log.push_back((t == MovementEventType::Complete ? "complete " : "other ") + id);
            if (t == MovementEventType::Complete && id == "once") a->getAnimation()->play("spin");
        });
    arm->getAnimation()->play("once", 0);
    step(20);
    step(1);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "complete once");
    EXPECT_EQ(log[2], "other spin");  // its start, in the next update
    EXPECT_EQ(arm->getAnimation()->getCurrentMovementID(), "spin");
}

TEST_F(ArmatureTest, NamesAndPathsResolve) {
    auto &mgr = ArmatureDataManager::getInstance();
    EXPECT_EQ(Armature::create("nobody"), nullptr);
    mgr.clear();
    EXPECT_EQ(Armature::create("rig"), nullptr);
    EXPECT_TRUE(mgr.addArmatureFileInfo("res/anim/rig/rig"));  // with the folder, too
    auto arm = Armature::create("rig");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getBone("arm")->getImagePath(), "anim/rig/arm.png");
    EXPECT_TRUE(mgr.addArmatureFileInfo("anim/rig/rig.json"));
    EXPECT_FALSE(mgr.addArmatureFileInfo("anim/rig/missing"));
    EXPECT_FALSE(mgr.addArmatureFileInfo("../anim/rig/rig"));

    // An unknown movement is ignored.
    arm->getAnimation()->play("dance");
    EXPECT_FALSE(arm->getAnimation()->isPlaying());
    EXPECT_EQ(arm->getAnimation()->getCurrentMovementID(), "");
    EXPECT_TRUE(arm->getAnimation()->hasMovement("spin"));
    EXPECT_EQ(arm->getAnimation()->getMovementNames(), (std::vector<std::string>{"once", "spin"}));
}

TEST(ArmatureParse, BadFilesAreRejectedAndOddFieldsDefaulted) {
    const char *bad[] = {
        "",
        "not json",
        "[1,2]",
        R"({"name":"x"})",
        R"({"name":"x","bones":{}})",
        R"({"name":"x","bones":[]})",
        R"({"name":"x","bones":[{"image":"a.png"}]})",
        R"({"bones":[{"name":"b"}]})",  // no name and no file name to fall back on
    };
    for (const char *text : bad)
        EXPECT_EQ(engine::parseArmatureJson(text, "", "bad", ""), nullptr) << text;

    auto d = engine::parseArmatureJson(
        R"({"name":"odd","frameRate":-5,"bones":[
              {"name":"a","x":"left","scaleX":1e9,"opacity":900,"image":"../../x.png"},
              {"name":"a"},
              {"name":"b","parent":"b"}],
            "movements":{"m":{"tracks":{"a":[{"frame":8,"x":1},{"frame":2,"x":3}],
                                        "ghost":[{"frame":0}]},
                              "events":[{"frame":1},{"frame":3,"name":"e"}]},
                         "z":7}})",
        "fx/", "odd", "");
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->frameRate, 30);
    ASSERT_EQ(d->bones.size(), 2u);  // the second "a" is dropped
    EXPECT_FLOAT_EQ(d->bones[0].position.x, 0);
    EXPECT_FLOAT_EQ(d->bones[0].scaleX, 1000);
    EXPECT_FLOAT_EQ(d->bones[0].opacity, 255);
    EXPECT_EQ(d->bones[0].image, "");
    EXPECT_EQ(d->bones[1].parent, -1);  // itself is no earlier bone
    ASSERT_EQ(d->movements.size(), 1u);
    const auto &m = d->movements.at("m");
    EXPECT_FLOAT_EQ(m.duration, 8);  // no duration: up to the last key
    ASSERT_EQ(m.tracks.size(), 1u);
    ASSERT_EQ(m.tracks.at(0).size(), 2u);
    EXPECT_FLOAT_EQ(m.tracks.at(0)[0].frame, 2);  // keys sorted by frame
    ASSERT_EQ(m.events.size(), 1u);
    // Outside its keys a track holds the nearest key's values.
    EXPECT_FLOAT_EQ(engine::sampleBone(*d, &m, 0, 0).position.x, 3);
    EXPECT_FLOAT_EQ(engine::sampleBone(*d, &m, 0, 100).position.x, 1);
    EXPECT_FLOAT_EQ(engine::sampleBone(*d, &m, 0, 5).position.x, 2);
}

// The game's animations read, name their movements, find their images, and
// once movements finish in their stated length.
TEST_F(FxTest, EveryArmatureFileOfTheGameReadsAndPlays) {
    useRoot(WW_SOURCE_DIR);
    struct Case {
        const char *base, *name, *movement;
        bool loops;
    };
    const Case cases[] = {
        {"res/main/jinbidiaoluo/jinbidiaoluo", "jinbidiaoluo", "Animation1", false},
        {"res/main/guanzi/guanzi", "guanzi", "guanzi", false},
        {"res/Dialog/guang/guang", "guang", "guang", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.base);
        if (!fxtest::fs::exists(fxtest::fs::path(WW_SOURCE_DIR) / (std::string(c.base) + ".json")))
            continue;
        ASSERT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(c.base));
        auto arm = Armature::create(c.name);
        ASSERT_NE(arm, nullptr);
        for (const auto &bone : arm->getBones()) {
            const auto &bd =
                arm->getArmatureData().bones[static_cast<size_t>(bone->getBoneIndex())];
            if (!bd.image.empty()) {
                EXPECT_NE(bone->getTexture(), nullptr) << bd.image;
            }
        }
        ASSERT_TRUE(arm->getAnimation()->hasMovement(c.movement));
        const auto &m = arm->getArmatureData().movements.at(c.movement);
        EXPECT_EQ(m.loop, c.loops);
        int completes = 0, loops = 0;
        arm->getAnimation()->setMovementEventCallFunc(
            [&](Armature *, MovementEventType t, const std::string &) {
                completes += t == MovementEventType::Complete;
                loops += t == MovementEventType::LoopComplete;
            });
        scene->addChild(arm);
        arm->getAnimation()->play(c.movement);
        float seconds = m.duration / arm->getArmatureData().frameRate;
        frames(static_cast<int>(std::ceil(seconds * 60)) + 2);
        EXPECT_EQ(completes, c.loops ? 0 : 1);
        EXPECT_EQ(loops, c.loops ? 1 : 0);
        arm->removeFromParent();
    }
}

}  // namespace

// A dialog shown a second time, a pooled effect: an effect removed with
// cleanup and added again moves again.
TEST_F(ArmatureTest, EffectsAddedAgainAfterCleanupKeepMoving) {
    auto arm = makeRig();
    engine::ParticleConfig pc;
    pc.maxParticles = 100;
    pc.lifespan = 2;
    pc.duration = -1;
    auto ps = engine::ParticleSystem::createWithConfig(pc);
    scene->addChild(ps);
    arm->getAnimation()->play("spin");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        float frame = arm->getAnimation()->getCurrentFrame();
        size_t count = ps->getParticleCount();
        step(20);
        EXPECT_NE(arm->getAnimation()->getCurrentFrame(), frame);
        EXPECT_GT(ps->getParticleCount(), count);
        arm->removeFromParent();  // with cleanup
        ps->removeFromParent();
        frames(5);
        ps->resetSystem();
        scene->addChild(arm);
        scene->addChild(ps);
    }
}
