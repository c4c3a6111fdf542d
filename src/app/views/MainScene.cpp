#include "views/MainScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "engine/action.h"
#include "engine/armature.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/widgets.h"
#include "entity/LevelWord.h"
#include "entity/LineNode.h"
#include "entity/Tishi.h"
#include "entity/Word.h"
#include "packages/mvc/AppBase.h"
#include "util/AppUtil.h"
#include "util/AudioUtil.h"
#include "util/DefaultUtil.h"
#include "util/ToastSystem.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilLanguage.h"
#include "util/core.h"
#include "util/rand_rer.h"
#include "views/PlayDialogs.h"

namespace {

constexpr const char *kGuideTimerKey = "22";
constexpr const char *kScoreTimerKey = "11";
constexpr const char *kBannerTimerKey = "banner";
constexpr const char *kGuideLineKey = "111";
constexpr const char *kHandName = "guide_hand";
constexpr const char *kGlowName = "light";
constexpr const char *kJarAnimName = "guanzi";

// Combo voices for combos 2 to 9; longer combos keep cycling through them.
const std::array<const char *, 8> kComboSounds{Sound_Good,      Sound_Nice,     Sound_Wonderful,
                                               Sound_fantastic, Sound_Good,     Sound_Nice,
                                               Sound_Wonderful, Sound_fantastic};

long long labelNumber(const engine::NodePtr &label) {
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(label))
        return core::toNumber(t->getString()).value_or(0);
    return 0;
}

}  // namespace

