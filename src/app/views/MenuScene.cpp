/*
 * Runs the main menu: it lays out the screen, keeps the coin, energy and level displays current,
 * and starts the level or the daily game. onCreate stores the menu and its main nodes in static
 * weak pointers, which static functions and delayed callbacks lock when they run. On entry, saved
 * data is loaded before the status and buttons are set up. A start sets a flag that blocks further
 * starts and the back key, then goes through an advert step to the scene change; a failed change
 * clears the flag.
 */
#include "views/MenuScene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "GameSystem/LoginBounsSystem.h"
#include "data/Constants.h"
#include "data/bs_level.h"
#include "data/dbs_Achievement.h"
#include "dialog/GiftDialog.h"
#include "dialog/LoginBounds.h"
#include "engine/action.h"
#include "engine/armature.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/transition.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/AppUtil.h"
#include "util/AudioUtil.h"
#include "util/RankUtil.h"
#include "util/ToastSystem.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/core.h"

// Shared by the class, so static functions and callbacks without a menu pointer can reach the
// current menu. Being weak, they do not keep a replaced menu or its nodes alive.
std::weak_ptr<MenuScene> MenuScene::self_;
engine::NodeWeak MenuScene::bg;
engine::NodeWeak MenuScene::systempanel;
engine::NodeWeak MenuScene::CoinNum;
engine::NodeWeak MenuScene::EnergyNum;

namespace {

// Tags of the menu's own actions, so a new one replaces one still running.
constexpr int kTagSquash = 501;
constexpr int kTagBounce = 502;
constexpr const char *kLockedNotice = "dailyLocked";
// Above every node of the menu and its dialogs while flying.
constexpr float kFlightZ = 330;

constexpr const char *kMenuButtons[] = {"playbtn", "dailybtn", "giftbtn", "radiobtn",
                                        "setbtn",  "rankbtn",  "achibtn"};

// The number a counter label shows now (0 when it shows none).
long long shownNumber(const engine::NodePtr &label) {
    // Both label types are tried in turn. Any other node, a null pointer or a text that is no
    // number ends as 0.
    std::string text;
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(label))
        text = t->getString();
    else if (auto l = std::dynamic_pointer_cast<engine::Label>(label))
        text = l->getString();
    return core::toNumber(text).value_or(0);
}

// A wide-and-tall wobble that ends at scale 1. Stopping the earlier one by tag leaves the button's
// other actions running.
void squash(engine::Node *button) {
    if (button == nullptr) return;
    button->stopActionByTag(kTagSquash);
    auto a = engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.9f, 1.2f),
                                      engine::ScaleTo::create(0.2f, 1.1f, 0.9f),
                                      engine::ScaleTo::create(0.2f, 1.0f, 1.0f));
    a->setTag(kTagSquash);
    button->runAction(a);
}

// The app-wall count on the gift button; its badge shows only a count
// above "0".
void showAppWallNum(const engine::NodePtr &gift) {
    std::string num = AppUtil::getAppWallNum();
    auto text = get_child(gift, "Text");
    Util::setNodeText(text.get(), num);
    bool badge = !num.empty() && num != "0";
    if (text) text->setVisible(badge);
    if (auto red = get_child(gift, "red")) red->setVisible(badge);
}

// The centre of a node's box in the given node's space.
engine::Vec2 centreIn(const engine::Node &node, const engine::Node &space) {
    // Goes through world space, so the two nodes may sit in different parents with different
    // scales.
    engine::Size s = node.getContentSize();
    return space.convertToNodeSpace(node.convertToWorldSpace({s.width / 2, s.height / 2}));
}

}  // namespace

