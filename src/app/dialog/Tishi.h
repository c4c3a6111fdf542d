// The daily grade prompt: the panel that stands in the empty grid of a daily
// puzzle until its first word is found, showing the grade's word lengths and
// goal. Not the play screen's word bubble (entity Tishi): this one is reached
// by its view name, "Tishi". It sits in the word panel, not over the screen,
// so it takes no modal tag and does not pop in.
#pragma once

#include <span>
#include <string>

#include "dialog/DialogBase.h"

namespace dialog {

class Tishi : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "MainScene/Node"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    // Keeps the panel of the grade (1 to 3, others are clamped and logged),
    // moved to (0, 0), and removes the other two.
    void initTishi(int grade);

    static constexpr BoundNode kNodes[] = {{"Scene"},
                                           {"Scene.Node"},
                                           {"Scene.Node.Panel1"},
                                           {"Scene.Node.Panel2"},
                                           {"Scene.Node.Panel3"}};
};

}  // namespace dialog
