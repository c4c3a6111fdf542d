// Result dialog of a level-mode puzzle: stars, score, best score, the coins
// and experience earned, the experience bar; next, replay, main menu.
#pragma once

#include <memory>
#include <string>

#include "dialog/ResultDialog.h"
#include "engine/node.h"
#include "packages/mvc/ViewBase.h"

class GameEnd : public ViewBase {
public:
    GameEnd(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "Dialog/GameEnd"; }

    // Called by the play screen right after it adds the dialog, once the
    // level's end has paid coin: the bar fills from `start`, the level and
    // experience before it.
    virtual void initData(long long score, int stars, long long bestScore, long long coin,
                          double delay, const ResultDialog::LevelStart &start);

    void onCreate() override;
    void onCleanup() override;
    // Pops out and removes the dialog; only the first call does anything.
    void close() override;

    // The buttons' actions.
    void nextLevel();
    void replay();
    void goMain();
    void showRewarded();

    // Where the stars land on the title, their final scales and turns.
    static constexpr float kStarX[3] = {201, 323, 445};
    static constexpr float kStarY[3] = {63, 65, 63};
    static constexpr float kStarScale[3] = {0.79f, 1.0f, 0.79f};

    static inline std::weak_ptr<GameEnd> self_;
    static inline engine::NodeWeak box;
    static inline engine::NodeWeak receiveBanner;

private:
    void showResult(int stars, long long startExp, long long coin, int startLevel);
    void buttonsIn();

    // The result is shown once, whoever calls initData again.
    bool initialised_ = false;
    // Set once next, replay or main has been taken: later presses do nothing.
    bool leaving_ = false;
    bool closing_ = false;
    // This dialog's own box and banner: the class-wide ones belong to the
    // newest dialog, which may be another screen's while this one leaves.
    engine::NodeWeak ownBox_;
    engine::NodeWeak ownBanner_;
};