MenuScene::MenuScene(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

// Takes over the static pointers, so a newly created menu becomes the current one even while an
// older one still exists.
void MenuScene::onCreate() {
    self_ = std::static_pointer_cast<MenuScene>(shared_from_this());
    // The layout's root is "Scene"; the background is "Scene.bg".
    auto background = get_child(this, "Scene.bg");
    auto status = get_child(background, "systempanel");
    bg = background;
    systempanel = status;
    CoinNum = get_child(status, "coinnum.num");
    EnergyNum = get_child(status, "energy.num");

    float w = Screen_Size.width, h = Screen_Size.height;
    if (background) background->setPosition(w / 2, 0);
    if (status) {
        status->setPosition(360, h);
        status->setScale(ScaleWidth);
    }
    if (auto logo = get_child(background, "logo")) {
        // The logo keeps at least a height of 700. With ScaleHeight at 1, a screen 1280 high puts
        // it at 830, while one 1100 high would give 650 and so uses 700.
        logo->setPosition(360, std::max(700.0f, h - 450 * ScaleHeight));
        logo->setScale(ScaleDialog);
    }
    // Two particle effects drift down from just above the top edge.
    if (background) {
        for (const char *file : {"main/NewParticle_1.plist", "main/slow_dian.plist"}) {
            if (auto p = engine::ParticleSystem::create(file)) {
                p->setPosition(360, h + 100);
                background->addChild(p);
            }
        }
    }
}

// Work for the first menu of a run. The saved game, level and achievement data are read before
// anything else, because the status bar and buttons set up afterwards depend on them.
void MenuScene::firstEntry() {
    GameData::getData();
    LevelData::getChapterData();
    dbs_Achievement::getReceiveData();
    AudioUtil::preload();
    // The skeletal animations later screens play: the coin rain, the jar
    // taking a word and the glow of a full jar.
    auto &armatures = engine::ArmatureDataManager::getInstance();
    for (const char *file :
         {"res/main/jinbidiaoluo/jinbidiaoluo", "res/main/guanzi/guanzi", "res/Dialog/guang/guang"})
        armatures.addArmatureFileInfo(file);
    AudioUtil::playMusic(Music_1, true);
    // Later menus see this flag cleared and skip the loading, the music start and the bonus offer.
    isFirstCreate = false;
    // The day's login bonus, once a run: a run left open past midnight waits
    // for the next start.
    if (const int day = LoginBounsSystem::offerToday(); day > 0) {
        // The bonus view is given its day only if the created view really is a LoginBounds.
        if (auto bonus = std::dynamic_pointer_cast<LoginBounds>(addView("LoginBounds")))
            bonus->initDays(day);
    }
}

// Writes the saved coins and level to the status bar at once, without a counting animation.
void MenuScene::refreshStatus() {
    auto status = systempanel.lock();
    if (!status) return;
    Util::setNodeText(CoinNum.lock().get(), std::to_string(GameData::get(ID_CoinNum)));
    // Held to 1 to MaxExpLevel, so that lv - 1 is a valid index into the level table below.
    int lv = static_cast<int>(std::clamp<long long>(GameData::get(ID_LV), 1, MaxExpLevel));
    Util::setNodeText(get_child(status, "Level.num").get(), "Lv." + std::to_string(lv));
    if (auto bar = get_child<engine::ui::LoadingBar>(status, "Level.LoadingBar")) {
        double need = static_cast<double>(bs_level::GameLevel[lv - 1].Exp);
        // Progress within the level: 50 points out of a needed 200 fill the bar to 25 %.
        bar->setPercent(static_cast<float>(GameData::get(ID_ExpLv) * 100.0 / need));
    }
    if (auto t = get_child(status, "Level.loadtext")) t->setVisible(false);
}

// The order matters: the first entry loads saved data, then the energy record is read before the
// counter is attached to it, and only then are the status and the buttons filled in.
void MenuScene::onEnter() {
    ViewBase::onEnter();
    if (isFirstCreate) firstEntry();
    // Energy: fresh from its record, shown live on the status bar.
    EnergySystem::getData();
    if (auto status = systempanel.lock()) {
        if (auto energy = get_child(status, "energy")) EnergySystem::initDataToSender(energy);
    }
    refreshStatus();
    initButtons();
    setNewAchiNum();
    setRadioBtnShow();
    GiftDialog::offerOwed(*this);
    // Taller than 16:9: the buttons and the logo move up by 60.
    if (Screen_Size.height / Screen_Size.width > 16.0f / 9.0f) {
        if (auto background = bg.lock()) {
            if (auto logo = get_child(background, "logo"))
                logo->setPositionY(logo->getPositionY() + 60);
            for (const char *n : kMenuButtons) {
                if (auto node = get_child(background, n))
                    node->setPositionY(node->getPositionY() + 60);
            }
        }
    }
}

void MenuScene::initButtons() {
    auto background = bg.lock();
    auto status = systempanel.lock();
    if (!background) return;
    auto self = this;

    // Touching the energy counter opens the energy shop, which shows the
    // counter again when it closes; the coin counter opens the shop.
    if (auto energy = get_child(status, "energy")) {
        // The counter hides before the shop opens. If the shop cannot be opened nothing would show
        // the counter again, so that case does it here.
        set_button(energy, self->bind([self](engine::ui::Widget *w) {
            w->setVisible(false);
            if (!self->openDialog("BuyEnergy")) w->setVisible(true);
        }));
    }
    if (auto coins = get_child(status, "coinnum"))
        set_button(coins,
                   self->bind([self](engine::ui::Widget *) { self->openDialog("ShopDialog"); }));

    auto pressSquash = [](engine::ui::Widget *w) {
        AudioUtil::btnpressEffect();
        squash(w);
    };
    // The squash runs on press and the start on release, so the button answers before the game
    // begins.
    set_touch(get_child(background, "playbtn"), pressSquash, nullptr,
              self->bind([self](engine::ui::Widget *) { self->startLevelMode(); }));

    auto daily = get_child<engine::ui::Button>(background, "dailybtn");
    // The daily game opens at level 16. Below that the button still takes touches, but its release
    // shows a notice instead of starting.
    if (Open_level >= 16) {
        set_touch(daily, pressSquash, nullptr,
                  self->bind([self](engine::ui::Widget *) { self->startDailyMode(); }));
    } else if (daily) {
        // Locked: grey in both looks; a release tells how many levels are left.
        daily->loadTextures("MenuScene/daily_button_grey.png", "MenuScene/daily_button_grey.png");
        // The coloured look waits for level 16: its pixels need not stay.
        engine::TextureCache::getInstance().removeTextureForKey("MenuScene/daily_button.png");
        set_touch(daily, pressSquash, nullptr, self->bind([self](engine::ui::Widget *) {
            // A new notice replaces one still showing.
            if (auto old = self->getChildByName(kLockedNotice)) old->removeFromParent();
            // The number shown is the distance to 16: with Open_level at 13 it says 3.
            auto notice = ToastSystem::creatChatDialog({Util::textFormat(214, {16 - Open_level})},
                                                       3, engine::Vec2{360, 500});
            notice->setName(kLockedNotice);
            self->addChild(notice);
        }));
    }

    if (auto gift = get_child(background, "giftbtn")) {
        showAppWallNum(gift);
        // Uses just the widget it is given, so it needs no menu pointer. The count is read again
        // after the wall is shown, as it may have changed.
        set_button(gift, [](engine::ui::Widget *w) {
            AppUtil::showAppWall();
            showAppWallNum(w->shared_from_this());
        });
    }
    set_button(get_child(background, "radiobtn"),
               [](engine::ui::Widget *) { AppUtil::showRewardedVideoAd(); });
    set_button(get_child(background, "setbtn"),
               self->bind([self](engine::ui::Widget *) { self->openDialog("SettingGame"); }));
    set_button(get_child(background, "rankbtn"),
               [](engine::ui::Widget *) { RankUtil::showLeaderboards(); });
    set_button(get_child(background, "achibtn"),
               self->bind([self](engine::ui::Widget *) { self->openDialog("Achievement"); }));
}

// Opens a dialog by name and turns a thrown error into false, so callers can undo what they
// prepared, such as showing a hidden energy counter again.
bool MenuScene::openDialog(const std::string &name) {
    try {
        addView(name);
        return true;
    } catch (const std::exception &e) {
        // A dialog of a later part of the game: the menu goes on without it.
        engine::logWarn("MenuScene: cannot open \"" + name + "\": " + e.what());
        return false;
    }
}

// Creates the game scene and changes to it. On success starting_ stays set, which blocks another
// start during the transition; on failure it is cleared so the buttons work again.
void MenuScene::enterGame(const std::string &screen) {
    try {
        auto scene = app_->createScene(screen);
        app_->replaceSceneWithAction(engine::TransitionProgressInOut::create(0.5f, scene));
    } catch (const std::exception &e) {
        engine::logWarn("MenuScene: cannot open \"" + screen + "\": " + e.what());
        starting_ = false;
    }
}

void MenuScene::enterGameAfterAdvert(const std::string &screen) {
    // The callback looks the menu up when it runs instead of holding this one, because the menu
    // may be gone by the time the advert step ends.
    AppUtil::showInterstitialAdvWithFun(*this, [screen] {
        if (auto self = self_.lock()) self->enterGame(screen);
    });
}

// Starts the level game: pays the energy, shows the payment, then goes on after a short delay.
// Without enough energy the shop opens instead, and starting_ stays clear so the player can try
// again.
void MenuScene::startLevelMode() {
    if (starting_) return;
    auto status = systempanel.lock();
    auto energy = get_child(status, "energy");
    // Read before useEnergy spends from it; the counter later runs from this value down to the new
    // one.
    long long before = curEnergy;
    if (!EnergySystem::useEnergy()) {
        if (energy) energy->setVisible(false);
        if (!openDialog("BuyEnergy") && energy) energy->setVisible(true);
        return;
    }
    // Set once the energy is paid, so a second tap during the flight cannot pay again.
    starting_ = true;
    if (energy) EnergySystem::initDataToSender(energy);
    AudioUtil::playEffect(Sound_butterfly);
    UI::setNumChangeAction(EnergyNum.lock(), before, curEnergy, std::nullopt, true);

    // An Open_level past MaxLevel means no new level is left, so the last played one is used.
    cur_level = Open_level > MaxLevel ? LevelData::getLastPlay() : Open_level;
    Game_mode = Mode_Level;

    // The spent energy flies from its counter to the play button.
    auto background = bg.lock();
    auto play = get_child(background, "playbtn");
    // The flight is decoration: if one of its nodes is missing it is skipped and the start goes
    // on.
    if (background && play && energy) {
        auto icon = engine::Sprite::create("MenuScene/strength_button.png");
        icon->setPosition(centreIn(*energy, *background));
        icon->setGlobalZOrder(kFlightZ);
        background->addChild(icon);
        UI::getBezierAction(0.6f, {{400, 800}, {300, 700}, play->getPosition()}, icon);
    }
    // The wait of 0.6 seconds matches the icon's flight, so the icon arrives before the advert
    // step begins.
    scheduleOnce(
        [](float) {
            if (auto self = self_.lock()) self->enterGameAfterAdvert("GameLevel");
        },
        0.6f, "startLevel");
}

// Starts the daily game for the device's local date. It costs no energy, and the date's data are
// set before the scene that needs them is created.
void MenuScene::startDailyMode() {
    // One start at a time, whichever button began it.
    if (starting_) return;
    starting_ = true;
    engine::LocalDate today = engine::Clock::instance().localDate();
    Daily_data = LevelData::monthSuffix(today.year, today.month);
    Daily_day = today.day;
    // The month texts follow one another from id 194: January is 193 + 1 and December 193 + 12 =
    // 205.
    Daily_mon = Util::textFormat(193 + today.month, {today.day});
    // Days count from 1 and the list from 0. The stored number plus one is the grade to play next,
    // so a stored 0 means grade 1.
    Daily_level = LevelData::getDailyLevelData(Daily_data)[static_cast<size_t>(today.day - 1)] + 1;
    if (Daily_level > MaxDailyLevel) {
        // Every grade of today is done: the calendar offers other dates.
        try {
            app_->replaceScene("DailyScene");
        } catch (const std::exception &e) {
            engine::logWarn(std::string("MenuScene: cannot open \"DailyScene\": ") + e.what());
            // Without this the flag would keep both start buttons and the back key blocked on a
            // menu that is still showing.
            starting_ = false;
        }
        return;
    }
    Game_mode = Mode_Daily;
    enterGameAfterAdvert("GameDaily");
}

// Saves the coins first, then counts the label from the number it shows now, which may be partway
// through an earlier count, to the saved total.
void MenuScene::addCoin(long long amount) {
    GameData::addCoin(amount, true);
    auto label = CoinNum.lock();
    if (label)
        UI::setNumChangeAction(label, shownNumber(label), GameData::get(ID_CoinNum), std::nullopt,
                               true);
}

void MenuScene::setNewAchiNum() {
    auto button = get_child(bg.lock(), "achibtn");
    if (!button) return;
    // The first part of the result is the number of rewards waiting. With none, the number and its
    // red mark are hidden and the old text is left alone.
    int waiting = dbs_Achievement::updateReceiveData().first;
    auto num = get_child(button, "num");
    auto red = get_child(button, "red");
    if (waiting > 0) Util::setNodeText(num.get(), std::to_string(waiting));
    for (const auto &n : {num, red})
        if (n) n->setVisible(waiting > 0);
}

// Flies five coins from a world point to the coin counter. It adds nothing to the balance: the
// coins must already be saved when the first one lands, since the label then counts up to the
// stored total.
void MenuScene::addCoinAction(engine::Vec2 worldPoint) {
    auto status = systempanel.lock();
    auto counter = get_child(status, "coinnum");
    if (!status || !counter) return;
    engine::Vec2 start = status->convertToNodeSpace(worldPoint);
    engine::Vec2 end = centreIn(*counter, *status);
    for (int i = 1; i <= 5; ++i) {
        auto coin = engine::Sprite::create("MainScene/gold.png");
        coin->setGlobalZOrder(kFlightZ);
        coin->setScale(0.2f);
        coin->setPosition(start);
        status->addChild(coin);
        // Shifts each coin's curve by another 20, from 20 to 100, so the paths spread out while
        // sharing the same start and end.
        float f = 20.0f * static_cast<float>(i);
        engine::BezierConfig path{
            {start.x + 50 + f, start.y + f}, {end.x - 80 + f, end.y - 300 + f}, end};
        engine::FiniteTimeActionPtr last = engine::RemoveSelf::create();
        // Only the first coin starts the count, so it runs once. That coin lands after 0.1 + 0.1 +
        // 0.7 = 0.9 seconds, the fifth after 1.3.
        if (i == 1) {
            last = engine::Sequence::create(engine::CallFunc::create([] {
                                                auto label = CoinNum.lock();
                                                UI::setNumChangeAction(label, shownNumber(label),
                                                                       GameData::get(ID_CoinNum),
                                                                       std::nullopt, true);
                                            }),
                                            engine::RemoveSelf::create());
        }
        coin->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.1f * static_cast<float>(i)),
            engine::ScaleTo::create(0.1f, 1),
            engine::EaseSineOut::create(engine::BezierTo::create(0.7f, path)), last));
    }
}

