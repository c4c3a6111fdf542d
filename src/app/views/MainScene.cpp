// The play screen's lifecycle, its two bars (the top bar with the level and
// the coin counter, the button bar) and the start of a level. The other
// concerns live beside this file: MainSceneGrid, MainScenePlate,
// MainSceneJudge, MainSceneJar, MainSceneHint and MainSceneGuide.
#include "views/MainScene.h"

#include <exception>
#include <string>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/widgets.h"
#include "entity/LineNode.h"
#include "packages/mvc/AppBase.h"
#include "util/OutcomePalette.h"
#include "util/AppUtil.h"
#include "util/ToastSystem.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilLanguage.h"
#include "util/core.h"
#include "views/MainSceneParts.h"
#include "views/PlayDialogs.h"

namespace {

using main_scene::kScoreTimerKey;
constexpr const char *kBannerTimerKey = "banner";

// The number a label shows now, or 0 when the node is no text label or its text does not parse as
// a number.
long long labelNumber(const engine::NodePtr &label) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(label))
        return core::toNumber(t->getString()).value_or(0);
    return 0;
}

}  // namespace

MainScene::MainScene(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

// ------------------------------------------------------------------ lifecycle

void MainScene::onCreate() {
    // The static handles are set here and let go in onCleanup. shared_from_this needs the view to
    // be owned by a shared_ptr already, so this cannot move into the constructor.
    self_ = std::static_pointer_cast<MainScene>(shared_from_this());
    auto bg = get_child(this, "Scene.bg");
    Bg = bg;
    MenuLayer = get_child(bg, "menupanel");
    WordBgP = get_child(bg, "wordbg");
    WordBg = get_child(bg, "wordbg.Node");
    ScoreLoadBar = get_child(bg, "wordbg.LoadingBar");
    Combo = get_child(bg, "wordbg.combo");
    ComboNum = get_child(bg, "wordbg.combo.num");
    CoinNum = get_child(bg, "menupanel.coinnum.num");
    Letterbg = get_child(bg, "Letterbg");
    BtnPanel = get_child(bg, "btnpanel");
    BoundsBtn = get_child(bg, "bounds");
    loadOutcomeImages();
    initBianData();
    // This must come after initBianData, which sets GameIng to true.
    GameIng = false;  // until a level starts
}

// The outcome bubbles go through OutcomePalette, while the brown bubble and the marks have fixed
// paths. A line that already exists reloads its own textures too, so both follow the same palette.
void MainScene::loadOutcomeImages() {
    using OutcomePalette::Outcome;
    auto &cache = engine::TextureCache::getInstance();
    tishiBrown = cache.addImage("main/TISHI_BROWN.png");
    tishiRed = cache.addImage(OutcomePalette::bubbleImage(Outcome::Wrong));
    tishiBlue = cache.addImage(OutcomePalette::bubbleImage(Outcome::Bonus));
    tishiGreen = cache.addImage(OutcomePalette::bubbleImage(Outcome::Found));
    tishiYellow = cache.addImage(OutcomePalette::bubbleImage(Outcome::Repeat));
    markTick = cache.addImage("main/mark_tick.png");
    markStar = cache.addImage("main/mark_star.png");
    markRepeat = cache.addImage("main/mark_repeat.png");
    markCross = cache.addImage("main/mark_cross.png");
    markHint = cache.addImage("main/mark_hint.png");
    if (auto l = line.lock()) l->loadOutcomeTextures();
}

void MainScene::onEnter() {
    ViewBase::onEnter();
    // The set-up below runs on the first entry only. Running it again would add the listeners and
    // the level's nodes a second time.
    if (started_) return;
    started_ = true;
    if (auto bg = Bg.lock()) bg->setPosition(0, 0);
    if (auto combo = Combo.lock()) combo->setVisible(false);
    addTouchLisition();
    addCardTouch();
    initData();
    initDrawNode();
    initBtn();
    initMenuLayer();
    addTishiWord();
    resetSize();
    initLevel();
    initMode();
}

void MainScene::onCleanup() {
    if (auto l = line.lock()) {
        l->cleanUp();
        l->removeFromParent();
    }
    tishiBrown.reset();
    tishiRed.reset();
    tishiBlue.reset();
    tishiGreen.reset();
    tishiYellow.reset();
    for (auto *mark : {&markTick, &markStar, &markRepeat, &markCross, &markHint}) mark->reset();
    if (touchListener_) {
        engine::Director::getInstance().getEventDispatcher().removeListener(touchListener_);
        touchListener_.reset();
    }
    if (keyListener_) {
        engine::Director::getInstance().getEventDispatcher().removeListener(keyListener_);
        keyListener_.reset();
    }
    if (cardListener_) {
        engine::Director::getInstance().getEventDispatcher().removeListener(cardListener_);
        cardListener_.reset();
    }
    // The statics are shared by all play screens. If a newer screen has already put itself in
    // self_, they point at its nodes and must stay; they are cleared only when self_ is this
    // screen or empty.
    auto me = self_.lock();
    if (!me || me.get() == this) {
        self_.reset();
        CoinNum.reset();
        Bg.reset();
        MenuLayer.reset();
        WordBgP.reset();
        WordBg.reset();
        ScoreLoadBar.reset();
        Combo.reset();
        ComboNum.reset();
    }
    pointArray.clear();
    curWord.clear();
    curLetters.clear();
    Letters.clear();
}

// The name is recorded before the attempt, so requestedViews_ also holds dialogs that failed to
// open. An exception from addView becomes a log line and a null result, which callers must expect.
ViewPtr MainScene::openDialog(const std::string &name) {
    requestedViews_.push_back(name);
    try {
        return addView(name);
    } catch (const std::exception &e) {
        engine::logWarn(std::string("MainScene: ") + e.what());
        return nullptr;
    }
}

// One press closes one dialog, the first in this list that is open. With none of them open, a
// result dialog swallows the press, and otherwise the settings open.
void MainScene::key_back() {
    for (const char *name : {"WordCard", "HelpDialog", "SettingDialog", "BoundsDialog", "ShopDialog"}) {
        if (auto open = std::dynamic_pointer_cast<ViewBase>(getChildByName(name))) {
            open->close();
            return;
        }
    }
    if (getChildByName("GameEnd") || getChildByName("GameDailyEnd")) return;
    PlayDialogs::settingInitbtn2(openDialog("SettingDialog"));
}

// ---------------------------------------------------------------- frame

void MainScene::initBtn() {
    auto panel = BtnPanel.lock();
    if (!panel) return;
    set_button(get_child(panel, "reset"), bind([this](engine::ui::Widget *) { rePutLetters(); }));
    panel->setScale(ScaleWidth);
    auto hint = get_child(panel, "tishi");
    set_button(hint, bind([this](engine::ui::Widget *w) { tishibtn(w); }));
    // tishiPrice is negative because it is added to the coins as it stands, so the label shows it
    // negated: -60 reads 60.
    Util::setNodeText(get_child(hint, "num").get(), std::to_string(-tishiPrice));
    placeButtonBar();
    // The check is repeated every second, so the bar moves when a banner appears or goes during
    // play.
    panel->schedule(bind([this](float) { placeButtonBar(); }), 1.0f, kBannerTimerKey);
}

// Chooses the bar's height from the screen's shape and the banner. A 720 x 1560 screen has a ratio
// of about 2.17, above 16:9, so the bar sits at 200 with a banner and at 120 without; a 720 x 1280
// screen is not above it and gets 120 or 10.
void MainScene::placeButtonBar() {
    auto panel = BtnPanel.lock();
    if (!panel) return;
    const bool tall = Screen_Size.height / Screen_Size.width > 16.0f / 9.0f;
    const bool banner = getBannerAdHeight();
    float y = banner ? (tall ? 200.0f : 120.0f) : (tall ? 120.0f : 10.0f);
    panel->setPosition(0, y);
}

bool MainScene::getBannerAdHeight() { return AppUtil::getBannerLayer(); }

void MainScene::initMenuLayer() {
    auto menu = MenuLayer.lock();
    if (!menu) return;
    set_button(get_child(menu, "setting"), bind([this](engine::ui::Widget *) {
        // The guide is stopped first, so that its hand does not go on tracing behind the dialog.
        stopGuide();
        PlayDialogs::settingInitbtn2(openDialog("SettingDialog"));
    }));
    Util::setNodeText(get_child(menu, "levelnum").get(), std::to_string(cur_level));
    Util::setNodeText(CoinNum.lock().get(), std::to_string(GameData::get(ID_CoinNum)));
    set_button(get_child(menu, "coinnum"), bind([this](engine::ui::Widget *) { goShop(); }));
}

void MainScene::goShop() {
    stopGuide();
    openDialog("ShopDialog");
}

void MainScene::resetSize() {
    const float w = Screen_Size.width, h = Screen_Size.height;
    if (auto menu = MenuLayer.lock()) {
        menu->setPosition(0, h - 100);
        menu->setScale(ScaleWidth);
    }
    // The panel and the plate are fitted to the height left after 200 units. At h = 1024, a is 824
    // and f is 0.8, so both shrink to 0.8 and the panel's y is 1024 - 100 - 200 = 724. The width
    // counts only when the height suffices, and then it scales the panel alone: w = 640 gives the
    // panel about 0.89 and leaves the plate at 1.
    const float a = h - 200;
    float f = 1, panelScale = 1;
    if (a < 1030) {
        f = a / 1030;
        panelScale = f;
    } else if (w < 720) {
        panelScale = w / 720;
    }
    if (auto panel = WordBgP.lock()) {
        panel->setScale(panelScale);
        panel->setPosition(w / 2, h - 100 - 250 * f);
    }
    if (auto plate = Letterbg.lock()) {
        plate->setScale(f);
        plate->setPositionX(w / 2);
        if (h / w > 16.0f / 9.0f) plate->setPositionY(100);
    }
}

void MainScene::updateCoinNum() {
    auto label = CoinNum.lock();
    if (!label) return;
    Util::setNodeText(label.get(), std::to_string(GameData::get(ID_CoinNum)));
    // A pulse still running is stopped before the label jumps to 1.5, so quick changes in a row do
    // not leave two actions driving the same scale.
    label->stopAllActions();
    label->setScale(1.5f);
    label->runAction(engine::ScaleTo::create(0.6f, 1));
}

// Only shows a coin and adds none: the total must be credited in GameData before the coin lands.
// The coin is a child of the menu bar, so the start is converted to the bar's space, and the
// curve's end at 50, 50 is in that space too.
void MainScene::addCoinAction(engine::Vec2 worldPoint) {
    auto menu = MenuLayer.lock();
    if (!menu) return;
    auto coin = engine::Sprite::create("MainScene/gold.png");
    const engine::Vec2 start = menu->convertToNodeSpace(worldPoint);
    coin->setPosition(start);
    coin->setScale(0.2f);
    menu->addChild(coin, 330);
    engine::BezierConfig c;
    c.control1 = {start.x - 20, start.y + 20};
    c.control2 = {start.x + 30, start.y + 60};
    c.end = {50, 50};
    coin->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.05f, 1),
        engine::EaseSineOut::create(engine::BezierTo::create(0.6f, c)),
        engine::CallFuncN::create([](engine::Node *n) {
            n->removeFromParent();
            // The start value is read from the label on landing, so with several coins in flight
            // each count goes on from what is shown by then. The callback uses the static label
            // and captures no screen.
            if (auto label = CoinNum.lock())
                UI::setNumChangeAction(label, labelNumber(label), GameData::get(ID_CoinNum),
                                       std::nullopt, true);
        })));
}

