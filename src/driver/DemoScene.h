// A scene that shows the engine at work on the game's own art: a plate of
// six letter biscuits with a traced line and the current-word bubble, a
// title in English and Chinese, a button and a moving coin. Run it with
// `wordwheel --demo`; the back key there opens the second page, a page view
// of three chapters, each a scrolling list of levels (nested scrolling).
#pragma once

#include "engine/scene.h"

namespace driver {

engine::ScenePtr makeDemoScene();
engine::ScenePtr makeListsDemoScene();

}  // namespace driver
