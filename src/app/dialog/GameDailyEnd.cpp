/*
 * Shows and pays the result of a daily puzzle. onCreate builds the dialog hidden and wires its
 * buttons; initData must follow, as it fills in the figures, adds the experience and then waits
 * for the overlays before anything becomes visible. The experience bar runs next, and its end
 * callback fades the buttons in. Both buttons share leaving_, so the dialog is left by one route.
 */
#include "dialog/GameDailyEnd.h"

#include <algorithm>
#include <cmath>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "dialog/ResultDialog.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/AppUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilReward.h"
#include "util/core.h"

// Score 100 at level 10 gives 5 x 1.05 = 5.25, so 6 coins; score 0 still pays 1.
long long GameDailyEnd::award(long long score, int level) {
    const double raw = static_cast<double>(score) / 20.0 * (1.0 + 0.005 * level);
    // A little slack so that a whole result is not pushed up by rounding.
    const auto coins = static_cast<long long>(std::ceil(raw - 1e-9));
    return std::max(1LL, coins);
}

void GameDailyEnd::onCreate() {
    claim(self_, {&box, &receiveBanner});
    ResultDialog::startHidden(*this);
    box = boxNode();
    centrePanel();
    Util::setNodeText(boxChild("title.Text").get(), Util::textOrEnglish(2));
    set_button(boxChild("nextbtn"), bind([this](engine::ui::Widget *) { nextLevel(); }));
    set_button(boxChild("mainbtn"), bind([this](engine::ui::Widget *) { goMain(); }));
    receiveBanner = Util::checkNewReceive(*this);
    ownBanner_ = receiveBanner;
}

void GameDailyEnd::initData(long long score, double delay, bool /*won*/) {
    // A second call would add the experience again, so it stops before touching anything.
    if (initialised_) {
        engine::logWarn("GameDailyEnd: the result is already shown; a second one is ignored");
        return;
    }
    initialised_ = true;
    ResultDialog::turnLight(boxChild("light"));
    auto next = boxChild("nextbtn");
    auto mainBtn = boxChild("mainbtn");
    if (next) next->setVisible(false);
    if (mainBtn) mainBtn->setVisible(false);

    const long long coin = award(score, cur_level);
    Util::setNodeText(boxChild("cointext").get(), std::string("+").append(std::to_string(coin)));
    Util::setNodeText(boxChild("exptext").get(), std::string("+").append(std::to_string(coin)));

    // Read before addGameExp changes it: the bar animates from this level and experience up to
    // start.exp + coin.
    const auto start = ResultDialog::levelNow();
    ResultDialog::showLevelPanel(boxChild("lv"), start);
    GameData::addGameExp(coin);

    Util::setNodeText(boxChild("daily.date").get(), Daily_mon);
    for (int i = 1; i <= 3; ++i) {
        // Daily_level 2 puts the small crown on star1 and star2 and leaves star3 as the layout has
        // it.
        if (i > Daily_level) continue;
        if (auto crown = boxChild<engine::ui::ImageView>("daily.star" + std::to_string(i)))
            crown->loadTexture("LevelScene/crown_small.png");
    }

    ResultDialog::waitForOverlays(*this, delay, bind([this, start, coin] {
        ResultDialog::showCoinTotal();
        setVisible(true);
        // The wait can outlast the box, so it is looked up again before the animations start.
        if (!boxNode()) return;
        popIn();
        Util::lvloadAction(
            boxChild("lv"), start.exp, start.exp + coin, start.level, bind([this] {
                ResultDialog::fadeInButtons({boxChild("mainbtn"), boxChild("nextbtn")});
            }));
        Util::showFirstReceive(ownBanner_.lock());
    }));
}

void GameDailyEnd::nextLevel() {
    ResultDialog::leaveAndClose(*this, leaving_, [] { ResultDialog::playScreenNextLevel(); });
}

void GameDailyEnd::goMain() { ResultDialog::leaveToMenu(*this, leaving_); }
