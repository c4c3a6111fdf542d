/*
 * Picks one of three ready-made grade panels and takes the others out of the tree.
 */
#include "dialog/Tishi.h"

#include <algorithm>

#include "engine/log.h"

namespace dialog {

void Tishi::initTishi(int grade) {
    // A grade of 0 shows Panel1, a grade of 7 Panel3.
    const int g = std::clamp(grade, 1, 3);
    if (g != grade) engine::logWarn("Tishi: no daily grade " + std::to_string(grade));
    for (int i = 1; i <= 3; ++i) {
        auto panel = boxChild("Panel" + std::to_string(i));
        if (!panel) continue;
        if (i == g)
            panel->setPosition(0, 0);
        else
            panel->removeFromParent();
    }
}

}  // namespace dialog