MainScene::MainScene(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

int MainScene::wordPoints(size_t letters) {
    static const int kPoints[] = {150, 200, 250, 300, 550, 750};
    const size_t i = std::clamp<size_t>(letters, 2, 7) - 2;
    return kPoints[i];
}

int MainScene::starsFor(long long score, long long goal) {
    if (goal <= 0) return 0;
    const double ratio = static_cast<double>(score) / static_cast<double>(goal) / 0.3;
    // A hair of tolerance so that exactly 30 %, 60 % or 90 % counts.
    return static_cast<int>(std::min(3.0, std::floor(ratio + 1e-9)));
}

const std::vector<engine::Vec2> &MainScene::slotsFor(int n) {
    static const std::vector<engine::Vec2> k3{{190, 250}, {360, 460}, {540, 250}};
    static const std::vector<engine::Vec2> k4{{160, 310}, {360, 460}, {560, 310}, {360, 190}};
    static const std::vector<engine::Vec2> k5{
        {160, 350}, {360, 470}, {570, 350}, {475, 200}, {255, 200}};
    static const std::vector<engine::Vec2> k6{{160, 330}, {265, 470}, {465, 470},
                                              {570, 330}, {465, 190}, {265, 190}};
    switch (std::clamp(n, 3, 6)) {
        case 3:
            return k3;
        case 4:
            return k4;
        case 5:
            return k5;
        default:
            return k6;
    }
}

// ------------------------------------------------------------------ lifecycle

void MainScene::onCreate() {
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
    auto &cache = engine::TextureCache::getInstance();
    tishiBrown = cache.addImage("main/TISHI_BROWN.png");
    tishiRed = cache.addImage("main/TISHI_RED.png");
    tishiBlue = cache.addImage("main/TISHI_BLUE.png");
    tishiGreen = cache.addImage("main/TISHI_GREEN.png");
    tishiYellow = cache.addImage("main/TISHI_YELLOW.png");
    initBianData();
    GameIng = false;  // until a level starts
}

void MainScene::onEnter() {
    ViewBase::onEnter();
    if (started_) return;
    started_ = true;
    if (auto bg = Bg.lock()) bg->setPosition(0, 0);
    if (auto combo = Combo.lock()) combo->setVisible(false);
    addTouchLisition();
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
    if (touchListener_) {
        engine::Director::getInstance().getEventDispatcher().removeListener(touchListener_);
        touchListener_.reset();
    }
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

ViewPtr MainScene::openDialog(const std::string &name) {
    requestedViews_.push_back(name);
    try {
        return addView(name);
    } catch (const std::exception &e) {
        engine::logWarn(std::string("MainScene: ") + e.what());
        return nullptr;
    }
}

void MainScene::key_back() {
    for (const char *name : {"HelpDialog", "SettingDialog", "BoundsDialog", "ShopDialog"}) {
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
    Util::setNodeText(get_child(hint, "num").get(), std::to_string(-tishiPrice));
    placeButtonBar();
    panel->schedule(bind([this](float) { placeButtonBar(); }), 1.0f, kBannerTimerKey);
}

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
    tishiPrice = -60;
    if (auto panel = BtnPanel.lock())
        Util::setNodeText(get_child(panel, "tishi.num").get(), std::to_string(-tishiPrice));
    if (auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(ScoreLoadBar.lock())) {
        bar->unschedule(kScoreTimerKey);
        bar->setPercent(0);
    }
    createLetter(letters);
    initWords(words);
    initWord();
}

// ---------------------------------------------------------------- grid

void MainScene::initWords(const std::vector<std::string> &words) { Words = words; }

void MainScene::initWord() {
    const bool open = cur_level == Open_level;
    const bool coinLast = open && cur_level % 5 == 3;
    const bool butterflyLast = open && cur_level % 5 == 4;
    butterflyWord.reset();
    auto grid = WordBg.lock();
    for (size_t i = 0; i < Words.size(); ++i) {
        const bool last = i + 1 == Words.size();
        auto row = LevelWord::create(Words[i], last && coinLast, last && butterflyLast);
        if (last && butterflyLast) butterflyWord = row;
        GoalScore += wordPoints(Words[i].size());
        if (grid) grid->addChild(row);
    }
    resetWordPosition();
}

void MainScene::wordSort(std::vector<std::shared_ptr<LevelWord>> & /*rows*/) {}

std::vector<std::shared_ptr<LevelWord>> MainScene::gridRows() const {
    std::vector<std::shared_ptr<LevelWord>> rows;
    auto grid = WordBg.lock();
    if (!grid) return rows;
    std::vector<engine::NodePtr> kids = grid->getChildren();
    // Children are kept in drawing order; all rows share z 0, so this is the
    // order in which they were added.
    for (const auto &c : kids)
        if (auto r = std::dynamic_pointer_cast<LevelWord>(c)) rows.push_back(r);
    return rows;
}

std::shared_ptr<LevelWord> MainScene::findRow(const std::string &word) const {
    auto grid = WordBg.lock();
    if (!grid) return nullptr;
    return std::dynamic_pointer_cast<LevelWord>(grid->getChildByName(word));
}

void MainScene::resetWordPosition() {
    auto grid = WordBg.lock();
    if (!grid) return;
    auto rows = gridRows();
    wordSort(rows);
    const size_t n = rows.size();
    if (n == 0) {
        grid->setScale(1.4f);
        return;
    }
    const bool twoColumns = n > 4;
    const size_t k = twoColumns ? (n + 1) / 2 : n;
    const float startY = (500.0f - 150.0f * static_cast<float>(k)) / 2;
    // Widest row of each column (the second stays 0 with one column).
    float w1 = 0, w2 = 0;
    for (size_t i = 0; i < n; ++i) {
        float &widest = i < k ? w1 : w2;
        widest = std::max(widest, rows[i]->getWordWidth());
    }
    for (size_t i = 0; i < n; ++i) {
        const bool col2 = i >= k;
        const size_t m = col2 ? i - k : i;
        const float y = 180 - startY - 140 * static_cast<float>(m);
        float x;
        if (!twoColumns)
            x = -rows[i]->getWordWidth() / 2;
        else
            x = col2 ? w1 + 40 : 0;
        rows[i]->setPosition(x, y);
    }
    if (!twoColumns) {
        const float s = std::min(600 / (w1 + 40), 400 / (150 * static_cast<float>(n)));
        grid->setScale(std::min(s, 1.4f));
        grid->setPositionX(364);
    } else {
        const float s = std::min(600 / (w1 + w2 + 40), 400 / (150 * static_cast<float>(k)));
        grid->setScale(s);
        grid->setPositionX(364 - (w1 + w2 + 40) / 2 * s);
    }
}

// ---------------------------------------------------------------- plate

void MainScene::createLetter(const std::vector<std::string> &letters) {
    Letters.clear();
    letterCount = static_cast<int>(letters.size());
    auto plate = Letterbg.lock();
    const auto &slots = slotsFor(letterCount);
    for (size_t i = 0; i < letters.size(); ++i) {
        auto tile = Word::create(letters[i]);
        tile->setTag(static_cast<int>(i) + 1);
        tile->setPosition(slots[std::min(i, slots.size() - 1)]);
        tile->setScale(0);
        if (plate) plate->addChild(tile, 1);
        Letters.push_back(tile);
        tile->runAction(engine::Sequence::create(
            engine::EaseSineOut::create(engine::ScaleTo::create(0.2f, 1.2f)),
            engine::ScaleTo::create(0.08f, 1)));
    }
    if (auto bubble = tishiWord.lock()) bubble->initLetters(Letters);
}

void MainScene::initDrawNode() {
    auto plate = Letterbg.lock();
    if (!plate) return;
    auto l = LineNode::create();
    plate->addChild(l, 11, LineNode::kTag);
    line = l;
}

void MainScene::addTishiWord() {
    auto panel = WordBgP.lock();
    if (!panel) return;
    auto bubble = Tishi::create();
    bubble->setAnchorPoint({0.5f, 0.5f});
    bubble->setPosition(349, -2);
    panel->addChild(bubble, 20);
    tishiWord = bubble;
}

void MainScene::addTouchLisition() {
    auto plate = Letterbg.lock();
    if (!plate || touchListener_) return;
    touchListener_ = engine::TouchListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = bind([this](const engine::Touch &t) { return onTouchBegan(t); });
    touchListener_->onTouchMoved = bind([this](const engine::Touch &t) { onTouchMoved(t); });
    touchListener_->onTouchEnded = bind([this](const engine::Touch &t) { onTouchEnded(t); });
    touchListener_->onTouchCancelled =
        bind([this](const engine::Touch &t) { onTouchCancelled(t); });
    engine::Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
        touchListener_, plate.get());
}

engine::Vec2 MainScene::toPlate(engine::Vec2 world) const {
    auto plate = Letterbg.lock();
    return plate ? plate->convertToNodeSpace(world) : world;
}

bool MainScene::onTouchBegan(const engine::Touch &t) {
    if (!GameIng) return false;
    fingerDown_ = true;
    guideIdle = 0;
    stopGuide();
    // A line still fading from the last judging goes at once: the new trace
    // draws in white from its first point.
    if (auto l = line.lock()) {
        l->hideLine();
        l->fireChange(l->fire_white);
    }
    checkWord(toPlate(t.getLocation()));
    return true;
}

void MainScene::onTouchMoved(const engine::Touch &t) {
    guideIdle = 0;
    const engine::Vec2 p = toPlate(t.getLocation());
    checkWord(p);
    if (auto l = line.lock(); l && !pointArray.empty()) l->drawCardinalSpline(pointArray, p);
}

void MainScene::onTouchEnded(const engine::Touch & /*t*/) {
    fingerDown_ = false;
    endWord();
    if (auto l = line.lock()) l->FadeLine();
}

// The system took the finger away (a lost focus, a scene change): the trace
// is dropped unjudged, so that no tile stays chosen for the next one.
void MainScene::onTouchCancelled(const engine::Touch & /*t*/) {
    fingerDown_ = false;
    for (const auto &tile : Letters) {
        tile->runAction(engine::ScaleTo::create(0.1f, 1));
        tile->isSelected = false;
    }
    if (!curLetters.empty())
        if (auto bubble = tishiWord.lock()) bubble->setWordEnd(nullptr, tishiBrown);
    initData();
    if (auto l = line.lock()) l->FadeLine();
}

void MainScene::checkWord(engine::Vec2 platePoint) {
    for (const auto &tile : Letters) {
        if (!tile->isTouch(platePoint)) continue;
        if (!tile->isSelected)
            addLetter(tile);
        else
            removeLetter(tile);
        return;
    }
}

void MainScene::addLetter(const std::shared_ptr<Word> &tile) {
    curLetters.push_back(tile);
    curWord.push_back(tile->word);
    pointArray.push_back(tile->getPosition());
    tile->runAction(engine::ScaleTo::create(0.1f, 1.1f));
    tile->isSelected = true;
    if (auto bubble = tishiWord.lock()) bubble->setWord(curLetters);
}

void MainScene::removeLetter(const std::shared_ptr<Word> &tile) {
    if (curLetters.size() < 2 || curLetters[curLetters.size() - 2] != tile) return;
    auto last = curLetters.back();
    last->runAction(engine::ScaleTo::create(0.1f, 1));
    last->isSelected = false;
    curLetters.pop_back();
    curWord.pop_back();
    pointArray.pop_back();
    if (auto bubble = tishiWord.lock()) bubble->setWord(curLetters);
}

void MainScene::endWord() {
    for (const auto &tile : Letters) {
        tile->runAction(engine::ScaleTo::create(0.1f, 1));
        tile->isSelected = false;
    }
    if (curLetters.empty()) return;
    if (curLetters.size() == 1) {
        if (auto bubble = tishiWord.lock()) bubble->setWordEnd(nullptr, tishiBrown);
    } else {
        checEndkWord(static_cast<int>(curLetters.size()));
    }
    initData();
}

std::string MainScene::getCurWord() const {
    std::string w;
    for (const auto &l : curWord) w += l;
    return w;
}

void MainScene::initData() {
    curLetters.clear();
    curWord.clear();
    pointArray.clear();
}

void MainScene::rePutLetters() {
    AudioUtil::playEffect(Sound_change);
    guideIdle = 0;
    stopGuide();
    for (const auto &tile : Letters)
        if (tile->getNumberOfRunningActions() > 0) return;
    const int n = static_cast<int>(Letters.size());
    if (n == 0) return;
    const auto &slots = slotsFor(n);
    const auto perm = rand_rer::random_table_index(n);
    for (int i = 0; i < n; ++i) {
        auto &tile = Letters[static_cast<size_t>(i)];
        const engine::Vec2 pos = tile->getPosition();
        int j = 1;
        for (int s = 1; s <= n; ++s) {
            const engine::Vec2 d = slots[static_cast<size_t>(s - 1)] - pos;
            if (std::fabs(d.x) < 0.01f && std::fabs(d.y) < 0.01f) {
                j = s;
                break;
            }
        }
        engine::BezierConfig curve;
        curve.control1 = pos;
        curve.control2 = slots[static_cast<size_t>(j % n)];
        curve.end = {360, 300};
        const engine::Vec2 target = slots[static_cast<size_t>(perm[static_cast<size_t>(i)] - 1)];
        // RotateBy, so that every shuffle spins the tiles again.
        tile->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::EaseSineOut::create(engine::BezierTo::create(0.3f, curve)),
                engine::RotateBy::create(0.3f, 720)),
            engine::MoveTo::create(0.3f, target),
            engine::CallFuncN::create([target](engine::Node *t) {
                t->setPosition(target);
                t->setRotation(0);
            })));
    }
}

