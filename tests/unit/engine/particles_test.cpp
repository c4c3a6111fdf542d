// Particle systems: reading property lists (values, hostile numbers, bad
// files), emission rate and duration, auto-removal, free and relative
// particles, drawing as one batch, the layout type, and the game's files.
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/layout_reader.h"
#include "fx_fixture.h"

namespace {

using engine::BlendMode;
using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::Vec2;
using fxtest::FxTest;

// A property list from key/value XML fragments.
std::string plist(const std::map<std::string, std::string> &entries) {
    // Values go in as raw XML with nothing escaped, so each must already be a complete element and
    // contain no stray "<" or "&". The map sorts the keys and holds each one once, so a list with
    // a repeated key can't be built this way.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto &[k, v] : entries) s += "<key>" + k + "</key>" + v + "\n";
    return s + "</dict></plist>\n";
}
// These three wrap the text unchecked, which lets a test put "nan" or "twelve" inside a number
// element.
std::string real(const std::string &v) { return "<real>" + v + "</real>"; }
std::string integer(const std::string &v) { return "<integer>" + v + "</integer>"; }
std::string str(const std::string &v) { return "<string>" + v + "</string>"; }

TEST(ParticleParse, ValuesLandInTheConfig) {
    // One value per kind of field is enough here: whole number, real, text, enum, vector part,
    // colour part. The directory "main/" matters only to the texture name: its ".." cancels
    // "main", so "../particles/star.png" becomes "particles/star.png".
    auto c = ParticleSystem::parseConfig(
        plist({{"maxParticles", integer("120")},
               {"duration", real("0.5")},
               {"emitterType", integer("1")},
               {"angle", real("45")},
               {"particleLifespan", real("1.5")},
               {"startParticleSize", str("12")},  // numbers written as text are read too
               {"finishParticleSize", real("-1")},
               {"gravityx", real("3")},
               {"gravityy", real("-9.5")},
               {"startColorRed", real("0.25")},
               {"finishColorVarianceAlpha", real("0.5")},
               {"sourcePositionVariancex", real("7")},
               {"maxRadius", real("80")},
               {"blendFuncSource", integer("770")},
               {"blendFuncDestination", integer("1")},
               {"textureFileName", str("../particles/star.png")}}),
        "main/", "fixture");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, 120);
    EXPECT_FLOAT_EQ(c->duration, 0.5f);
    EXPECT_EQ(c->emitterType, ParticleConfig::EmitterType::Radius);
    EXPECT_FLOAT_EQ(c->angle, 45);
    EXPECT_FLOAT_EQ(c->lifespan, 1.5f);
    EXPECT_FLOAT_EQ(c->startSize, 12);
    // A negative finish size must come through unchanged, while a negative start size is raised to
    // 0, as the table in the next test expects. One shared clamp for both sizes would break this
    // line.
    EXPECT_FLOAT_EQ(c->finishSize, -1);
    EXPECT_EQ(c->gravity, Vec2(3, -9.5f));
    EXPECT_FLOAT_EQ(c->startColor.r, 0.25f);
    EXPECT_FLOAT_EQ(c->startColor.g, 1);  // absent: default
    EXPECT_FLOAT_EQ(c->finishColorVariance.a, 0.5f);
    EXPECT_FLOAT_EQ(c->sourcePositionVariance.x, 7);
    EXPECT_FLOAT_EQ(c->maxRadius, 80);
    // The file gives source and destination factors as two numbers, and the config folds the pair
    // into a single blend mode.
    EXPECT_EQ(c->blend, BlendMode::Additive);
    EXPECT_EQ(c->texture, "particles/star.png");
}

