/*
 * Reads particle effects from XML property lists, simulates them and draws them. parseConfig turns
 * the text into a clamped ParticleConfig, applyConfig resets a system to it, update emits and ages
 * particles frame by frame, and draw turns the living ones into quads for a single triangle call.
 * Each system seeds its own random sequence from a shared counter, so the same order of creation
 * gives the same effects. The end registers builders and copiers for the Particle and Armature
 * layout types.
 */
#include "engine/particles.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <numbers>

#include "engine/armature.h"
#include "engine/file_utils.h"
#include "engine/layout_reader.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// Property lists of ours are a few kilobytes; anything this big is not one.
constexpr size_t kMaxFileBytes = 4u << 20;
// Magnitudes beyond this are typos; they would only overflow the physics.
constexpr float kMaxMagnitude = 1e6f;
// Upper limits for lifespans and sizes read from a file; larger values are clamped to them with a
// warning.
constexpr float kMaxLifespan = 3600;
constexpr float kMaxSize = 1e4f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Goes up by one for each system constructed. Setting it back to 0 makes the following systems
// repeat the earlier seeds.
uint32_t gSeedCounter = 0;

uint32_t nextSeed() {
    // splitmix-style scramble of the counter so neighbouring systems differ.
    uint32_t z = ++gSeedCounter * 0x9e3779b9u;
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    z ^= z >> 16;
    // Zero is replaced because the xorshift in random11 maps 0 to 0 and would return the same
    // number for good.
    return z ? z : 1;
}

std::string shortNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The argument order matters for NaN: the comparison in std::max fails, so NaN comes out as lo.
float clampf(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }

// Values of one <dict>, by key: numbers (from <real>, <integer>, <true/>,
// <false/> or numeric <string>) and texts.
struct PlistDict {
    // A numeric <string> is stored in both maps, so a reader can ask for either form. A repeated
    // key overwrites the earlier value.
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;
    std::vector<std::string> notFinite;  // keys whose number was NaN or infinite
};

// The whole text must be one number, apart from blanks around it: " 12 " gives 12, "12px" fails.
// `out` is left alone on failure. strtod also accepts "nan" and "inf", so callers check for finite
// values themselves.
bool parseNumber(const char *text, double &out) {
    if (!text) return false;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (!*text) return false;
    char *end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end) return false;
    out = v;
    return true;
}

// Gives nullopt when the text is not XML or has no dict. A single bad value does not fail the
// file; its key is left out and the default applies later.
std::optional<PlistDict> readDict(const std::string &xml, const std::string &what) {
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!res) {
        logWarn("particle file " + what + " is not XML: " + res.description() + " at byte " +
                std::to_string(res.offset));
        return std::nullopt;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    // A bare <dict> as the root is accepted too.
    if (!dict) dict = doc.child("dict");
    if (!dict) {
        logWarn("particle file " + what + " has no <plist><dict>");
        return std::nullopt;
    }
    PlistDict out;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // parse_default drops comments and blank text, so the next sibling is the element after
        // the key. If that is another <key>, its kind matches no branch below and the first key is
        // ignored.
        pugi::xml_node value = key.next_sibling();
        if (!value) break;
        const std::string name = key.child_value();
        const std::string kind = value.name();
        double v = 0;
        if (kind == "real" || kind == "integer") {
            if (!parseNumber(value.child_value(), v)) continue;
            if (!std::isfinite(v)) {
                out.notFinite.push_back(name);
                continue;
            }
            out.numbers[name] = v;
        } else if (kind == "true" || kind == "false") {
            out.numbers[name] = kind == "true" ? 1 : 0;
        } else if (kind == "string") {
            out.texts[name] = value.child_value();
            if (parseNumber(value.child_value(), v)) {
                if (std::isfinite(v))
                    out.numbers[name] = v;
                else
                    out.notFinite.push_back(name);
            }
        }
    }
    return out;
}

BlendMode blendFrom(double src, double dst) {
    // GL_ONE = 1; GL_SRC_ALPHA = 770; GL_ONE_MINUS_SRC_ALPHA = 771.
    if (dst == 1 && (src == 770 || src == 1)) return BlendMode::Additive;
    return BlendMode::Normal;
}

}  // namespace