void MainScene::removeLetters() {
    auto plate = Letterbg.lock();
    if (!plate) return;
    std::vector<engine::NodePtr> kids = plate->getChildren();
    for (const auto &c : kids)
        if (c->getTag() != LineNode::kTag) c->removeFromParent();
    Letters.clear();
}

// ---------------------------------------------------------------- judging

bool MainScene::isWordBgWord(const std::string &word, int /*letters*/) {
    return findRow(word) != nullptr;
}

bool MainScene::isBoundsWord(const std::string &word, int /*letters*/) {
    return Bounds.count(word) > 0;
}

void MainScene::showMessage(int textId) {
    auto panel = WordBgP.lock();
    if (!panel) return;
    if (auto bubble = ToastSystem::creatChatDialog({Util::textOrEnglish(textId)}, 2, ToastPos))
        panel->addChild(bubble, 30);
}

void MainScene::redWord() {
    comboNum = 0;
    AudioUtil::playEffect(Sound_wordwrong);
    if (auto bubble = tishiWord.lock()) bubble->setWordEnd(tishiRed, tishiBrown);
    if (auto l = line.lock()) l->fireChange(l->fire_red);
}

void MainScene::showRepetitionWorld(int textId) {
    showMessage(textId);
    if (auto bubble = tishiWord.lock()) bubble->setWordEnd(tishiYellow, tishiBrown);
    if (auto l = line.lock()) l->fireChange(l->fire_yellow);
    comboNum = 0;
}

