// Result dialog of a solved daily puzzle: the day's crowns, the coins and
// experience earned, the experience bar; next puzzle, main menu.
#pragma once

#include <memory>
#include <string>

#include "dialog/DialogBase.h"
#include "engine/node.h"

class GameDailyEnd : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/GameDailyEnd"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    // Called by the play screen right after it adds the dialog; `won` is
    // always set (only solved puzzles end here).
    virtual void initData(long long score, double delay, bool won);

    void onCreate() override;

    void nextLevel();
    void goMain();

    // The coins (and experience) a daily score earns at a level-mode level:
    // at least 1, else score / 20 x (1 + 0.005 x level), rounded up.
    static long long award(long long score, int level);

    static inline std::weak_ptr<GameDailyEnd> self_;
    static inline engine::NodeWeak box;
    static inline engine::NodeWeak receiveBanner;

    static constexpr BoundNode kNodes[] = {
        {"Scene.bg", NodeKind::Panel},
        {"Scene.bg.bg"},
        {"Scene.bg.bg.title.Text", NodeKind::Text},
        {"Scene.bg.bg.nextbtn", NodeKind::Button},
        {"Scene.bg.bg.mainbtn", NodeKind::Button},
        {"Scene.bg.bg.light"},
        {"Scene.bg.bg.cointext", NodeKind::Text},
        {"Scene.bg.bg.exptext", NodeKind::Text},
        {"Scene.bg.bg.lv"},
        {"Scene.bg.bg.lv.lvnum", NodeKind::Text},
        {"Scene.bg.bg.lv.LoadingBar", NodeKind::Bar},
        {"Scene.bg.bg.lv.Text", NodeKind::Text},
        {"Scene.bg.bg.daily.date", NodeKind::Text},
        {"Scene.bg.bg.daily.star1", NodeKind::Image},
        {"Scene.bg.bg.daily.star2", NodeKind::Image},
        {"Scene.bg.bg.daily.star3", NodeKind::Image},
    };

private:
    // The result is shown and paid once, whoever calls initData again.
    bool initialised_ = false;
    bool leaving_ = false;
    // This dialog's own banner: the class-wide one belongs to the newest
    // dialog, which may be another screen's while this one leaves.
    engine::NodeWeak ownBanner_;
};
