// Shared set-up for the engine core tests: a fresh director per test, a
// running scene, frames of 1/60 s, and a renderer that records what is drawn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "headless_fixture.h"

namespace enginetest {

using wwtest::kFrame;

class CoreTest : public wwtest::DirectorTest {
protected:
    // A touch at a point, delivered in the next frame.
    static void tap(engine::Vec2 p) {
        dir().queueTouch(engine::TouchPhase::Began, p);
        dir().queueTouch(engine::TouchPhase::Ended, p);
        frames(1);
    }
};

// Records draws as the names of the nodes that drew, and clip pushes.
class RecordingRenderer : public engine::Renderer {
public:
    std::vector<std::string> log;
    void drawTriangles(const engine::Texture *, const engine::Vertex *, int, const int *,
                       int) override {}
    void pushClip(const engine::Rect &r) override {
        log.push_back("clip " + std::to_string(static_cast<int>(r.size.width)) + "x" +
                      std::to_string(static_cast<int>(r.size.height)));
    }
    void popClip() override { log.push_back("unclip"); }
    float pixelScale() const override { return 1; }
    void setBlendMode(engine::BlendMode m) override { mode_ = m; }
    engine::BlendMode blendMode() const override { return mode_; }

private:
    engine::BlendMode mode_ = engine::BlendMode::Normal;
};

// A node that logs its name when drawn, with the opacity it was drawn at.
class DrawLogNode : public engine::Node {
public:
    explicit DrawLogNode(std::string n) { setName(std::move(n)); }
    void draw(engine::Renderer &r, const engine::DrawState &s) override {
        auto *rec = dynamic_cast<RecordingRenderer *>(&r);
        if (rec) rec->log.push_back(getName());
        lastOpacity = s.opacity;
        lastWorld = s.toWorld;
    }
    uint8_t lastOpacity = 0;
    engine::AffineTransform lastWorld;
};

}  // namespace enginetest