TEST(ParticleParse, HostileValuesAreClampedOrDefaulted) {
    // The last member is a pointer to a float field of the config, so a single loop can check a
    // different field for each row.
    struct Case {
        const char *key;
        std::string value;
        float want;
        float ParticleConfig::*field;
    };
    // Not-a-number, infinity and unreadable text are expected to give a fallback value, finite
    // values out of range the nearest limit. 1e300 fits a double but overflows a float, so reading
    // it straight into a float would turn it into infinity and lose the difference: the lifespan
    // must end at 3600.
    const Case cases[] = {
        {"duration", real("nan"), -1, &ParticleConfig::duration},
        {"duration", real("inf"), -1, &ParticleConfig::duration},
        {"duration", real("-7"), -1, &ParticleConfig::duration},
        {"particleLifespan", real("-3"), 0, &ParticleConfig::lifespan},
        {"particleLifespan", real("1e300"), 3600, &ParticleConfig::lifespan},
        {"speed", real("-inf"), 0, &ParticleConfig::speed},
        {"speed", real("1e30"), 1e6f, &ParticleConfig::speed},
        {"startParticleSize", real("-5"), 0, &ParticleConfig::startSize},
        {"angle", real("twelve"), 90, &ParticleConfig::angle},
    };
    for (const Case &c : cases) {
        // The list holds just the one key, so every other setting is absent and a failure can only
        // come from this value.
        auto cfg = ParticleSystem::parseConfig(plist({{c.key, c.value}}), "", "hostile");
        ASSERT_TRUE(cfg) << c.key;
        EXPECT_FLOAT_EQ((*cfg).*c.field, c.want) << c.key << " = " << c.value;
    }
    // The count is an integer, so it has its own table. 1e40 lies far outside the int range, and
    // converting such a value is undefined in C++, so the limit has to be applied before the
    // conversion. The nan row falls back to 100, the same count an empty dict gives in
    // BadParticleFilesGiveNull.
    const std::pair<std::string, int> counts[] = {
        {integer("1000000000"), ParticleSystem::kMaxParticles},
        {real("1e40"), ParticleSystem::kMaxParticles},
        {integer("-5"), 0},
        {real("nan"), 100},
    };
    for (const auto &[v, want] : counts) {
        auto cfg = ParticleSystem::parseConfig(plist({{"maxParticles", v}}), "", "hostile");
        ASSERT_TRUE(cfg);
        EXPECT_EQ(cfg->maxParticles, want) << v;
    }
    // A texture name that climbs out of the resource roots is dropped.
    for (const char *name : {"../../../etc/passwd", "/etc/passwd", "a/../../../b.png"}) {
        // Traced from "main/", "a/../../../b.png" enters a, leaves it, leaves main, and then has
        // nothing left to leave. The absolute name climbs nowhere but is refused as well. In each
        // case the config is still returned, with an empty texture name: a bad image name does not
        // make the whole file invalid.
        auto cfg = ParticleSystem::parseConfig(plist({{"textureFileName", str(name)}}), "main/",
                                               "hostile");
        ASSERT_TRUE(cfg);
        EXPECT_EQ(cfg->texture, "") << name;
    }
}

TEST(ParticleParse, JoinResourcePath) {
    // Each ".." removes one directory from what has been joined so far, base included. With an
    // empty base there is nothing to remove, so "../x.png" gives the empty string. An empty name
    // also gives the empty string and not "main/", so a missing image name can't turn into the
    // path of a directory.
    EXPECT_EQ(engine::joinResourcePath("main/", "../particles/a.png"), "particles/a.png");
    EXPECT_EQ(engine::joinResourcePath("main/", "./b/../c.png"), "main/c.png");
    EXPECT_EQ(engine::joinResourcePath("", "x.png"), "x.png");
    EXPECT_EQ(engine::joinResourcePath("", "../x.png"), "");
    EXPECT_EQ(engine::joinResourcePath("main/", ""), "");
}