void MainScene::showRightWord(const std::shared_ptr<LevelWord> &row, int letters, bool feedback) {
    AudioUtil::playEffect(Sound_wordright);
    if (feedback) {
        if (auto bubble = tishiWord.lock()) bubble->setWordEnd(tishiGreen, tishiBrown);
        if (auto l = line.lock()) l->fireChange(l->fire_green);
    }
    const auto [coins, hadButterfly] = row->setShow();
    if (coins > 0) {
        GameData::addCoin(coins, true);
        if (auto parent = row->getParent())
            addCoinAction(parent->convertToWorldSpace(row->getPosition()));
    }
    showCombo();
    addScore(wordPoints(static_cast<size_t>(letters)) + 20LL * comboNum);
    loadbarAction();
    if (hadButterfly)
        butterflyWord.reset();
    else
        moveButterfly(row, -1);
}

void MainScene::moveButterfly(const std::shared_ptr<LevelWord> &row, int step) {
    auto bw = butterflyWord.lock();
    if (!bw || bw == row) return;
    bw->moveButterfly(step);
    if (!bw->hasButterfly()) butterflyWord.reset();
}

void MainScene::showCombo() {
    ++comboNum;
    if (comboNum < 2) return;
    AudioUtil::playEffect(kComboSounds[static_cast<size_t>((comboNum - 2) % 8)]);
    if (auto combo = Combo.lock()) {
        Util::setNodeText(ComboNum.lock().get(), std::to_string(comboNum));
        combo->stopAllActions();
        combo->setVisible(true);
        combo->setOpacity(255);
        combo->setScale(2);
        combo->setPositionY(70);
        combo->runAction(engine::Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.3f, 1)),
            engine::Spawn::create(
                engine::FadeOut::create(1), engine::MoveTo::create(1, {320, 120}),
                engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.9f, 1.2f),
                                         engine::ScaleTo::create(0.2f, 1.1f, 0.9f),
                                         engine::ScaleTo::create(0.2f, 1)))));
    }
    GameData::setCombo(comboNum, true);
}

