#include "dialog/Tishi.h"

#include <algorithm>

#include "engine/log.h"
#include "util/core.h"

namespace dialog {

Tishi::Tishi(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

void Tishi::initTishi(int grade) {
    const int g = std::clamp(grade, 1, 3);
    if (g != grade) engine::logWarn("Tishi: no daily grade " + std::to_string(grade));
    auto panels = get_child(this, "Scene.Node");
    if (!panels) return;
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "Panel" + std::to_string(i);
        auto panel = panels->getChildByName(name);
        if (!panel) continue;
        if (i == g)
            panel->setPosition(0, 0);
        else
            panel->removeFromParent();
    }
}

}  // namespace dialog
