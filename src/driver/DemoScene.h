// A small scene that exercises the engine before the game's screens exist:
// sprites, a label in English and Chinese, a button and a moving action.
#pragma once

#include "engine/scene.h"

namespace driver {

engine::ScenePtr makeDemoScene();

}  // namespace driver
