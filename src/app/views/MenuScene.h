// The main menu: the first screen and the hub every other screen returns
// to. Shows coins, energy with its countdown and the experience level.
#pragma once

#include <memory>

#include "engine/node.h"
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

    // The live instance and the nodes dialogs and callbacks reach.
    static std::weak_ptr<MenuScene> self_;
    static engine::NodeWeak bg;
    static engine::NodeWeak systempanel;
    static engine::NodeWeak CoinNum;
    static engine::NodeWeak EnergyNum;

    // Shows the coin count, the level label and the experience bar again.
    static void refreshStatus();
    // What host callbacks do to the menu (a finished coin purchase counts
    // the coin label up).
    static void installHostHooks();

private:
    void firstEntry();
};