// Joins and normalises to a relative name, or gives "" if that is impossible. Folder "fx/" with
// "../img/./a.png" becomes "img/a.png", while "../../a.png" climbs above the root and gives "".
std::string joinResourcePath(const std::string &folder, const std::string &name) {
    if (name.empty()) return "";
    // A name with a leading slash is not joined to the folder, so that the next line still sees
    // the slash and rejects it. Joined, "fx/" and "/a.png" would pass as "fx/a.png".
    std::string whole = (name[0] == '/' || name[0] == '\\') ? name : folder + name;
    if (!whole.empty() && (whole[0] == '/' || whole[0] == '\\')) return "";
    std::vector<std::string> parts;
    size_t start = 0;
    // The last round sets start to size + 1, which ends the loop. A trailing separator leaves
    // start equal to size, and the empty part from there is dropped.
    while (start <= whole.size()) {
        size_t end = whole.find_first_of("/\\", start);
        if (end == std::string::npos) end = whole.size();
        std::string part = whole.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return "";
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string out;
    for (const auto &p : parts) {
        if (!out.empty()) out += '/';
        out += p;
    }
    return FileUtils::isResourceName(out) ? out : "";
}

// ---------------------------------------------------------------- parsing

std::optional<ParticleConfig> ParticleSystem::parseConfig(const std::string &xml,
                                                          const std::string &folder,
                                                          const std::string &what) {
    // Checked before parsing, so an oversized text is never built into a document.
    if (xml.size() > kMaxFileBytes) {
        logWarn("particle file " + what + " is too large (" + std::to_string(xml.size()) +
                " bytes)");
        return std::nullopt;
    }
    auto dict = readDict(xml, what);
    if (!dict) return std::nullopt;
    for (const auto &k : dict->notFinite)
        logWarn("particle file " + what + ": " + k + " is not a finite number; default used");

    ParticleConfig c;
    // Looks up one number with a default and a range. A missing key gives the default without a
    // warning; a value outside the range is clamped and logged, so a particleLifespan of 5000
    // becomes 3600.
    auto num = [&](const char *key, float def, float lo = -kMaxMagnitude,
                   float hi = kMaxMagnitude) {
        auto it = dict->numbers.find(key);
        if (it == dict->numbers.end()) return def;
        double v = it->second;
        if (v < lo || v > hi) {
            logWarn("particle file " + what + ": " + key + " = " + shortNumber(v) +
                    " clamped to [" + shortNumber(lo) + ", " + shortNumber(hi) + "]");
            v = std::clamp(v, static_cast<double>(lo), static_cast<double>(hi));
        }
        return static_cast<float>(v);
    };
    auto colour = [&](const std::string &prefix, Color4F def) {
        // Negative channels are let through because emitOne clamps the sum of base and variance to
        // 0..1. The joined key strings live until each call of num returns, so c_str() stays
        // valid.
        return Color4F{num((prefix + "Red").c_str(), def.r, -1, 1),
                       num((prefix + "Green").c_str(), def.g, -1, 1),
                       num((prefix + "Blue").c_str(), def.b, -1, 1),
                       num((prefix + "Alpha").c_str(), def.a, -1, 1)};
    };

    // The cast drops the fraction: 12.7 gives 12.
    c.maxParticles = static_cast<int>(num("maxParticles", 100, 0, kMaxParticles));
    // A negative duration means that emission does not end by itself; update tests for it.
    c.duration = num("duration", -1, -1, kMaxMagnitude);
    // Exactly 1 selects Radius; any other number is Gravity.
    c.emitterType = num("emitterType", 0) == 1 ? ParticleConfig::EmitterType::Radius
                                               : ParticleConfig::EmitterType::Gravity;
    c.angle = num("angle", 90);
    c.angleVariance = num("angleVariance", 0);
    c.lifespan = num("particleLifespan", 1, 0, kMaxLifespan);
    c.lifespanVariance = num("particleLifespanVariance", 0, 0, kMaxLifespan);
    c.startSize = num("startParticleSize", 10, 0, kMaxSize);
    c.startSizeVariance = num("startParticleSizeVariance", 0, 0, kMaxSize);
    // A negative finish size means the particle keeps its start size; emitOne tests for it.
    c.finishSize = num("finishParticleSize", -1, -1, kMaxSize);
    c.finishSizeVariance = num("finishParticleSizeVariance", 0, 0, kMaxSize);
    c.rotationStart = num("rotationStart", 0);
    c.rotationStartVariance = num("rotationStartVariance", 0);
    c.rotationEnd = num("rotationEnd", 0);
    c.rotationEndVariance = num("rotationEndVariance", 0);
    c.startColor = colour("startColor", {1, 1, 1, 1});
    c.startColorVariance = colour("startColorVariance", {0, 0, 0, 0});
    c.finishColor = colour("finishColor", {1, 1, 1, 0});
    c.finishColorVariance = colour("finishColorVariance", {0, 0, 0, 0});
    c.sourcePosition = {num("sourcePositionx", 0), num("sourcePositiony", 0)};
    c.sourcePositionVariance = {num("sourcePositionVariancex", 0),
                                num("sourcePositionVariancey", 0)};
    c.speed = num("speed", 0);
    c.speedVariance = num("speedVariance", 0);
    c.gravity = {num("gravityx", 0), num("gravityy", 0)};
    c.radialAccel = num("radialAcceleration", 0);
    c.radialAccelVariance = num("radialAccelVariance", 0);
    c.tangentialAccel = num("tangentialAcceleration", 0);
    c.tangentialAccelVariance = num("tangentialAccelVariance", 0);
    c.maxRadius = num("maxRadius", 0);
    c.maxRadiusVariance = num("maxRadiusVariance", 0);
    c.minRadius = num("minRadius", 0);
    c.rotatePerSecond = num("rotatePerSecond", 0);
    c.rotatePerSecondVariance = num("rotatePerSecondVariance", 0);
    c.blend = blendFrom(num("blendFuncSource", 770), num("blendFuncDestination", 771));

    auto tex = dict->texts.find("textureFileName");
    if (tex != dict->texts.end() && !tex->second.empty()) {
        // The name is taken relative to the particle file's folder. After a rejection c.texture
        // stays empty and draw passes a null texture, unlike a named image that fails to load,
        // which draws nothing.
        c.texture = joinResourcePath(folder, tex->second);
        if (c.texture.empty())
            logWarn("particle file " + what + ": texture name rejected: " + tex->second);
    }
    if (dict->texts.count("textureImageData"))
        logOnce("particle-embedded:" + what,
                "particle file " + what + ": embedded image data is not read");
    return c;
}

// ----------------------------------------------------------------- system

ParticleSystem::ParticleSystem() : rng_(nextSeed()) { applyConfig(config_); }

void ParticleSystem::resetSeedCounter() { gSeedCounter = 0; }

// Gives null if the name is not a resource name, the file is missing or unreadable, or its text
// does not parse.
std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string &path) {
    auto &fu = FileUtils::getInstance();
    if (!FileUtils::isResourceName(path) || !fu.isFileExist(path)) {
        logWarn("particle file not found: " + path);
        return nullptr;
    }
    auto text = fu.readText(path);
    if (!text) return nullptr;
    size_t slash = path.find_last_of("/\\");
    // Keeps the slash, since joinResourcePath simply appends: "fx/a.plist" gives "fx/", and a file
    // without a folder gives "".
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    auto config = parseConfig(*text, folder, path);
    if (!config) return nullptr;
    auto ps = createWithConfig(*config);
    // Remembered so that a copy can be made from the same file.
    ps->file_ = path;
    return ps;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig &config) {
    auto ps = make<ParticleSystem>();
    ps->applyConfig(config);
    ps->loadTexture();
    return ps;
}