// ---------------------------------------------------------------- level start

void MainScene::initBianData() {
    tishiPrice = -60;
    comboNum = 0;
    Score = 0;
    GoalScore = 0;
    Letters.clear();
    curFindBounds.clear();
    Bounds.clear();
    GameIng = true;
}

void MainScene::initLevel(const std::vector<std::string> &letters,
                          const std::vector<std::string> &words) {
    // Each puzzle starts again at 60 coins for a hint. tishibtn takes 30 off this negative number
    // after each use, so the prices run 60, 90, 120.
    tishiPrice = -60;
    if (auto panel = BtnPanel.lock())
        Util::setNodeText(get_child(panel, "tishi.num").get(), std::to_string(-tishiPrice));
    if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(ScoreLoadBar.lock())) {
        // The bar's timer is stopped before the bar is emptied, otherwise one left from the last
        // puzzle could move it again.
        bar->unschedule(kScoreTimerKey);
        bar->setPercent(0);
    }
    createLetter(letters);
    // initWords stores the list in Words and initWord builds the rows from it, so the two calls
    // cannot be swapped.
    initWords(words);
    initWord();
}

bool MainScene::nextLevel() {
    if (cur_level >= MaxLevel) {
        // At the screen's centre and at the dialogs' scale, so that it stays
        // on narrow and 3:4 screens.
        if (auto bubble = ToastSystem::creatChatDialog(
                {Util::textOrEnglish(215)}, 3,
                engine::Vec2(Screen_Size.width / 2, Screen_Size.height / 2))) {
            bubble->setScale(ScaleDialog);
            addChild(bubble, 900);
        }
        return false;
    }
    ++cur_level;
    // Progress is saved only when the new level passes the open one. From level 7 with level 12
    // open, the player goes to 8 and nothing is saved; from 12 the open level becomes 13 and its
    // chapter is worked out before saving.
    if (Open_level < cur_level) {
        Open_level = cur_level;
        Open_Chapter = LevelData::openChapterOf(Open_level);
        LevelData::saveOpenLevel();
    }
    playCurLevelGame();
    return true;
}

// Tiles and rows of the old puzzle go before the new ones are built. Rows left in the grid would
// be counted by gridRows and could be found by findRow. The virtual initLevel() then lets the mode
// supply its puzzle.
void MainScene::playCurLevelGame() {
    removeLetters();
    if (auto grid = WordBg.lock()) grid->removeAllChildren();
    butterflyWord.reset();
    initData();
    initLevel();
}
