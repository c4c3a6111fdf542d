/*
 * Seeds the random generator when the application object is built, and binds the names of screens
 * and dialogs to their classes. Startup::run constructs MyApp, then calls registerViews, then run,
 * so the registries are filled before the application starts running. Some classes also install
 * static hooks along the way, which needs no instance of them.
 */
#include "MyApp.h"

#include <string>

#include "config.h"
#include "dialog/BoundsDialog.h"
#include "dialog/BuyDailyKey.h"
#include "dialog/BuyEnergy.h"
#include "dialog/ExitDialog.h"
#include "dialog/GameDailyEnd.h"
#include "dialog/GameEnd.h"
#include "dialog/HelpDialog.h"
#include "dialog/GiftDialog.h"
#include "dialog/LevelUp.h"
#include "dialog/LoginBounds.h"
#include "dialog/RestoreDialog.h"
#include "dialog/SettingDialog.h"
#include "dialog/SettingGame.h"
#include "dialog/ShopDialog.h"
#include "dialog/SlotDialog.h"
#include "dialog/TransferDialog.h"
#include "dialog/Tishi.h"
#include "dialog/WordCard.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "util/UtilReward.h"
#include "util/rand_rer.h"
#include "dialog/AchiFinish.h"
#include "dialog/Achievement.h"
#include "views/DailyScene.h"
#include "views/GameDaily.h"
#include "views/GameLevel.h"
#include "views/LevelScene.h"
#include "views/MenuScene.h"

MyApp::MyApp() {
    if (config::DEBUG > 1) {
        engine::logInfo("MyApp: design " + std::to_string(config::DESIGN_WIDTH) + "x" +
                        std::to_string(config::DESIGN_HEIGHT) + ", views in \"app.views\" then " +
                        "\"app.dialog\", first scene \"" + config_.defaultSceneName + "\"");
    }
    // A virtual call made in a constructor reaches the version of the class under construction, so
    // this runs MyApp::onCreate even if a further class derives from MyApp and overrides it.
    onCreate();
}

void MyApp::onCreate() {
    // A fixed seed takes precedence over the clock, which makes a run's random sequence
    // repeatable.
    if (rand_rer::hasFixedSeed()) {
        rand_rer::seed(rand_rer::fixedSeed());
    } else {
        // The inner cast drops any fraction of a second, and the outer one keeps the low 32 bits.
        // Two starts within the same second therefore get the same seed.
        rand_rer::seed(
            static_cast<uint32_t>(static_cast<long long>(engine::Clock::instance().now())));
    }
}

// Each string is tied to its class only here, so renaming a class leaves its registered name as it
// was. Screens and dialogs go into separate registries, and a new class has to be added to the
// right one.
void MyApp::registerViews() {
    auto &views = AppBase::registry("app.views");
    views.add<MenuScene>("MenuScene");
    views.add<GameLevel>("GameLevel");
    views.add<GameDaily>("GameDaily");
    views.add<LevelScene>("LevelScene");
    views.add<DailyScene>("DailyScene");
    MenuScene::installHostHooks();
    auto &dialogs = AppBase::registry("app.dialog");
    dialogs.add<SettingGame>("SettingGame");
    dialogs.add<SettingDialog>("SettingDialog");
    dialogs.add<TransferDialog>("TransferDialog");
    dialogs.add<RestoreDialog>("RestoreDialog");
    dialogs.add<ExitDialog>("ExitDialog");
    dialogs.add<HelpDialog>("HelpDialog");
    dialogs.add<GameEnd>("GameEnd");
    dialogs.add<GameDailyEnd>("GameDailyEnd");
    dialogs.add<SlotDialog>("SlotDialog");
    dialogs.add<LevelUp>("LevelUp");
    // This class is qualified with dialog::, but it is registered under the bare name like the
    // others.
    dialogs.add<dialog::Tishi>("Tishi");
    Util::installRewardHooks();
    dialogs.add<BoundsDialog>("BoundsDialog");
    dialogs.add<ShopDialog>("ShopDialog");
    dialogs.add<BuyEnergy>("BuyEnergy");
    dialogs.add<BuyDailyKey>("BuyDailyKey");
    dialogs.add<Achievement>("Achievement");
    dialogs.add<AchiFinish>("AchiFinish");
    AchiFinish::installHooks();
    dialogs.add<GiftDialog>("GiftDialog");
    dialogs.add<WordCard>("WordCard");
    GiftDialog::installHostHook();
    dialogs.add<LoginBounds>("LoginBounds");
}
