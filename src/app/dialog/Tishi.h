// The daily grade prompt: the panel that stands in the empty grid of a daily
// puzzle until its first word is found, showing the grade's word lengths and
// goal. Not the play screen's word bubble (entity Tishi): this one is reached
// by its view name, "Tishi".
#pragma once

#include <string>

#include "packages/mvc/ViewBase.h"

namespace dialog {

class Tishi : public ViewBase {
public:
    Tishi(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "MainScene/Node"; }

    // Keeps the panel of the grade (1 to 3, others are clamped and logged),
    // moved to (0, 0), and removes the other two.
    void initTishi(int grade);
};

}  // namespace dialog