// Starts the system over: live particles, the emission rate and the loaded texture are all
// dropped. Changes such as setEmissionRate must therefore come after it.
void ParticleSystem::applyConfig(const ParticleConfig &c) {
    config_ = c;
    // Clamped again because a config can also come from code and not through parseConfig.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticles);
    particles_.clear();
    // Emission stops at this count, so adding particles does not reallocate the vector.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    // The rate that keeps the system just full: 100 particles living 2 seconds need 50 per second.
    // A zero lifespan gives rate 0, and update then emits nothing.
    emissionRate_ =
        config_.lifespan > 0 ? static_cast<float>(config_.maxParticles) / config_.lifespan : 0.0f;
    texture_.reset();
    // Lets loadTexture try again, now with the new config's image name.
    textureTried_ = false;
    resetSystem();
}

void ParticleSystem::setEmissionRate(float rate) {
    // Zero, negative, NaN and infinite rates become 0, which update treats as no emission, so it
    // does not divide by zero.
    emissionRate_ = std::isfinite(rate) && rate > 0 ? std::min(rate, 1e6f) : 0.0f;
}

// Ends emission but leaves living particles to run out their time. resetSystem is the one that
// clears them.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Cleanup (removal, a dialog closed) drops the per-frame update: a system
    // added again (the dialog shown a second time, a pooled effect) gets it
    // back here.
    scheduleUpdate();
    loadTexture();
}

