// The driver's view of the node tree as JSON.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/node.h"

namespace driver {

// {"name","tag","type","visible","x","y","w","h","sx","sy","rot","opacity",
//  "z","children"} with x, y the anchor point in world coordinates, plus the
// fields of the node's kind (text, image, percent, bright, touch).
nlohmann::json dumpNode(const engine::Node &node);

}  // namespace driver
