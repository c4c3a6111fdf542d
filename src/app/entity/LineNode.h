// The traced line on the plate: 59 stretched segment sprites laid along a
// cardinal spline through the chosen tiles (and the finger), in the colour
// of the last judging.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/sprite.h"

class LineNode : public engine::Node {
public:
    static constexpr int kSegments = 59;
    static constexpr int kTag = 11;

    static std::shared_ptr<LineNode> create();

    // Samples the path (the points, then the extra end point when given)
    // and lays the segments along it; nothing without points.
    void drawCardinalSpline(const std::vector<engine::Vec2> &points,
                            std::optional<engine::Vec2> end = std::nullopt);
    // Segment j sits on vertex j, turned towards and stretched to vertex j-1;
    // segments without a vertex are hidden.
    void drawLine(const std::vector<engine::Vec2> &vertices);
    // Every segment takes this texture.
    void fireChange(const engine::TexturePtr &tex);
    // Hides the line 0.2 s later and makes it white again.
    void FadeLine();
    void hideLine();
    // The outcome colours in the palette switched on now.
    void loadOutcomeTextures();
    // Gives back the held textures.
    void cleanUp();

    // Samples of the cardinal spline through the points: the first point,
    // then the curve from the first point on to the last.
    static std::vector<engine::Vec2> getCardinalSplinePoints(
        const std::vector<engine::Vec2> &points, float tension, int segments);
    // One point of the cardinal spline of the four control points.
    static engine::Vec2 cardinalSplineAt(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c,
                                         engine::Vec2 e, float tension, float u);

    engine::TexturePtr fire_white, fire_blue, fire_red, fire_green, fire_yellow;

private:
    std::vector<std::shared_ptr<engine::Sprite>> segments_;
};