// Called from create, onEnter and draw, because an output may appear late. Once a backend exists
// there is one attempt, so a failing image is not looked up again each frame.
void ParticleSystem::loadTexture() const {
    if (textureTried_ || config_.texture.empty()) return;
    auto &cache = TextureCache::getInstance();
    if (!cache.backend()) return;  // tried again once there is an output
    textureTried_ = true;
    texture_ = cache.addImage(config_.texture);
}

float ParticleSystem::random11() {
    // xorshift32: small, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly. Dividing by 2^23 gives 0 up to just under 2, so the
    // result runs from -1 up to just below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

// The order of the random11 calls is part of the result: adding, removing or moving one changes
// the look of every later particle of the same seed. The braced lists below keep that order, as
// they are evaluated left to right.
void ParticleSystem::emitOne(Vec2 worldOrigin) {
    const ParticleConfig &c = config_;
    Particle p;
    // A variance larger than the lifespan can give a negative time, which is held at 0. Such a
    // particle is removed in the same update.
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * random11());
    // The divisor for all rates below; the floor keeps a lifetime of 0 from dividing by zero.
    const float life = std::max(p.timeToLive, 1e-4f);

    p.start = {c.sourcePosition.x + c.sourcePositionVariance.x * random11(),
               c.sourcePosition.y + c.sourcePositionVariance.y * random11()};
    p.pos = p.start;
    // Where the node was in the world at emission; localPositionOf needs it to leave particles
    // behind a moving node.
    p.origin = worldOrigin;

    auto clamp01 = [](float v) { return clampf(v, 0, 1); };
    // Both end colours are clamped before the difference is taken, so the fade between them stays
    // within 0..1.
    Color4F s{clamp01(c.startColor.r + c.startColorVariance.r * random11()),
              clamp01(c.startColor.g + c.startColorVariance.g * random11()),
              clamp01(c.startColor.b + c.startColorVariance.b * random11()),
              clamp01(c.startColor.a + c.startColorVariance.a * random11())};
    Color4F e{clamp01(c.finishColor.r + c.finishColorVariance.r * random11()),
              clamp01(c.finishColor.g + c.finishColorVariance.g * random11()),
              clamp01(c.finishColor.b + c.finishColorVariance.b * random11()),
              clamp01(c.finishColor.a + c.finishColorVariance.a * random11())};
    p.color = s;
    // Change per second: alpha from 1 to 0 over 2 seconds is -0.5.
    p.deltaColor = {(e.r - s.r) / life, (e.g - s.g) / life, (e.b - s.b) / life, (e.a - s.a) / life};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    p.size = startSize;
    if (c.finishSize < 0) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * random11());
        p.deltaSize = (endSize - startSize) / life;
    }

    float rotStart = c.rotationStart + c.rotationStartVariance * random11();
    float rotEnd = c.rotationEnd + c.rotationEndVariance * random11();
    p.rotation = rotStart;
    p.deltaRotation = (rotEnd - rotStart) / life;

    // Counted from the positive x axis towards positive y, so 90 degrees points to (0, 1).
    float a = (c.angle + c.angleVariance * random11()) * kDegToRad;
    if (c.emitterType == ParticleConfig::EmitterType::Gravity) {
        float speed = c.speed + c.speedVariance * random11();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVariance * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * random11();
    } else {
        p.radius = std::max(0.0f, c.maxRadius + c.maxRadiusVariance * random11());
        // The radius runs from its start to minRadius over the lifetime: from 100 to 0 in 2
        // seconds is -50 per second.
        p.deltaRadius = (c.minRadius - p.radius) / life;
        p.angle = a;
        // Holds radians per second in spite of its name, as update adds it straight to the angle
        // in radians.
        p.degreesPerSecond =
            (c.rotatePerSecond + c.rotatePerSecondVariance * random11()) * kDegToRad;
        p.pos = p.start + Vec2(std::cos(a), std::sin(a)) * p.radius;
    }
    particles_.push_back(p);
}

