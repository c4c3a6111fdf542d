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

GameDailyEnd::GameDailyEnd(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

long long GameDailyEnd::award(long long score, int level) {
    const double raw = static_cast<double>(score) / 20.0 * (1.0 + 0.005 * level);
    // A little slack so that a whole result is not pushed up by rounding.
    const auto coins = static_cast<long long>(std::ceil(raw - 1e-9));
    return std::max(1LL, coins);
}

void GameDailyEnd::onCreate() {
    self_ = std::static_pointer_cast<GameDailyEnd>(shared_from_this());
    setTag(kTagModalDialog);
    setVisible(false);
    auto backdrop = get_child(this, "Scene.bg");
    auto b = get_child(backdrop, "bg");
    box = b;
    ownBox_ = b;
    if (backdrop) UI::moveCenter(*backdrop);
    Util::setNodeText(get_child(b, "title.Text").get(), Util::textOrEnglish(2));
    set_button(get_child(b, "nextbtn"), bind([this](engine::ui::Widget *) { nextLevel(); }));
    set_button(get_child(b, "mainbtn"), bind([this](engine::ui::Widget *) { goMain(); }));
    receiveBanner = Util::checkNewReceive(*this);
    ownBanner_ = receiveBanner;
}

void GameDailyEnd::initData(long long score, double delay, bool /*won*/) {
    if (initialised_) {
        engine::logWarn("GameDailyEnd: the result is already shown; a second one is ignored");
        return;
    }
    initialised_ = true;
    auto b = ownBox_.lock();
    ResultDialog::turnLight(get_child(b, "light"));
    auto next = get_child(b, "nextbtn");
    auto mainBtn = get_child(b, "mainbtn");
    if (next) next->setVisible(false);
    if (mainBtn) mainBtn->setVisible(false);

    const long long coin = award(score, cur_level);
    Util::setNodeText(get_child(b, "cointext").get(), std::string("+").append(std::to_string(coin)));
    Util::setNodeText(get_child(b, "exptext").get(), std::string("+").append(std::to_string(coin)));

    const auto start = ResultDialog::levelNow();
    ResultDialog::showLevelPanel(get_child(b, "lv"), start);
    GameData::addGameExp(coin);

    auto day = get_child(b, "daily");
    Util::setNodeText(get_child(day, "date").get(), Daily_mon);
    for (int i = 1; i <= 3; ++i) {
        if (i > Daily_level) continue;
        if (auto crown = get_child<engine::ui::ImageView>(day, "star" + std::to_string(i)))
            crown->loadTexture("LevelScene/crown_small.png");
    }

    ResultDialog::waitForOverlays(*this, delay, bind([this, start, coin] {
        ResultDialog::showCoinTotal();
        setVisible(true);
        auto bx = ownBox_.lock();
        if (!bx) return;
        bx->runAction(
            UI::createDialogShowAction(*bx, get_child(this, "Scene.bg").get(), ScaleDialog));
        Util::lvloadAction(
            get_child(bx, "lv"), start.exp, start.exp + coin, start.level, bind([this] {
                auto bb = ownBox_.lock();
                ResultDialog::fadeInButtons({get_child(bb, "mainbtn"), get_child(bb, "nextbtn")});
            }));
        Util::showFirstReceive(ownBanner_.lock());
    }));
}

void GameDailyEnd::nextLevel() {
    std::weak_ptr<GameDailyEnd> weak = self_;
    AppUtil::handOffOnce(leaving_, *this, [weak] {
        ResultDialog::playScreenNextLevel();
        if (auto d = weak.lock()) d->close();
    });
}

void GameDailyEnd::goMain() {
    AppBase *app = app_;
    AppUtil::handOffOnce(leaving_, *this, [app] { app->replaceScene("MenuScene"); });
}

void GameDailyEnd::close() {
    if (closing_) return;
    closing_ = true;
    ResultDialog::popOut(*this, ownBox_.lock(), get_child(this, "Scene.bg"));
}

void GameDailyEnd::onCleanup() {
    // A dialog gone with its old screen leaves the new screen's one alone.
    if (!self_.expired() && self_.lock().get() != this) return;
    self_.reset();
    box.reset();
    receiveBanner.reset();
}