// The same idea with a single icon: the energy must be added before it lands, because curEnergy is
// read at that moment.
void MenuScene::addEnergyAction(engine::Vec2 worldPoint) {
    auto status = systempanel.lock();
    auto counter = get_child(status, "energy");
    if (!status || !counter) return;
    engine::Vec2 start = status->convertToNodeSpace(worldPoint);
    engine::Vec2 end = centreIn(*counter, *status);
    auto icon = engine::Sprite::create("ShopDialog/energy1.png");
    icon->setGlobalZOrder(kFlightZ);
    icon->setScale(0.2f);
    icon->setPosition(start);
    status->addChild(icon);
    engine::BezierConfig path{{start.x + 80, start.y + 120}, {end.x + 30, end.y - 220}, end};
    icon->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1),
        engine::EaseSineOut::create(engine::BezierTo::create(0.7f, path)),
        engine::CallFunc::create([] {
            auto label = EnergyNum.lock();
            UI::setNumChangeAction(label, shownNumber(label), curEnergy, std::nullopt, true);
        }),
        engine::RemoveSelf::create()));
}

void MenuScene::setAppWallNum() {
    auto self = self_.lock();
    if (!self) return;
    // The update waits 0.1 seconds and finds the gift button when it fires, through the static
    // background pointer.
    self->scheduleOnce([](float) { showAppWallNum(get_child(bg.lock(), "giftbtn")); }, 0.1f,
                       "appWallNum");
}