TEST_F(FxTest, BadParticleFilesGiveNull) {
    // Three different ways to fail: text that is no XML, well-formed XML whose top element is an
    // array where a dict is needed, and a file with no content.
    const std::pair<const char *, std::string> files[] = {
        {"notxml.plist", "this is not xml <"},
        {"nodict.plist", "<plist><array/></plist>"},
        {"empty.plist", ""},
    };
    for (const auto &[name, text] : files) {
        fxtest::writeText(res(name), text);
        EXPECT_EQ(ParticleSystem::create(name), nullptr) << name;
    }
    EXPECT_EQ(ParticleSystem::create("missing.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("../escape.plist"), nullptr);
    // An empty dict is a valid file with every default.
    fxtest::writeText(res("defaults.plist"), plist({}));
    auto ps = ParticleSystem::create("defaults.plist");
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->typeName(), "Particle");
    EXPECT_EQ(ps->getTotalParticles(), 100);
}

// An angle variance of 180 either way sends particles in all directions. Fields not set here keep
// their defaults, and the tests below count on every particle living exactly "life" seconds: the
// radius test computes an age as 2 - timeToLive.
ParticleConfig steadyConfig(int max, float life, float duration) {
    ParticleConfig c;
    c.maxParticles = max;
    c.lifespan = life;
    c.duration = duration;
    c.speed = 10;
    c.angleVariance = 180;
    return c;
}

TEST_F(FxTest, EmitsAtMaxOverLifespanAndStopsAfterItsDuration) {
    // 100 particles over 2 s of life: 50 a second.
    auto forever = ParticleSystem::createWithConfig(steadyConfig(100, 2, -1));
    // Emission lasts 0.5 s at 50 a second, so about 25 particles are born in all. The last of them
    // dies at about 2.5 s, between the checks at 2 s and 3 s.
    auto brief = ParticleSystem::createWithConfig(steadyConfig(100, 2, 0.5f));
    EXPECT_FLOAT_EQ(forever->getEmissionRate(), 50);
    scene->addChild(forever);
    scene->addChild(brief);
    frames(60);  // 1 s
    // The tolerance of one allows for a particle that falls due right at a frame boundary.
    EXPECT_NEAR(static_cast<double>(forever->getParticleCount()), 50, 1);
    EXPECT_NEAR(static_cast<double>(brief->getParticleCount()), 25, 1);
    EXPECT_TRUE(forever->isActive());
    EXPECT_FALSE(brief->isActive());
    frames(60);  // 2 s: the first particles of the endless one start dying
    EXPECT_NEAR(static_cast<double>(forever->getParticleCount()), 100, 2);
    EXPECT_NEAR(static_cast<double>(brief->getParticleCount()), 25, 1);
    frames(60);  // 3 s: the brief one's last particles (born by 0.5 s) are gone
    EXPECT_EQ(brief->getParticleCount(), 0u);
    EXPECT_LE(forever->getParticleCount(), 100u);  // never above its maximum
    EXPECT_NE(brief->getParent(), nullptr);        // no auto-removal unless asked

    // Stopping ends the emission only; particles already born live out their time. 150 frames are
    // 2.5 s, longer than the 2 s lifespan, so the count has to reach zero.
    forever->stopSystem();
    EXPECT_FALSE(forever->isActive());
    frames(150);
    EXPECT_EQ(forever->getParticleCount(), 0u);
    // A reset makes a stopped system emit again: 30 frames are 0.5 s, and at 50 a second that
    // gives 25.
    forever->resetSystem();
    frames(30);
    EXPECT_NEAR(static_cast<double>(forever->getParticleCount()), 25, 1);
}

TEST_F(FxTest, AStoppedNodeStopsItsParticles) {
    auto ps = ParticleSystem::createWithConfig(steadyConfig(100, 2, -1));
    frames(30);  // not in the tree: nothing happens
    EXPECT_EQ(ps->getParticleCount(), 0u);
    scene->addChild(ps);
    frames(30);
    size_t n = ps->getParticleCount();
    EXPECT_GT(n, 0u);
    // The local pointer keeps the system alive outside the tree. Its particles are frozen, neither
    // born nor dying, so the count must be exactly n; half a second more in the scene would have
    // added about 25.
    ps->removeFromParent();
    frames(30);
    EXPECT_EQ(ps->getParticleCount(), n);
}

TEST_F(FxTest, AutoRemoveOnFinishRemovesTheNodeSafely) {
    auto holder = engine::Node::create();
    scene->addChild(holder);
    std::weak_ptr<ParticleSystem> weak;
    {
        // 20 particles over 0.2 s is 100 a second, so 0.1 s of emission gives about ten.
        auto ps = ParticleSystem::createWithConfig(steadyConfig(20, 0.2f, 0.1f));
        ps->setAutoRemoveOnFinish(true);
        holder->addChild(ps);
        // Once this block ends, the holder owns the only strong reference. The weak pointer can
        // then tell whether the node was really destroyed and not just detached.
        weak = ps;
    }
    // After 0.1 s the oldest particle has used at most half of its 0.2 s life, so the system must
    // still be there.
    frames(6);
    ASSERT_FALSE(weak.expired());
    EXPECT_GT(weak.lock()->getParticleCount(), 0u);
    frames(30);  // 0.1 s of emission + 0.2 s of life have passed
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    // Two more frames run with the node gone, so that a leftover reference to it in the update
    // would show up here.
    frames(2);
}

TEST_F(FxTest, SameSeedSameParticlesAndFreeParticlesStayBehind) {
    // Both systems get the same seed and settings, so any difference between them can come only
    // from the position type. Speed 0 leaves the source variance to scatter the particles.
    auto make = [] {
        ParticleConfig c = steadyConfig(10, 5, -1);
        c.speed = 0;
        c.sourcePositionVariance = {20, 20};
        auto ps = ParticleSystem::createWithConfig(c);
        ps->setSeed(42);
        return ps;
    };
    auto freePs = make();
    auto relPs = make();
    // The other system keeps its default, which the checks below show to be the free type.
    relPs->setPositionType(ParticleSystem::PositionType::Relative);
    scene->addChild(freePs);
    scene->addChild(relPs);
    // 10 particles over 5 s is 2 a second, so about one has been born after these 0.5 s.
    frames(30);
    ASSERT_EQ(freePs->getParticleCount(), relPs->getParticleCount());
    ASSERT_GT(freePs->getParticleCount(), 0u);
    for (size_t i = 0; i < freePs->getParticleCount(); ++i)
        EXPECT_EQ(freePs->getParticles()[i].pos, relPs->getParticles()[i].pos);

    // Moving the emitters: free particles keep their place in the world,
    // relative ones move along.
    freePs->setPosition(100, 50);
    relPs->setPosition(100, 50);
    const auto &p = freePs->getParticles()[0];
    // No frame runs between the move and these reads, so the stored positions are still the old
    // ones. A free particle at (12, -5) now lies at (-88, -55) as seen from the emitter moved by
    // (100, 50), while a relative one is still at (12, -5).
    Vec2 freeLocal = freePs->localPositionOf(p, freePs->getWorldToNodeTransform());
    Vec2 relLocal =
        relPs->localPositionOf(relPs->getParticles()[0], relPs->getWorldToNodeTransform());
    EXPECT_NEAR(freeLocal.x, p.pos.x - 100, 1e-3);
    EXPECT_NEAR(freeLocal.y, p.pos.y - 50, 1e-3);
    EXPECT_EQ(relLocal, p.pos);

    // Systems without a seed of their own still differ from one another.
    auto a = ParticleSystem::createWithConfig(steadyConfig(10, 5, -1));
    auto b = ParticleSystem::createWithConfig(steadyConfig(10, 5, -1));
    scene->addChild(a);
    scene->addChild(b);
    // At 2 a second the first particle is due at 0.5 s, and 40 frames are about 0.67 s.
    frames(40);
    ASSERT_GT(a->getParticleCount(), 0u);
    // The directions are compared because steadyConfig spreads them all round, so different seeds
    // show there at once.
    EXPECT_NE(a->getParticles()[0].dir, b->getParticles()[0].dir);
}

TEST_F(FxTest, RadiusEmittersCircleTheSourceInward) {
    ParticleConfig c = steadyConfig(4, 2, -1);  // one particle every 0.5 s
    c.emitterType = ParticleConfig::EmitterType::Radius;
    c.angle = 0;
    // This undoes the spread set by steadyConfig; the exact angle checked below needs a fixed
    // starting angle.
    c.angleVariance = 0;
    c.maxRadius = 40;
    c.minRadius = 0;
    c.rotatePerSecond = 90;
    auto ps = ParticleSystem::createWithConfig(c);
    scene->addChild(ps);
    // 75 frames are 1.25 s, with births at 0.5 s and 1 s, hence two particles.
    frames(75);
    ASSERT_EQ(ps->getParticleCount(), 2u);
    for (const auto &p : ps->getParticles()) {
        // The radius shrinks from 40 to 0 over 2 s, which is 20 units a second, while the angle
        // grows by 90 degrees a second. The older particle, at age 0.75, is thus at radius 25 and
        // 67.5 degrees. Ages stay small enough that atan2 does not wrap past 180.
        float age = 2 - p.timeToLive;
        EXPECT_NEAR(p.pos.length(), 40 - 20 * age, 0.01);
        EXPECT_NEAR(std::atan2(p.pos.y, p.pos.x) * 180 / 3.14159265, 90 * age, 0.01);
    }
}

// Counts draw calls and what they carry.
class CountingRenderer : public engine::Renderer {
public:
    int calls = 0, verts = 0, indices = 0;
    // Copied at each draw because the mode is put back afterwards, so blendMode() alone could not
    // tell what the quads were drawn with.
    BlendMode modeAtDraw = BlendMode::Normal;
    void drawTriangles(const engine::Texture *, const engine::Vertex *, int nv, const int *,
                       int ni) override {
        ++calls;
        verts += nv;
        indices += ni;
        modeAtDraw = mode_;
    }
    void pushClip(const engine::Rect &) override {}
    void popClip() override {}
    float pixelScale() const override { return 1; }
    void setBlendMode(BlendMode m) override { mode_ = m; }
    BlendMode blendMode() const override { return mode_; }

private:
    BlendMode mode_ = BlendMode::Normal;
};

TEST_F(FxTest, DrawsOneBatchOfQuadsWithItsBlendAndLights) {
    fxtest::writeSolidPng(res("particles/white.png"), 8, 8, {255, 255, 255, 255});
    ParticleConfig c = steadyConfig(40, 1, -1);
    // Without speed the particles pile up on the emitter, which gives the pixel test a spot that
    // is certain to be covered.
    c.speed = 0;
    c.startSize = c.finishSize = 10;
    c.startColor = c.finishColor = {1, 0.5f, 0, 1};
    c.blend = BlendMode::Additive;
    c.texture = "particles/white.png";
    auto ps = ParticleSystem::createWithConfig(c);
    ps->setPosition(100, 100);
    scene->addChild(ps);
    frames(30);
    size_t n = ps->getParticleCount();
    ASSERT_GT(n, 10u);

    CountingRenderer rec;
    scene->visit(rec, engine::DrawState{});
    EXPECT_EQ(rec.calls, 1);
    // A quad takes four corners and two triangles: about 20 particles, born in 0.5 s at 40 a
    // second, make 80 vertices and 120 indices in the one call.
    EXPECT_EQ(rec.verts, static_cast<int>(n * 4));
    EXPECT_EQ(rec.indices, static_cast<int>(n * 6));
    EXPECT_EQ(rec.modeAtDraw, BlendMode::Additive);
    EXPECT_EQ(rec.blendMode(), BlendMode::Normal);  // restored

    engine::Image img = draw(scene);
    engine::Color4B mid = img.at(100, 99);
    // Overlapping additive quads sum up, so red and green have only lower bounds. Blue is 0 in the
    // particle colour and adds nothing however many overlap.
    EXPECT_GT(mid.r, 200) << int(mid.r);
    EXPECT_GT(mid.g, 100);
    EXPECT_LT(mid.b, 20);
    EXPECT_EQ(img.at(10, 10).r, 0);  // far from the emitter: untouched

    // A named texture that is missing draws nothing (and does not crash).
    c.texture = "particles/none.png";
    auto missing = ParticleSystem::createWithConfig(c);
    // The first system has to go, or its batch would be counted by the second renderer too.
    scene->removeAllChildren();
    scene->addChild(missing);
    frames(10);
    CountingRenderer rec2;
    scene->visit(rec2, engine::DrawState{});
    EXPECT_EQ(rec2.calls, 0);
}

TEST_F(FxTest, LayoutTypesParticleAndArmature) {
    // Layout types are registered globally, not per loaded layout, so both are taken out again at
    // the end for the sake of other tests.
    engine::registerParticleLayoutType();
    fxtest::writeText(res("fx/glow.plist"), plist({{"maxParticles", integer("5")}}));
    fxtest::writeText(res("fx/arm.json"),
                      R"({"name":"arm","bones":[{"name":"b"}],
                          "movements":{"m":{"duration":4,"loop":true}}})");
    // The path is given without its ".json" ending.
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance().addArmatureFileInfo("fx/arm"));
    auto root = engine::LayoutReader::loadFromString(
        R"({"root":{"type":"Node","children":[
            {"type":"Particle","name":"p","file":"fx/glow.plist","x":10,"y":20},
            {"type":"Particle","name":"bad","file":"fx/none.plist"},
            {"type":"Armature","name":"a","armature":"arm","movement":"m","loop":0}]}})");
    ASSERT_NE(root, nullptr);
    auto p = std::dynamic_pointer_cast<ParticleSystem>(root->getChildByName("p"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 5);
    EXPECT_EQ(p->getPosition(), Vec2(10, 20));
    ASSERT_NE(root->getChildByName("bad"), nullptr);  // a plain node stands in
    auto a = std::dynamic_pointer_cast<engine::Armature>(root->getChildByName("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "m");
    // The movement's own data says loop true, so this shows that the layout's value wins over it.
    EXPECT_FALSE(a->getAnimation()->isLooping());  // "loop": 0 plays once
    engine::LayoutReader::unregisterType("Particle");
    engine::LayoutReader::unregisterType("Armature");
}

// The game's own particle files all read, within range, with their images.
TEST_F(FxTest, EveryParticleFileOfTheGameReads) {
    useRoot(WW_SOURCE_DIR);
    int files = 0;
    for (const auto &e :
         fxtest::fs::recursive_directory_iterator(fxtest::fs::path(WW_SOURCE_DIR) / "res")) {
        // Every .plist under res is taken for a particle file.
        if (e.path().extension() != ".plist") continue;
        ++files;
        // create() looks names up under the resource roots, so the path is cut down to the part
        // below res.
        std::string name =
            fxtest::fs::relative(e.path(), fxtest::fs::path(WW_SOURCE_DIR) / "res").string();
        SCOPED_TRACE(name);
        auto ps = ParticleSystem::create(name);
        ASSERT_NE(ps, nullptr);
        const ParticleConfig &c = ps->getConfig();
        EXPECT_GT(c.maxParticles, 0);
        EXPECT_LE(c.maxParticles, 500);
        EXPECT_GT(c.lifespan, 0);
        EXPECT_FALSE(c.texture.empty());
        EXPECT_NE(ps->getTexture(), nullptr) << c.texture;
        // Within its first second it shows particles.
        scene->addChild(ps);
        // The peak is kept, not the last count, because a short burst can be over before the
        // second ends.
        size_t most = 0;
        for (int i = 0; i < 60; ++i) {
            frames(1);
            most = std::max(most, ps->getParticleCount());
        }
        EXPECT_GT(most, 0u);
        // Taken out so that only one file's system is running at a time.
        ps->removeFromParent();
    }
    if (files == 0) GTEST_SKIP() << "no particle files yet";
}

}  // namespace

// Copies of a template (a list row, a page) keep their effects: the particle
// system and the armature come out as themselves, emitting and playing, with
// the armature's bones made once and its other children copied.
TEST_F(FxTest, CopiesOfATemplateKeepParticlesAndArmatures) {
    engine::registerParticleLayoutType();
    fxtest::writeText(res("fx/glow.plist"), plist({{"maxParticles", integer("5")}}));
    fxtest::writeText(res("fx/arm.json"),
                      R"({"name":"arm","bones":[{"name":"b1"},{"name":"b2"}],
                          "movements":{"m":{"duration":4,"loop":true}}})");
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance().addArmatureFileInfo("fx/arm"));
    auto tmpl = engine::LayoutReader::loadFromString(
        R"({"root":{"type":"Node","name":"row","children":[
            {"type":"Particle","name":"p","file":"fx/glow.plist","x":10,"y":20},
            {"type":"Armature","name":"a","armature":"arm","movement":"m","x":5,
             "children":[{"type":"Node","name":"badge"}]}]}})");
    ASSERT_NE(tmpl, nullptr);
    // Only the copy joins the scene; the template stays outside, so whatever runs below was
    // started by the copy itself.
    auto copy = engine::cloneNode(*tmpl);
    scene->addChild(copy);
    auto p = std::dynamic_pointer_cast<ParticleSystem>(copy->getChildByName("p"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getFile(), "fx/glow.plist");
    EXPECT_EQ(p->getTotalParticles(), 5);
    EXPECT_EQ(p->getPosition(), Vec2(10, 20));
    auto a = std::dynamic_pointer_cast<engine::Armature>(copy->getChildByName("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPosition().x, 5);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "m");
    // This layout has no "loop" key, so the movement's own setting, true, applies.
    EXPECT_TRUE(a->getAnimation()->isLooping());
    // The copied armature builds its bones from its data, so cloning must not copy the template's
    // bones on top of them. If it did, there would be five children here: two built, two copied
    // and the badge.
    EXPECT_EQ(a->getBones().size(), 2u);
    EXPECT_EQ(a->getChildrenCount(), 3u);  // two bones of its own and the badge
    ASSERT_NE(a->getChildByName("badge"), nullptr);
    frames(30);
    EXPECT_GT(p->getParticleCount(), 0u);
    EXPECT_GT(a->getAnimation()->getCurrentFrame(), 0);
    engine::LayoutReader::unregisterType("Particle");
    engine::LayoutReader::unregisterType("Armature");
}
