// Particle systems read from XML property-list files: a <dict> of emitter
// keys (maxParticles, duration, emitterType, angle, speed, gravityx, ...,
// textureFileName) holding <real>, <integer> or <string> values. A system emits
// maxParticles / particleLifespan particles a second while active, for its
// duration (-1: for ever), and draws them as one batch of textured quads.
//
// Reading never throws: a missing or malformed file gives null (logged); a
// number that is not finite takes the key's default; counts, sizes and
// lifetimes out of range are clamped (at most kMaxParticles particles).
//
// Randomness is deterministic: each system draws from its own generator,
// seeded from a process-wide counter of created systems (or setSeed), so a
// headless run draws the same picture every time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/types.h"

namespace engine {

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
};

// Everything an emitter file says, with its defaults.
struct ParticleConfig {
    enum class EmitterType { Gravity = 0, Radius = 1 };

    int maxParticles = 100;
    float duration = -1;  // seconds; negative: for ever
    EmitterType emitterType = EmitterType::Gravity;
    float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x
    float lifespan = 1, lifespanVariance = 0;
    float startSize = 10, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0;       // -1: stays at the start size
    float rotationStart = 0, rotationStartVariance = 0;  // degrees, clockwise
    float rotationEnd = 0, rotationEndVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0};
    Color4F finishColor, finishColorVariance{0, 0, 0, 0};
    Vec2 sourcePosition;          // emission point in the node's space
    Vec2 sourcePositionVariance;  // +- this around it
    // Gravity emitters.
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    // Radius emitters: particles circle the source from maxRadius to minRadius.
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees
    BlendMode blend = BlendMode::Normal;
    // The texture as a resource name ("" for plain squares).
    std::string texture;
};

class ParticleSystem : public Node {
public:
    static constexpr int kMaxParticles = 2000;

    // Where particles live once emitted: Free leaves them in the parent's
    // space (a moving emitter draws a trail), Relative moves them with it.
    enum class PositionType { Free, Relative };

    struct Particle {
        Vec2 pos;     // offset from the emission origin, node units
        Vec2 origin;  // Free: world point of the node's origin at emission
        Vec2 start;   // emission point (radius emitters circle it)
        Vec2 dir;     // velocity (gravity emitters)
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius emitters
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

    ParticleSystem();

    // Loads the property list `path` (a resource name, e.g.
    // "main/stars_shankai.plist"). Null (logged) when it is missing or invalid.
    static std::shared_ptr<ParticleSystem> create(const std::string &path);
    static std::shared_ptr<ParticleSystem> createWithConfig(const ParticleConfig &config);

    // Parses property-list text; `folder` is the resource folder the texture
    // name is relative to ("main/"), `what` names it in log lines.
    static std::optional<ParticleConfig> parseConfig(const std::string &xml,
                                                     const std::string &folder,
                                                     const std::string &what);

    std::string typeName() const override { return "Particle"; }

    // Stops emitting; live particles finish their lives.
    void stopSystem();
    // Drops every particle and starts emitting again from the beginning.
    void resetSystem();
    // True while emitting (until the duration ends or stopSystem).
    bool isActive() const { return active_; }
    // With this on, the system removes itself once it is inactive and empty.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }

    // Restarts the generator; the same seed gives the same particles.
    void setSeed(uint32_t seed) { rng_ = seed ? seed : 0x9e3779b9u; }
    // The counter new systems take their seeds from starts over.
    static void resetSeedCounter();

    float getEmissionRate() const { return emissionRate_; }  // particles a second
    void setEmissionRate(float rate);
    float getDuration() const { return config_.duration; }
    void setDuration(float d) { config_.duration = d; }
    int getTotalParticles() const { return config_.maxParticles; }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle> &getParticles() const { return particles_; }
    const ParticleConfig &getConfig() const { return config_; }
    // The file it was read from ("" when made from a config).
    const std::string &getFile() const { return file_; }
    const TexturePtr &getTexture() const { return texture_; }
    BlendMode getBlendMode() const { return config_.blend; }

    // The point a particle is drawn at, in this node's space.
    Vec2 localPositionOf(const Particle &p, const AffineTransform &worldToNode) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer &r, const DrawState &state) override;

private:
    void applyConfig(const ParticleConfig &c);
    void emitOne(Vec2 worldOrigin);
    float random11();  // uniform in [-1, 1]
    void loadTexture() const;

    ParticleConfig config_;
    std::string file_;
    std::vector<Particle> particles_;
    float emissionRate_ = 0;
    double emitCounter_ = 0;
    double elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::Free;
    uint32_t rng_ = 1;
    mutable TexturePtr texture_;
    mutable bool textureTried_ = false;
    mutable std::vector<Vertex> verts_;
    mutable std::vector<int> indices_;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

// Joins a file name to the resource folder it is relative to and resolves
// "." and ".." lexically ("main/" + "../particles/a.png" -> "particles/a.png").
// "" when the result would leave the resource roots.
std::string joinResourcePath(const std::string &folder, const std::string &name);

// Registers the layout node types of the effects: "Particle" (field "file")
// and "Armature" (fields "armature" or else "name" for the armature's name,
// "movement" and "loop": -1 its own setting, 0 once, 1 looping). Call once at start,
// before any layout is read.
void registerParticleLayoutType();

}  // namespace engine
