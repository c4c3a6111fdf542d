// The main menu: the first screen and the hub every other screen returns
// to. Shows coins, energy with its countdown and the experience level, and
// starts level mode (one energy) and daily mode (from level 16 on).
#pragma once

#include <memory>

#include "engine/node.h"
#include "engine/types.h"
#include "packages/mvc/ViewBase.h"

class MenuScene : public ViewBase {
public:
    MenuScene(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "MenuScene/MenuScene"; }

    void onCreate() override;
    void onEnter() override;
    void onCleanup() override;
    // Leaving the menu writes the energy record.
    void clear() override;
    // Closes the first open dialog of the menu's list, or starts the exit flow.
    void key_back() override;

    // The live instance and the nodes dialogs and callbacks reach.
    static std::weak_ptr<MenuScene> self_;
    static engine::NodeWeak bg;
    static engine::NodeWeak systempanel;
    static engine::NodeWeak CoinNum;
    static engine::NodeWeak EnergyNum;

    // Shows the coin count, the level label and the experience bar again.
    static void refreshStatus();
    // What host callbacks do to the menu (a finished coin purchase counts
    // the coin label up, the app-wall count, the video button).
    static void installHostHooks();

    // Adds coins (saved) and counts the coin label up to the new total.
    static void addCoin(long long amount);
    // Shows on the achievement button how many rewards wait to be collected.
    static void setNewAchiNum();
    // Five coins fly from the world point into the coin counter.
    static void addCoinAction(engine::Vec2 worldPoint);
    // One energy icon flies from the world point to the energy counter.
    static void addEnergyAction(engine::Vec2 worldPoint);
    // Reads the app-wall count again 0.1 s from now and shows it.
    static void setAppWallNum();
    // Shows the video button with its bounce while a video is ready.
    static void setRadioBtnShow();
    // Logs "exitDialog" and opens the exit dialog.
    static void exitFlow();
    // Start level or daily mode as the menu's own buttons do.
    void goGameLevel() { startLevelMode(); }
    void goGameDaily() { startDailyMode(); }

    // The dialogs the back key closes, in the order they are looked up.
    static constexpr const char *kBackKeyDialogs[] = {
        "HelpDialog", "SettingGame", "TransferDialog", "RestoreDialog", "BuyEnergy", "ShopDialog",
        "Achievement"};

private:
    void firstEntry();
    void initButtons();
    void startLevelMode();
    void startDailyMode();
    // Opens a dialog by name; false (logged) when it cannot be made.
    bool openDialog(const std::string &name);
    // Replaces the menu with the named screen over the 0.5 s progress transition.
    void enterGame(const std::string &screen);
    // Offers the interstitial advert, then enterGame.
    void enterGameAfterAdvert(const std::string &screen);

    // A level or daily start is under way (its flight and advert): further
    // presses of play or daily, and the back key, wait for it.
    bool starting_ = false;
};