// Emits first and then ages everything, so new particles already move by the full dt in this call.
void ParticleSystem::update(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    NodePtr self = shared_from_this();  // the auto-removal below may drop the last owner
    const size_t cap = static_cast<size_t>(config_.maxParticles);

    if (active_) {
        if (emissionRate_ > 0) {
            // At 50 per second the interval is 0.02, so a step of 0.05 emits two and leaves 0.01
            // for the next frame.
            const double interval = 1.0 / emissionRate_;
            if (particles_.size() < cap) emitCounter_ += dt;
            // Worked out once per update, so particles emitted in the same step share one origin.
            Vec2 origin = getNodeToWorldTransform().apply({0, 0});
            // The small allowance lets a counter that rounding left just short of an interval
            // still emit on time.
            while (particles_.size() < cap && emitCounter_ + 1e-9 >= interval) {
                emitOne(origin);
                emitCounter_ -= interval;
            }
            // A full system does not save up a burst for when room appears.
            if (emitCounter_ > interval) emitCounter_ = interval;
        }
        elapsed_ += dt;
        // Tested after emission, so a duration of 0 still emits during one update.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }

    const bool gravity = config_.emitterType == ParticleConfig::EmitterType::Gravity;
    for (size_t i = 0; i < particles_.size();) {
        Particle &p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap and i stays, so the moved one is processed next.
            // This avoids shifting the vector but does not keep the particles in order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravity) {
            // Radial and tangential pulls act around the emitter's source point.
            Vec2 rel = p.pos - config_.sourcePosition;
            float len = rel.length();
            // At the source point itself there is no direction, so both pulls are zero there and
            // gravity alone acts.
            Vec2 radial = len > 0 ? rel / len : Vec2();
            // Tangential: the radial direction turned a quarter counter-clockwise.
            Vec2 tangential(-radial.y, radial.x);
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity changes before position, so this step already moves with the new velocity.
            p.dir += acc * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            // Held at 0, since a negative radius would throw the particle to the opposite side.
            p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
            p.pos = p.start + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Waits until emission has stopped and the last particle is gone. It stays the last step
    // because removal may take away the node's other owners.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent();
}

// Relative particles move with the node. Otherwise the emission point is brought back into node
// space: if the node went from (100, 0) to (150, 0) without turning or scaling, the origin becomes
// (-50, 0) and the particle stays put on screen.
Vec2 ParticleSystem::localPositionOf(const Particle &p, const AffineTransform &worldToNode) const {
    if (positionType_ == PositionType::Relative) return p.pos;
    // Free: the emission origin stays where it was in the world.
    return p.pos + worldToNode.apply(p.origin);
}

void ParticleSystem::draw(Renderer &r, const DrawState &state) {
    if (particles_.empty() || state.opacity == 0) return;
    loadTexture();
    if (!config_.texture.empty() && !texture_) return;  // named image missing: drawn as nothing
    const AffineTransform toNode = state.toWorld.inverted();
    // clear keeps the capacity, so the buffers are reused from frame to frame.
    verts_.clear();
    indices_.clear();
    verts_.reserve(particles_.size() * 4);
    indices_.reserve(particles_.size() * 6);
    const float tintR = state.color.r / 255.0f, tintG = state.color.g / 255.0f,
                tintB = state.color.b / 255.0f, tintA = state.opacity / 255.0f;
    // Clamps before scaling, so small overshoots from the stepwise fade cannot wrap around: 0.5
    // gives 128, 1.02 gives 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clampf(v, 0, 1) * 255.0f)); };
    for (const Particle &p : particles_) {
        if (p.size <= 0 || p.color.a <= 0) continue;
        Vec2 c = localPositionOf(p, toNode);
        float h = p.size * 0.5f;
        float rad = p.rotation * kDegToRad;
        float cs = std::cos(rad), sn = std::sin(rad);
        // Corners counter-clockwise from the bottom-left, turned clockwise.
        const Vec2 offs[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        // v grows downwards, so the bottom-left corner takes v = 1 and the image stands upright.
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        Color4B col{byte(p.color.r * tintR), byte(p.color.g * tintG), byte(p.color.b * tintB),
                    byte(p.color.a * tintA)};
        // A faint particle can still round to alpha 0 after the tint, so it is tested again.
        if (col.a == 0) continue;
        // Taken before the four corners are added; the second quad has base 4 and indices 4, 5, 6,
        // 4, 6, 7.
        int base = static_cast<int>(verts_.size());
        for (int k = 0; k < 4; ++k) {
            Vec2 o = offs[k];
            // At 90 degrees the corner (h, h) goes to (h, -h), a clockwise turn.
            Vec2 local(c.x + o.x * cs + o.y * sn, c.y - o.x * sn + o.y * cs);
            verts_.push_back(Vertex{state.toWorld.apply(local), uvs[k], col});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    }
    if (verts_.empty()) return;
    BlendMode before = r.blendMode();
    if (config_.blend != before) r.setBlendMode(config_.blend);
    r.drawTriangles(texture_.get(), verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                    static_cast<int>(indices_.size()));
    // Puts back the mode found on entry, so nodes drawn later are not affected.
    if (config_.blend != before) r.setBlendMode(before);
}

// ----------------------------------------------------------------- layouts

void registerParticleLayoutType() {
    // Registers a builder that reads layout fields and a copier that takes an existing node. Both
    // may return null, for example when no file is named or the node is of another type.
    LayoutReader::registerType("Particle", [](const LayoutFields &f) -> NodePtr {
        std::string file = f.text("file");
        if (file.empty()) {
            logWarn("layout Particle without a file");
            return nullptr;
        }
        return ParticleSystem::create(file);
    }, [](const Node &n) -> NodePtr {
        auto *from = dynamic_cast<const ParticleSystem *>(&n);
        if (!from) return nullptr;
        ParticleSystemPtr c;
        // The file is read again first. The stored config serves systems made from code and files
        // that no longer load.
        if (!from->getFile().empty()) c = ParticleSystem::create(from->getFile());
        if (!c) c = ParticleSystem::createWithConfig(from->getConfig());
        if (!c) return nullptr;
        c->setPositionType(from->getPositionType());
        c->setAutoRemoveOnFinish(from->isAutoRemoveOnFinish());
        c->setDuration(from->getDuration());
        // Set after creation, which has just worked out a rate from the config. Living particles
        // are not copied; the copy starts empty.
        c->setEmissionRate(from->getEmissionRate());
        // Comes after setDuration because stopSystem takes the elapsed time from the duration.
        if (!from->isActive()) c->stopSystem();
        return c;
    });
    LayoutReader::registerType("Armature", [](const LayoutFields &f) -> NodePtr {
        // The armature's name: "armature", else the node's own "name".
        auto arm = Armature::create(f.text("armature", f.text("name")));
        if (!arm) return nullptr;
        std::string movement = f.text("movement");
        if (!movement.empty())
            arm->getAnimation()->play(movement, static_cast<int>(f.number("loop", -1)));
        return arm;
    }, [](const Node &n) -> NodePtr {
        auto *from = dynamic_cast<const Armature *>(&n);
        if (!from) return nullptr;
        auto arm = Armature::create(from->getArmatureName());
        if (!arm) return nullptr;
        const ArmatureAnimation *anim = from->getAnimation();
        // The speed is set before play. A paused template gives a copy that plays, since nothing
        // pauses it afterwards; a stopped one gives a copy on which play is not called.
        arm->getAnimation()->setSpeedScale(anim->getSpeedScale());
        // The copy starts what the template plays, from its first frame.
        if (!anim->getCurrentMovementID().empty() && (anim->isPlaying() || anim->isPaused()))
            arm->getAnimation()->play(anim->getCurrentMovementID(), anim->isLooping() ? 1 : 0);
        return arm;
    });
}

}  // namespace engine
