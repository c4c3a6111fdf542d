// Result dialog of a level-mode puzzle: stars, score, best score, the coins
// and experience earned, the experience bar; next, replay, main menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialog/DialogBase.h"
#include "dialog/ResultDialog.h"
#include "engine/node.h"

class GameEnd : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/GameEnd"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    // Called by the play screen right after it adds the dialog, once the
    // level's end has paid coin: the bar fills from `start`, the level and
    // experience before it.
    virtual void initData(long long score, int stars, long long bestScore, long long coin,
                          double delay, const ResultDialog::LevelStart &start);

    void onCreate() override;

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

    static constexpr BoundNode kNodes[] = {
        {"Layer.bg", NodeKind::Panel},
        {"Layer.bg.bg"},
        {"Layer.bg.bg.nextbtn", NodeKind::Button},
        {"Layer.bg.bg.replaybtn", NodeKind::Button},
        {"Layer.bg.bg.mainbtn", NodeKind::Button},
        {"Layer.bg.bg.scorecaption", NodeKind::Text},
        {"Layer.bg.bg.bestcaption", NodeKind::Text},
        {"Layer.bg.bg.light"},
        {"Layer.bg.bg.title", NodeKind::Image},
        {"Layer.bg.bg.score", NodeKind::Text},
        {"Layer.bg.bg.bestscore", NodeKind::Text},
        {"Layer.bg.bg.cointext", NodeKind::Text},
        {"Layer.bg.bg.exptext", NodeKind::Text},
        {"Layer.bg.bg.lv"},
        {"Layer.bg.bg.lv.lvnum", NodeKind::Text},
        {"Layer.bg.bg.lv.LoadingBar", NodeKind::Bar},
        {"Layer.bg.bg.lv.Text", NodeKind::Text},
        {"Layer.bg.bg.words"},
    };

    // The level's words as chips in one or two rows; a tap on one opens its
    // card over the screen.
    void showWords(const std::vector<std::string> &words);

private:
    void showResult(int stars, long long startExp, long long coin, int startLevel);
    void buttonsIn();

    // The result is shown once, whoever calls initData again.
    bool initialised_ = false;
    // Set once next, replay or main has been taken: later presses do nothing.
    bool leaving_ = false;
    // This dialog's own banner: the class-wide one belongs to the newest
    // dialog, which may be another screen's while this one leaves.
    engine::NodeWeak ownBanner_;
};