void MainScene::loadbarAction() {
    auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(ScoreLoadBar.lock());
    if (!bar || GoalScore <= 0) return;
    const float target = static_cast<float>(
        std::min(100.0, static_cast<double>(Score) / static_cast<double>(GoalScore) * 100.0));
    engine::ui::LoadingBar *raw = bar.get();
    bar->schedule(
        raw->bind([raw, target](float) {
            float p = raw->getPercent() + 10;
            if (p >= target) {
                raw->setPercent(target);
                raw->unschedule(kScoreTimerKey);
                return;
            }
            raw->setPercent(p);
        }),
        0.1f, kScoreTimerKey);
}

void MainScene::updateCoinNum() {
    auto label = CoinNum.lock();
    if (!label) return;
    Util::setNodeText(label.get(), std::to_string(GameData::get(ID_CoinNum)));
    label->stopAllActions();
    label->setScale(1.5f);
    label->runAction(engine::ScaleTo::create(0.6f, 1));
}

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
            if (auto label = CoinNum.lock())
                UI::setNumChangeAction(label, labelNumber(label), GameData::get(ID_CoinNum),
                                       std::nullopt, true);
        })));
}

void MainScene::checkGameEnd() {
    for (const auto &w : Words) {
        auto row = findRow(w);
        if (row && !row->isShow) return;
    }
    gameFinish(1);
}

