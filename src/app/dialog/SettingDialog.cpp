#include "dialog/SettingDialog.h"

#include <exception>

#include <engine/action.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/widgets.h>

#include "data/Constants.h"
#include "dialog/HelpDialog.h"
#include "packages/mvc/AppBase.h"
#include "util/AppUtil.h"
#include "util/AudioUtil.h"
#include "util/OutcomePalette.h"
#include "util/ToastSystem.h"
#include "util/Util.h"
#include "util/core.h"
#include "views/MainScene.h"

namespace {

constexpr int kTagKnobMove = 601;

// Replaces the running screen; a screen of a later part of the game that is
// not there yet (the daily calendar) sends the player to the main menu.
void goTo(AppBase *app, const std::string &screen) {
    try {
        app->replaceScene(screen);
    } catch (const std::exception &e) {
        engine::logWarn("SettingDialog: cannot open \"" + screen + "\": " + e.what() +
                        "; going to the main menu");
        app->replaceScene("MenuScene");
    }
}

// The play screen's answers, asked through its header.
bool playScreenMayFinish() {
    auto play = MainScene::self_.lock();
    return play && play->isPassLevel();
}

void playScreenFinish(double delay) {
    if (auto play = MainScene::self_.lock()) play->gameFinish(delay);
}

}  // namespace

void SettingDialog::onCreate() {
    claim(self_);
    setTag(kTagModalDialog);
    openOverScreen();

    set_button(boxChild("closebtn"), bind([this](engine::ui::Widget *) { close(); }));

    auto music = boxChild("musicbtn");
    set_touch(
        music, [](engine::ui::Widget *) { AudioUtil::btnpressEffect(); }, nullptr,
        [](engine::ui::Widget *w) {
            AudioUtil::changeMusic();
            drawSwitch(w->shared_from_this(), IsMusic, true);
        });
    // The click comes after the switch, so it is heard only when sound has
    // just been switched on.
    auto sound = boxChild("sound");
    set_touch(sound, nullptr, nullptr, [](engine::ui::Widget *w) {
        AudioUtil::changeSound();
        AudioUtil::btnpressEffect();
        drawSwitch(w->shared_from_this(), IsSound, true);
    });
    // The colour-blind palette: a play screen under the dialog takes it at once.
    auto colour = boxChild("colourbtn");
    set_touch(
        colour, [](engine::ui::Widget *) { AudioUtil::btnpressEffect(); }, nullptr,
        [](engine::ui::Widget *w) {
            OutcomePalette::setColourBlind(!OutcomePalette::isColourBlind());
            drawSwitch(w->shared_from_this(), OutcomePalette::isColourBlind(), true);
            if (auto play = MainScene::self_.lock()) play->loadOutcomeImages();
        });
    drawSwitch(music, IsMusic, false);
    drawSwitch(sound, IsSound, false);
    drawSwitch(colour, OutcomePalette::isColourBlind(), false);

    set_button(boxChild("helpbtn"), bind([this](engine::ui::Widget *) { openHelp(); }));
}

void SettingDialog::drawSwitch(const engine::NodePtr &button, bool on, bool withMovement) {
    auto b = std::dynamic_pointer_cast<engine::ui::Button>(button);
    if (!b) return;
    const char *track = on ? "Dialog/on_dikuang.png" : "Dialog/off_dikuang.png";
    b->loadTextures(track, track);
    auto knob = get_child(button, "icon");
    if (!knob) return;
    if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(knob))
        img->loadTexture(on ? "Dialog/green_on_button.png" : "Dialog/grey_off_button.png");
    engine::Vec2 place{on ? kKnobOnX : kKnobOffX, kKnobY};
    knob->stopActionByTag(kTagKnobMove);
    if (withMovement) {
        auto move = engine::MoveTo::create(0.2f, place);
        move->setTag(kTagKnobMove);
        knob->runAction(move);
    } else {
        knob->setPosition(place);
    }
}

void SettingDialog::openHelp() {
    if (getParent() == nullptr) return;
    auto screen = std::dynamic_pointer_cast<ViewBase>(getParent()->shared_from_this());
    if (!screen) return;
    setVisible(false);
    std::shared_ptr<HelpDialog> help;
    try {
        help = std::dynamic_pointer_cast<HelpDialog>(screen->addView("HelpDialog"));
    } catch (const std::exception &e) {
        engine::logWarn(std::string("SettingDialog: cannot open the help: ") + e.what());
    }
    if (!help) {
        setVisible(true);
        return;
    }
    help->initData(2);
    help->gotoPage(screen->getViewName() == "GameDaily" ? 7 : 1);
    help->setParentDialog(std::static_pointer_cast<ViewBase>(shared_from_this()));
}

void SettingDialog::initbtn2() {
    if (!boxNode()) return;
    AppBase *app = app_;
    auto home = boxChild("homebtn");
    auto level = boxChild("levelbtn");
    auto finish = boxChild("exitbtn");
    auto resume = boxChild("countionbtn");

    // Home and the level list leave the screen: whichever is pressed first wins.
    set_button(home, bind([this, app](engine::ui::Widget *) {
        AppUtil::handOffOnce(leaving_, *this, [app] { goTo(app, "MenuScene"); });
    }));
    set_button(level, bind([this, app](engine::ui::Widget *) {
        AppUtil::handOffOnce(leaving_, *this, [app] {
            goTo(app, Game_mode == Mode_Level ? "LevelScene" : "DailyScene");
        });
    }));
    set_button(resume, bind([this](engine::ui::Widget *) { close(); }));

    if (Game_mode == Mode_Daily) {
        // A daily puzzle cannot be finished early; the level button leads to
        // the calendar.
        if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(level))
            b->loadTextures("Dialog/daily_button.png", "Dialog/daily_button.png");
        if (level) level->setPositionX(360);
        if (finish) finish->removeFromParent();
        if (resume) resume->setPositionX(555);
        if (home) home->setPositionX(155);
        return;
    }

    // Whether the level may be finished now is decided once, as the dialog opens.
    if (playScreenMayFinish()) {
        set_button(finish, bind([this](engine::ui::Widget *) {
            close();
            playScreenFinish(0.1);
        }));
        return;
    }
    if (auto b = std::dynamic_pointer_cast<engine::ui::Button>(finish))
        b->loadTextures("Dialog/next_level_button_grey.png", "Dialog/next_level_button_grey.png");
    set_button(finish, bind([this](engine::ui::Widget *) {
        const engine::Size win = engine::Director::getInstance().getWinSize();
        auto bubble = ToastSystem::creatChatDialog({Util::textOrEnglish(191)}, 2,
                                                   engine::Vec2{win.width / 2, win.height / 2});
        // Scaled with the dialog box it speaks for, or it sticks out at 3:4.
        bubble->setScale(ScaleDialog);
        addChild(bubble);
    }));
}
