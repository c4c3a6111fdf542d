/*
 * Gives a new scene the window size read at construction.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene::Scene() {
    anchor_ = {0, 0};
    contentSize_ = Director::getInstance().getWinSize();
}

}  // namespace engine
