// Particle property lists: read a fuzzed file, run the system for a few
// frames and draw it, and check that every value stays in range and every
// drawn point is finite.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/renderer.h"

namespace {

using fuzzcheck::check;

// False for NaN as well as for both infinities, in either coordinate.
bool finite(engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Takes the place of a real renderer: it draws nothing and checks the geometry that the particle
// system hands over.
class CheckingRenderer : public engine::Renderer {
public:
    void drawTriangles(const engine::Texture *, const engine::Vertex *v, int nv, const int *idx,
                       int ni) override {
        for (int i = 0; i < nv; ++i) check(finite(v[i].pos), "drawn points are finite");
        // With 4 vertices only the indices 0 to 3 pass; a larger one would make a real renderer
        // read past the array.
        for (int i = 0; i < ni; ++i) check(idx[i] >= 0 && idx[i] < nv, "indices in range");
    }
    void pushClip(const engine::Rect &) override {}
    void popClip() override {}
    float pixelScale() const override { return 1; }
    // Remembered so that code which reads the mode, changes it and puts it back sees consistent
    // values.
    void setBlendMode(engine::BlendMode m) override { mode_ = m; }
    engine::BlendMode blendMode() const override { return mode_; }

private:
    engine::BlendMode mode_ = engine::BlendMode::Normal;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    engine::setLogLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    auto config = engine::ParticleSystem::parseConfig(text, "main/", "fuzz");
    // Text that does not parse ends the input here without a finding.
    if (!config) return 0;
    check(
        config->maxParticles >= 0 && config->maxParticles <= engine::ParticleSystem::kMaxParticles,
        "maxParticles within its cap");
    check(std::isfinite(config->lifespan) && config->lifespan >= 0, "lifespan finite, >= 0");
    // Only finiteness is asked of these; unlike lifespan, they may be negative.
    check(std::isfinite(config->duration) && std::isfinite(config->speed) &&
              finite(config->gravity) && finite(config->sourcePositionVariance),
          "numbers finite");
    // The name comes from the fuzzed text, so it must be empty or pass the resource name test
    // before a system is made from it.
    check(config->texture.empty() || engine::FileUtils::isResourceName(config->texture),
          "texture is a resource name");
    auto ps = engine::ParticleSystem::createWithConfig(*config);
    CheckingRenderer r;
    // Half a second in 30 steps, with the count checked after each one, so a brief excess is
    // caught too.
    for (int i = 0; i < 30; ++i) {
        ps->update(1.0f / 60.0f);
        // The cast relies on the check above that maxParticles is not negative; a negative value
        // would wrap to a huge limit and this check could not fail.
        check(ps->getParticleCount() <= static_cast<size_t>(config->maxParticles),
              "never more particles than the maximum");
    }
    // Drawn after the updates, so the vertices come from particles that have already moved.
    ps->draw(r, engine::DrawState{});
    return 0;
}
