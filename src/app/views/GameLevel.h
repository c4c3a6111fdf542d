// Level mode on the play screen: the numbered levels one after another,
// their stars, best scores, the opening of the next level and the result
// dialog.
#pragma once

#include <memory>
#include <string>

#include "views/MainScene.h"

class GameLevel : public MainScene {
public:
    GameLevel(AppBase *app, std::string name);

    static inline std::weak_ptr<GameLevel> self_;

    // What the last finish handed to the result dialog.
    struct EndResult {
        long long score = 0;
        int stars = 0;
        long long best = 0;
        long long award = 0;
        double delay = 0;
    };
    const EndResult &lastEnd() const { return lastEnd_; }

    // Help pages shown when a level is first reached: level -> page.
    static int helpPageFor(int level);
    // Experience and coins a finish pays: at least 1, else the rise over the
    // old best score, a twentieth, with 0.5 % more per level number.
    static long long awardFor(long long score, long long oldBest, int level);

    void onCreate() override;
    void onEnterTransitionFinish() override;
    void onCleanup() override;

    void showHelpDialog();
    void initMode() override;
    void initLevel() override;
    void checEndkWord(int letters) override;
    void addScore(long long points) override;
    void gameFinish(double delay) override;
    bool nextLevel() override;

private:
    void openHelp(int page);
    EndResult lastEnd_;
};