void MainScene::gameFinish(double /*delay*/) {
    GameIng = false;
    auto plate = Letterbg.lock();
    for (const auto &tile : Letters) {
        engine::NodeWeak plateWeak = plate;
        tile->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.5f),
            engine::CallFuncN::create([plateWeak](engine::Node *t) {
                auto p = plateWeak.lock();
                if (!p) return;
                if (auto burst =
                        engine::ParticleSystem::create("main/xingxinggougou_yellow.plist")) {
                    burst->setPosition(t->getPosition());
                    p->addChild(burst, 2);
                    burst->runAction(engine::Sequence::create(engine::DelayTime::create(0.6f),
                                                              engine::RemoveSelf::create()));
                }
            }),
            engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.5f, 0)));
    }
}

bool MainScene::isPassLevel() {
    if (cur_level < Open_level) return true;
    return starsFor(Score, GoalScore) >= 2;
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
    if (Open_level < cur_level) {
        Open_level = cur_level;
        Open_Chapter = LevelData::openChapterOf(Open_level);
        LevelData::saveOpenLevel();
    }
    playCurLevelGame();
    return true;
}

void MainScene::playCurLevelGame() {
    removeLetters();
    if (auto grid = WordBg.lock()) grid->removeAllChildren();
    butterflyWord.reset();
    initData();
    initLevel();
}

// ---------------------------------------------------------------- jar

void MainScene::initBoundsBtn() {
    const int stored = DefaultUtil::getInteger("BoundsNumIndex", 1);
    BoundsNumIndex = boundsStage(stored);
    if (stored != BoundsNumIndex)
        engine::logOnce("jar-stage", "saved \"BoundsNumIndex\" " + std::to_string(stored) +
                                         " is no jar stage; using " +
                                         std::to_string(BoundsNumIndex));
    auto btn = BoundsBtn.lock();
    if (!btn) return;
    if (Bounds.empty()) {
        btn->setVisible(false);
        return;
    }
    btn->setVisible(true);
    btn->setPosition(Screen_Size.width - 90 * ScaleDialog,
                     Screen_Size.height - 200 - 500 * ScaleDialog);
    set_touch(
        btn,
        [](engine::ui::Widget *w) {
            AudioUtil::btnpressEffect();
            w->stopAllActions();
            w->setScale(1.1f);
            w->runAction(engine::ScaleTo::create(0.5f, 1));
        },
        nullptr,
        bind([this](engine::ui::Widget *w) {
            w->stopAllActions();
            w->setRotation(0);
            w->setScale(1);
            stopGuide();
            PlayDialogs::boundsInitData(openDialog("BoundsDialog"), static_cast<int>(BoundsWordNum),
                                        BoundsWords, static_cast<int>(Bounds.size()));
            w->removeChildByName(kGlowName);
        }));
    checkBoundsFull();
}

void MainScene::addBoundWord(const std::string &word) {
    if (std::find(BoundsWords.begin(), BoundsWords.end(), word) != BoundsWords.end()) return;
    ++BoundsWordNum;
    BoundsWords.push_back(word);
    LevelData::saveBoundsData();
    checkBoundsFull();
}