void MenuScene::setRadioBtnShow() {
    auto button = get_child(bg.lock(), "radiobtn");
    if (!button) return;
    // Stopped before the advert check, so a hidden button does not go on bouncing and a repeated
    // call does not stack a second bounce. The scale is then reset, as the old bounce may have
    // stopped mid-stretch.
    button->stopActionByTag(kTagBounce);
    if (!AppUtil::isRadioAd()) {
        button->setVisible(false);
        return;
    }
    button->setVisible(true);
    button->setScale(1);
    auto bounce = engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.1f, 0.9f), engine::ScaleTo::create(0.1f, 0.9f, 1.2f),
        engine::JumpBy::create(1.0f, {0, 0}, 60, 1), engine::ScaleTo::create(0.1f, 1),
        engine::DelayTime::create(1.0f)));
    bounce->setTag(kTagBounce);
    button->runAction(bounce);
}

void MenuScene::exitFlow() {
    auto self = self_.lock();
    if (!self) return;
    hostLog("exitDialog");
    self->openDialog("ExitDialog");
}

// Each press does one thing: it closes the first visible dialog in the order of kBackKeyDialogs,
// or, if there is none, asks to leave the game.
void MenuScene::key_back() {
    // A start under way replaces the menu: nothing may open over it.
    if (starting_) return;
    for (const char *name : kBackKeyDialogs) {
        // A dialog hidden while another stands over it (the energy shop during
        // a trip to the coin shop) is not the one the player sees.
        auto dialog = std::dynamic_pointer_cast<ViewBase>(getChildByName(name));
        if (dialog && dialog->isVisible()) {
            dialog->close();
            return;
        }
    }
    // The host may answer after this menu has gone: then its answer is dropped.
    std::weak_ptr<MenuScene> asker = self_;
    // A false result means the host does not handle the exit, and the game's own dialog opens at
    // once. Otherwise the callback may open it later, provided the menu that asked is still the
    // current one.
    if (!AppUtil::ExitGame([asker] {
            if (auto menu = asker.lock(); menu && menu == self_.lock()) exitFlow();
        }))
        exitFlow();
}

// Connects AppUtil to the menu. The hooks capture nothing and ignore the node they are given; they
// use the static pointers, so they serve whichever menu is current and do nothing to a label that
// is gone.
void MenuScene::installHostHooks() {
    auto &hooks = AppUtil::hooks();
    hooks.countCoinLabel = [](engine::Node &, long long from, long long to) {
        if (auto label = CoinNum.lock())
            UI::setNumChangeAction(label, from, to, std::nullopt, true);
    };
    hooks.setAppWallNum = [](engine::Node &) { setAppWallNum(); };
    hooks.setRadioBtnShow = [](engine::Node &) { setRadioBtnShow(); };
}

void MenuScene::clear() { EnergySystem::saveData(); }

void MenuScene::onCleanup() {
    // A menu replaced by a new menu (a restore, a new language) is cleaned
    // up after the new one has taken these: they are the new one's then.
    if (self_.lock().get() != this) return;
    // Cleared so that late callbacks find no menu and return instead of working on one being taken
    // down.
    self_.reset();
    bg.reset();
    systempanel.reset();
    CoinNum.reset();
    EnergyNum.reset();
}
