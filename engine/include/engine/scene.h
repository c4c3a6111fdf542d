// Scene: the root of a screen's tree. Its size is the logical screen size and
// its origin the screen's bottom-left corner.
#pragma once

#include <memory>

#include "engine/node.h"

namespace engine {

class Scene;
using ScenePtr = std::shared_ptr<Scene>;

class Scene : public Node {
public:
    // Sized to the director's logical screen, anchor (0, 0).
    Scene();
    static ScenePtr create() { return make<Scene>(); }
    std::string typeName() const override { return "Scene"; }
};

}  // namespace engine
