// Result dialog of a solved daily puzzle: the day's crowns, the coins and
// experience earned, the experience bar; next puzzle, main menu.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

class GameDailyEnd : public ViewBase {
public:
    GameDailyEnd(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/GameDailyEnd"; }

    // Called by the play screen right after it adds the dialog; `won` is
    // always set (only solved puzzles end here).
    virtual void initData(long long score, double delay, bool won);

    void onCreate() override;
    void onCleanup() override;
    // Pops out and removes the dialog; only the first call does anything.
    void close() override;

    void nextLevel();
    void goMain();

    // The coins (and experience) a daily score earns at a level-mode level:
    // at least 1, else score / 20 x (1 + 0.005 x level), rounded up.
    static long long award(long long score, int level);

    static inline std::weak_ptr<GameDailyEnd> self_;
    static inline engine::NodeWeak box;
    static inline engine::NodeWeak receiveBanner;

private:
    // The result is shown and paid once, whoever calls initData again.
    bool initialised_ = false;
    bool leaving_ = false;
    bool closing_ = false;
    // This dialog's own box and banner: the class-wide ones belong to the
    // newest dialog, which may be another screen's while this one leaves.
    engine::NodeWeak ownBox_;
    engine::NodeWeak ownBanner_;
};
