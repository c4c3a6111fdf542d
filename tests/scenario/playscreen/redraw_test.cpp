// Drawing only what changed must give the same pixels as drawing every
// frame whole: checked frame by frame through the menu, a level's start with
// its first-visit help, tracing, the level's end and a dialog.
#include <algorithm>
#include <string>

#include "engine/application.h"
#include "engine/renderer.h"
#include "play_fixture.h"

namespace {

using playtest::Game;

class Redraw {
public:
    Redraw() : app_(*engine::Application::getInstance()), out_(*app_.backend()) {
        EXPECT_TRUE(out_.damageTracking());
    }

    // Draws the current frame as the output does (only what changed since the
    // last drawn frame), then whole from the same list, and now and then in
    // the plain path that records nothing; all three must be the same picture.
    void check(const std::string &where) {
        if (failed_) return;
        app_.renderFrame();
        const engine::Image tracked = out_.readPixels();
        partial_ += out_.redrawnShare() < 1.0f ? 1 : 0;
        layered_ += out_.holdsLayer() ? 1 : 0;
        out_.forgetLastFrame();
        app_.renderFrame();
        compare(tracked, out_.readPixels(), where + ", redrawn whole");
        if (++frames_ % 16 == 0) {
            out_.setDamageTracking(false);
            app_.renderFrame();
            compare(tracked, out_.readPixels(), where + ", drawn without recording");
            out_.setDamageTracking(true);
        }
    }
    void frames(Game &g, int n, const std::string &where) {
        for (int i = 0; i < n && !failed_; ++i) {
            g.drv().frames(1);
            check(where + " frame " + std::to_string(i));
        }
    }
    int partialFrames() const { return partial_; }
    // Frames drawn over the layer kept under a dialog.
    int layeredFrames() const { return layered_; }
    int checked() const { return frames_; }

private:
    void compare(const engine::Image &a, const engine::Image &b, const std::string &where) {
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        if (a.rgba == b.rgba) return;
        int n = 0, x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
                if (std::equal(&a.rgba[i], &a.rgba[i] + 4, &b.rgba[i])) continue;
                ++n;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        failed_ = true;
        ADD_FAILURE() << where << ": " << n << " pixels differ in [" << x0 << "," << y0 << " - "
                      << x1 << "," << y1 << "]";
    }

    engine::Application &app_;
    engine::RenderBackend &out_;
    bool failed_ = false;
    int partial_ = 0, frames_ = 0, layered_ = 0;
};

// The finger from tile to tile in steps of at most 20 units, a drawn frame each.
void traceFrames(Game &g, Redraw &r, const std::string &word) {
    auto s = g.screen();
    auto plate = s->Letterbg.lock();
    ASSERT_TRUE(plate);
    std::vector<engine::Vec2> path;
    std::vector<bool> used(s->Letters.size(), false);
    for (char ch : word)
        for (size_t i = 0; i < s->Letters.size(); ++i)
            if (!used[i] && s->Letters[i]->word == std::string(1, ch)) {
                used[i] = true;
                path.push_back(plate->convertToWorldSpace(s->Letters[i]->getPosition()));
                break;
            }
    ASSERT_EQ(path.size(), word.size()) << word;
    g.drv().down(path[0]);
    r.check("trace " + word + " down");
    for (size_t k = 1; k < path.size(); ++k) {
        const engine::Vec2 a = path[k - 1], b = path[k];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / 20)));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            g.drv().move({a.x + dx * t, a.y + dy * t});
            r.check("trace " + word + " step " + std::to_string(k) + "." + std::to_string(i));
        }
    }
    g.drv().up(path.back());
    r.check("trace " + word + " up");
}

TEST(Redraw, OnlyWhatChangedIsTheWholeFrameThroughALevelItsEndAndADialog) {
    Game g;
    Redraw r;
    r.frames(g, 40, "menu");
    // The first visit's help pops in over the level, and goes.
    g.run("level 1");
    r.frames(g, 50, "help opening");
    g.run("back");
    r.frames(g, 40, "help closing");
    traceFrames(g, r, "OR");
    r.frames(g, 20, "after OR");
    traceFrames(g, r, "OUR");
    // The level's end: stars, the bar filling, coins flying.
    r.frames(g, 240, "level end");
    // The next level's settings dialog pops in over the plate.
    g.run("level 2\nwait 1\ntap GameLevel.Scene.bg.menupanel.setting");
    r.frames(g, 40, "settings opening");
    EXPECT_GT(r.checked(), 400);
    // The dialogs were drawn over the still screen kept in one texture,
    // and the frames compared with the plain path include such frames.
    EXPECT_GT(r.layeredFrames(), 50);
    // Most frames were drawn in part: the comparison is of the partial path.
    EXPECT_GT(r.partialFrames(), r.checked() / 3);
}

}  // namespace
