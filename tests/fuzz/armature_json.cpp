// Skeletal animation files: read a fuzzed file, pose every movement at
// several frames and play each once, and check that poses stay finite.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_check.h"

#include "engine/armature.h"
#include "engine/log.h"

namespace {

using fuzzcheck::check;

}  // namespace

// Logs errors only, as a run goes through a great many malformed files.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    engine::setLogLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    auto parsed = engine::parseArmatureJson(text, "fuzz/", "fuzz", "fallback");
    // A rejected file is a normal outcome; the checks below apply to what the parser accepts.
    if (!parsed) return 0;
    // Without images, so no texture is asked for.
    auto d = std::make_shared<engine::ArmatureData>(*parsed);
    for (auto &b : d->bones) b.image.clear();
    check(!d->bones.empty(), "an armature has bones");
    check(d->frameRate >= 1, "frame rate at least 1");
    // Compared as signed numbers because bone 0 can only pass with a negative parent. With this
    // order, one pass from front to back meets each parent before its children.
    for (size_t i = 0; i < d->bones.size(); ++i)
        check(d->bones[i].parent < static_cast<int>(i), "parents come earlier");
    auto arm = engine::make<engine::Armature>(d);
    int reports = 0;
    arm->getAnimation()->setMovementEventCallFunc(
        [&](engine::Armature *, engine::MovementEventType, const std::string &) { ++reports; });
    for (const auto &[name, m] : d->movements) {
        check(m.duration > 0 && std::isfinite(m.duration), "durations positive");
        // The start, a point between, the end and a frame past the end: a duration of 10 gives 0,
        // 3.7, 10 and 15. The last one must still give a finite pose.
        for (float f : {0.0f, m.duration * 0.37f, m.duration, m.duration + 5}) {
            arm->applyPose(&m, f);
            for (const auto &bone : arm->getBones()) {
                engine::Vec2 p = bone->getPosition();
                check(std::isfinite(p.x) && std::isfinite(p.y) &&
                          std::isfinite(bone->getRotation()) && std::isfinite(bone->getScaleX()) &&
                          std::isfinite(bone->getScaleY()),
                      "poses finite");
            }
        }
        arm->getAnimation()->play(name, 0);
        // At most 8 steps of 0.5 s, so 4 s of play; without the limit a movement that loops would
        // never let the input finish.
        for (int i = 0; i < 8 && arm->getAnimation()->isPlaying(); ++i) arm->update(0.5f);
    }
    return 0;
}