void MainScene::checkBoundsFull() {
    auto btn = BoundsBtn.lock();
    if (!btn) return;
    if (BoundsWordNum < boundsSize(BoundsNumIndex)) return;
    if (btn->getChildByName(kGlowName)) return;
    auto glow = engine::Sprite::create("main/flash.png");
    const engine::Size s = btn->getContentSize();
    glow->setPosition(s.width / 2, s.height / 2);
    btn->addChild(glow, -1, kGlowName);
    glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 40)));
    glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(0.5f, 0), engine::FadeTo::create(0.5f, 255))));
}

void MainScene::addParticle() {
    auto bg = Bg.lock();
    auto panel = WordBgP.lock();
    auto btn = BoundsBtn.lock();
    if (!bg || !panel || !btn) return;
    const engine::Vec2 start = bg->convertToNodeSpace(panel->convertToWorldSpace({349, -20}));
    if (auto p = engine::ParticleSystem::create("Default/defaultParticle.plist")) {
        p->setPosition(start);
        bg->addChild(p, 50);
        engine::BezierConfig c;
        c.control1 = start;
        c.control2 = {540, 800};
        c.end = btn->getPosition();
        UI::getBezierAction(1, c, p);
    }
    btn->setOpacity(0);
    playGuanzi();
}

void MainScene::playGuanzi() {
    auto btn = BoundsBtn.lock();
    if (!btn) return;
    if (btn->getChildByName(kJarAnimName)) return;
    auto &armatures = engine::ArmatureDataManager::getInstance();
    if (!armatures.getArmatureData(kJarAnimName))
        armatures.addArmatureFileInfo("res/main/guanzi/guanzi");
    auto anim = engine::Armature::create(kJarAnimName);
    if (!anim) {
        btn->setOpacity(255);
        return;
    }
    // The button is see-through while the jar animation plays over it.
    btn->setCascadeOpacityEnabled(false);
    anim->setPosition(80, 56);
    anim->setName(kJarAnimName);
    btn->addChild(anim, 2);
    if (auto stars = engine::ParticleSystem::create("main/stars_shankai.plist")) {
        stars->setPosition(80, 56);
        stars->setAutoRemoveOnFinish(true);
        btn->addChild(stars, 1);
    }
    auto flash = engine::Sprite::create("main/flash.png");
    flash->setPosition(80, 56);
    btn->addChild(flash, 0);
    flash->runAction(
        engine::Sequence::create(engine::RotateTo::create(0.2f, 20), engine::RemoveSelf::create()));
    engine::NodeWeak btnWeak = btn;
    auto done = [btnWeak](engine::Armature *a) {
        auto b = btnWeak.lock();
        if (b) {
            b->setOpacity(255);
            b->setCascadeOpacityEnabled(true);
        }
        if (a) a->removeFromParent();
    };
    // The animation's "finish" event marks the moment the word has dropped in;
    // completion covers an animation without that event.
    anim->getAnimation()->setFrameEventCallFunc(
        [done](engine::Armature *a, const std::string &ev, const std::string &, int) {
            if (ev == "finish") done(a);
        });
    anim->getAnimation()->setMovementEventCallFunc(
        [done](engine::Armature *a, engine::MovementEventType type, const std::string &) {
            if (type == engine::MovementEventType::Complete) done(a);
        });
    anim->getAnimation()->play(kJarAnimName, 0);
}

// ---------------------------------------------------------------- hints

void MainScene::tishibtn(engine::Node * /*button*/) {
    if (!GameIng) return;
    std::shared_ptr<LevelWord> row;
    for (const auto &w : Words) {
        auto r = findRow(w);
        if (r && !r->isShow && r->tishiIndex <= r->Len) {
            row = r;
            break;
        }
    }
    if (!row) return;
    AudioUtil::playEffect(Sound_propuse);
    if (GameData::get(ID_CoinNum) < -tishiPrice) {
        goShop();
        return;
    }
    GameData::addCoin(tishiPrice, true);
    tishiPrice -= 30;
    if (auto panel = BtnPanel.lock())
        Util::setNodeText(get_child(panel, "tishi.num").get(), std::to_string(-tishiPrice));
    updateCoinNum();
    if (row->tishiLetter(0) == std::optional<bool>(true)) {
        showRightWord(row, row->Len, false);
        checkGameEnd();
    }
}

