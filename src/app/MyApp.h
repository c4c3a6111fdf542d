// The game's application object: the default scene is the main menu.
#pragma once

#include "packages/mvc/AppBase.h"

class MyApp : public AppBase {
public:
    MyApp();
    // Seeds the random generator with the time in whole seconds (or the
    // driver's fixed seed).
    void onCreate() override;

    // Puts every screen and dialog class into the two registries.
    static void registerViews();
};
