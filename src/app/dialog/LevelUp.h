// The level-up dialog: the experience level reached, and the gold of every
// level gained, paid when it opens (on top of the gold the stored level paid
// as it rose). It hides the open result dialog while it is up and shows it
// again when it closes.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

class LevelUp : public ViewBase {
public:
    LevelUp(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/LevelUp"; }

    void onCreate() override;
    void onCleanup() override;

    // Shows the level before, pays the gold of before + 1 .. after, and
    // turns the number to the level after.
    void init(int before, int after);
    using ViewBase::init;
    // Counts the screen's coin label up, pops out and shows the hidden
    // result dialog again. Only the first call does anything.
    void close() override;

    static inline std::weak_ptr<LevelUp> self_;
    static inline engine::NodeWeak box;

private:
    engine::NodeWeak hiddenDialog_;
    bool closing_ = false;
};