// ---------------------------------------------------------------- guide

void MainScene::addGuide() {
    if (cur_level > 10) return;
    schedule(
        bind([this](float) {
            if (getChildByTag(kTagModalDialog)) return;
            // A finger resting on the plate is a trace under way, not idleness.
            if (fingerDown_) {
                guideIdle = 0;
                return;
            }
            if (++guideIdle >= 8) {
                guideWord();
                guideIdle = 0;
            }
        }),
        1.0f, kGuideTimerKey);
}

void MainScene::guideWord() {
    for (const auto &w : Words) {
        auto row = findRow(w);
        if (!row || row->isShow) continue;
        std::vector<engine::Vec2> points;
        for (char ch : w) {
            const std::string letter(1, ch);
            for (const auto &tile : Letters) {
                if (tile->word == letter) {
                    points.push_back(tile->getPosition());
                    break;
                }
            }
        }
        if (!points.empty()) addHandGuide(points);
        return;
    }
}

void MainScene::addHandGuide(const std::vector<engine::Vec2> &points) {
    auto plate = Letterbg.lock();
    auto l = line.lock();
    if (!plate || !l || points.empty()) return;
    auto hand = std::dynamic_pointer_cast<engine::Sprite>(plate->getChildByName(kHandName));
    if (!hand) {
        hand = engine::Sprite::create("main/hand.png");
        hand->setVisible(false);
        plate->addChild(hand, 12, kHandName);
    }
    guidePoints_.clear();
    l->stopAllActions();
    l->unschedule(kGuideLineKey);
    hand->stopAllActions();
    guidePathComplete_ = false;
    const engine::Vec2 offset{8, -50};
    const size_t k = points.size();
    std::vector<engine::FiniteTimeActionPtr> steps;
    const engine::Vec2 p1 = points[0];
    steps.push_back(engine::CallFuncN::create(bind([this, p1, offset](engine::Node *h) {
        h->setPosition(p1 + offset);
        h->setVisible(true);
        guidePoints_.push_back(p1);
    })));
    for (size_t i = 1; i < k; ++i) {
        const engine::Vec2 pi = points[i];
        const bool lastPoint = i + 1 == k;
        steps.push_back(engine::MoveTo::create(1.8f / static_cast<float>(k), pi + offset));
        steps.push_back(engine::CallFunc::create(bind([this, pi, lastPoint] {
            guidePoints_.push_back(pi);
            if (lastPoint) guidePathComplete_ = true;
        })));
    }
    if (k == 1) guidePathComplete_ = true;
    steps.push_back(engine::DelayTime::create(0.5f));
    std::weak_ptr<LineNode> lineWeak = l;
    steps.push_back(engine::CallFuncN::create(bind([this, lineWeak](engine::Node *h) {
        h->setVisible(false);
        if (auto ln = lineWeak.lock()) {
            ln->setVisible(false);
            ln->unschedule(kGuideLineKey);
        }
        guidePoints_.clear();
    })));
    hand->runAction(engine::Sequence::createWithVector(steps));
    engine::NodeWeak handWeak = hand;
    LineNode *raw = l.get();
    l->schedule(
        bind([this, raw, handWeak](float) {
            auto h = handWeak.lock();
            if (!h || guidePoints_.empty()) return;
            if (!guidePathComplete_)
                raw->drawCardinalSpline(guidePoints_, h->getPosition() + engine::Vec2(0, 50));
            else
                raw->drawCardinalSpline(guidePoints_);
        }),
        0.01f, kGuideLineKey);
}

void MainScene::stopGuide() {
    auto plate = Letterbg.lock();
    if (!plate) return;
    auto hand = plate->getChildByName(kHandName);
    if (!hand || !hand->isVisible()) return;
    guidePoints_.clear();
    hand->stopAllActions();
    hand->setVisible(false);
    if (auto l = line.lock()) l->hideLine();
}
