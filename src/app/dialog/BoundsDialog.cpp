/*
 * Runs the jar of bonus words: it shows how full the jar is, lists the found words as rows of
 * letter boxes, and pays coins once the jar is full. The caller passes the counts and words to
 * initData, which draws the bar and boxes and decides whether the coin can be pressed. Collecting
 * works on the shared count and stage, not on the numbers passed in, and saves before it animates.
 * A tap on a found word opens its card over the parent view, and the help button hides the jar
 * behind a help page.
 */
#include "dialog/BoundsDialog.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "dialog/HelpDialog.h"
#include "dialog/WordCard.h"
#include "engine/director.h"
#include "engine/touch.h"
#include "engine/action.h"
#include "engine/armature.h"
#include "engine/list_view.h"
#include "engine/log.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/DefaultUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/core.h"
#include "views/MainScene.h"

// The button handlers lock this instead of holding the dialog, so one that runs after the dialog
// is gone does nothing.
std::weak_ptr<BoundsDialog> BoundsDialog::self_;

namespace {

constexpr const char *kGlowArmature = "guang";
// How far a finger may move and still tap a word rather than scroll.
constexpr float kTapSlop = 12;
constexpr const char *kGlowFile = "res/Dialog/guang/guang";

// Word boxes: a nine-slice box per word, its letters as small biscuits.
constexpr const char *kBoxImage = "BoundsDialog/letter_box.png";
const engine::Rect kBoxInsets{20, 15, 96, 16};
constexpr float kBoxHeight = 46;
constexpr float kBoxPad = 30;
constexpr float kLetterStep = 35;
constexpr float kLetterY = 22;
constexpr float kLetterScale = 0.4f;
constexpr float kEmptyBoxWidth = 100;
constexpr float kRowWidth = 525;
constexpr float kRowStep = 80;
constexpr float kBoxGap = 20;
// Room above the first row and below the last inside the scrolling area.
constexpr float kAreaTopPad = 30;
constexpr float kAreaBottomPad = 30;

// The point of the box the coin flies from.
const engine::Vec2 kCoinStart{360, 480};
// The title pair is centred on this x of the box, a small gap between them.
constexpr float kTitleCentre = 360;
constexpr float kTitleGap = 10;

}  // namespace

int BoundsDialog::currentSize() { return boundsSize(BoundsNumIndex); }

void BoundsDialog::onCreate() {
    claim(self_);
    setTag(kTagModalDialog);
    auto panel = panelNode();
    // These handles are weak: the node tree owns the nodes, and the methods below check each one
    // before use.
    coin_ = boxChild("coin");
    wordList_ = boxChild("wordlist");
    wordItem_ = boxChild("wordlist.wordItem");
    wordNode_ = boxChild("wordlist.wordItem.wordNode");

    if (panel) {
        centrePanel();
        // A touch on the dim layer that no control takes closes the jar.
        set_touch_end(panel, [](engine::ui::Widget *) {
            if (auto s = self_.lock()) s->close();
        });
    }
    // The box is made for the 720-wide design area; narrower or shorter
    // screens show it smaller.
    popIn();
    set_button(boxChild("closebtn"), [](engine::ui::Widget *) {
        if (auto s = self_.lock()) s->close();
    });
    set_button(boxChild("helpbtn"), [](engine::ui::Widget *) {
        if (auto s = self_.lock()) s->help();
    });
    Util::setNodeText(boxChild("dialogs_16.Text_1").get(), Util::textOrEnglish(207));
    Util::setNodeText(boxChild("num_0").get(), Util::textOrEnglish(208));
    if (auto c = std::dynamic_pointer_cast<engine::ui::Widget>(coin_.lock()))
        c->setTouchEnabled(false);
    addWordTaps();
}

// A tap counts only if the finger goes down on a word, comes up within kTapSlop of that point and
// is still on the same word. The word is remembered in tapWord_ between the two events.
void BoundsDialog::addWordTaps() {
    auto words = wordNode_.lock();
    if (!words) return;
    auto l = engine::TouchListener::create();
    // The list still scrolls under a finger that starts on a word.
    l->setSwallowTouches(false);
    l->onTouchBegan = bind([this](const engine::Touch &t) {
        tapWord_ = wordAt(t.getLocation());
        tapStart_ = t.getLocation();
        // A touch that starts off the words, or on an empty box, is turned down here.
        return !tapWord_.empty();
    });
    l->onTouchEnded = bind([this](const engine::Touch &t) {
        // Takes the word and clears it in one step, so that no early return below leaves it for
        // the next touch.
        const std::string word = std::exchange(tapWord_, std::string());
        // A move of 9 across and 9 down is about 12.7 long, just over the limit, and counts as
        // scrolling.
        if (word.empty() || t.getLocation().distance(tapStart_) > kTapSlop) return;
        // The list may have moved under a finger that stayed still, so the word is looked up
        // again.
        if (wordAt(t.getLocation()) != word) return;
        auto parent = getParent() ? std::dynamic_pointer_cast<ViewBase>(getParent()->shared_from_this())
                                  : nullptr;
        if (parent) WordCard::openOver(*parent, word);
    });
    l->onTouchCancelled = bind([this](const engine::Touch &) { tapWord_.clear(); });
    engine::Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(l,
                                                                                          words.get());
}

// Finds the word by testing the point in each box's own coordinates, which takes the scroll
// position into account. The box's name is the word itself, as set by drawWords; an empty result
// means no word.
std::string BoundsDialog::wordAt(engine::Vec2 world) const {
    auto words = wordNode_.lock();
    auto list = wordList_.lock();
    if (!words || !list) return {};
    // A word scrolled out of the list's window is not there to tap.
    const engine::Vec2 inList = list->convertToNodeSpace(world);
    const engine::Size ls = list->getContentSize();
    if (inList.x < 0 || inList.y < 0 || inList.x > ls.width || inList.y > ls.height) return {};
    for (const auto &box : words->getChildren()) {
        // Boxes for words not yet found carry the name "empty" and do not answer a tap.
        if (box->getName() == "empty" || box->getName().empty()) continue;
        const engine::Vec2 p = box->convertToNodeSpace(world);
        const engine::Size s = box->getContentSize();
        if (p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height) return box->getName();
    }
    return {};
}

void BoundsDialog::initData(int boundsWordNum, const std::vector<std::string> &boundsWords,
                            int levelBoundsCount) {
    const int size = currentSize();
    drawBar(boundsWordNum, size);
    drawWords(boundsWords, levelBoundsCount);
    // A jar filled past its size can be collected as well; the surplus stays for the next stage.
    setCollectable(boundsWordNum >= size);
}

// The size is a parameter rather than read from the stage, so the caller decides which stage's
// size the count is shown against.
void BoundsDialog::drawBar(long long count, int size) {
    if (!boxNode()) return;
    const std::string fraction = std::to_string(count) + "/" + std::to_string(size);
    auto title = boxChild("titlenum");
    auto title2 = boxChild("titlenum2");
    Util::setNodeText(title.get(), Util::textOrEnglish(206));
    Util::setNodeText(title2.get(), fraction);
    if (title && title2) {
        const float w1 = title->getContentSize().width;
        const float w2 = title2->getContentSize().width;
        // Centres the pair as one block. Widths of 100 and 50 with the gap of 10 make 160, so the
        // title starts at 360 - 80 = 280 and the fraction at 390. The texts must be set first, as
        // their widths depend on them.
        const float x1 = kTitleCentre - (w1 + kTitleGap + w2) / 2;
        // With the anchor at the left edge, the x set below is where each text begins.
        title->setAnchorPoint({0, 0.5f});
        title2->setAnchorPoint({0, 0.5f});
        title->setPositionX(x1);
        title2->setPositionX(x1 + w1 + kTitleGap);
    }
    // The bar stops at full; the label tells how far past it the jar is.
    if (auto bar = boxChild<engine::ui::LoadingBar>("loadingbar.LoadingBar"))
        bar->setPercent(size > 0 ? static_cast<float>(count) * 100.0f / static_cast<float>(size)
                                 : 0.0f);
    Util::setNodeText(boxChild("loadingbar.Text").get(), fraction);
}

// Lays the boxes out from left to right in rows, found words first and then empty boxes up to the
// total. The old boxes are removed first, so it can be called again with a new list. Rows go
// downwards from y = 0, so y is 0 or negative throughout.
void BoundsDialog::drawWords(const std::vector<std::string> &found, int total) {
    auto words = wordNode_.lock();
    if (!words) return;
    words->removeAllChildren();
    float x = 0;
    float y = 0;
    auto place = [&](const engine::NodePtr &box, float width) {
        // The test for x > 0 keeps a box wider than a whole row on the current row when that row
        // is still empty; without it, such a box would leave a blank row above itself. Empty boxes
        // take 120 each with the gap, so four fit in a row: a fifth would end at 580, past 525.
        if (x + width > kRowWidth && x > 0) {
            x = 0;
            y -= kRowStep;
        }
        box->setPosition(x, y);
        words->addChild(box);
        x += width + kBoxGap;
    };
    auto makeBox = [](float width) {
        auto box = engine::Scale9Sprite::create(kBoxImage, kBoxInsets);
        box->setContentSize(width, kBoxHeight);
        box->setAnchorPoint({0, 0.5f});
        return box;
    };
    int shown = 0;
    for (const auto &w : found) {
        if (w.empty()) continue;
        // Five letters make a box 30 + 5 * 35 = 205 wide, with letters at 35, 70, 105, 140 and
        // 175.
        const float width = kBoxPad + kLetterStep * static_cast<float>(w.size());
        auto box = makeBox(width);
        box->setName(w);
        for (size_t k = 0; k < w.size(); ++k) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(w[k])));
            // There are biscuit pictures to ask for only from A to Z. Another character draws
            // nothing but keeps its slot, since positions follow k.
            if (c < 'A' || c > 'Z') continue;
            auto letter = engine::Sprite::create(std::string("words/biscuit_") + c + ".png");
            letter->setPosition(kLetterStep * static_cast<float>(k + 1), kLetterY);
            letter->setScale(kLetterScale);
            box->addChild(letter);
        }
        place(box, width);
        ++shown;
    }
    // Counts on from the words really drawn, so skipped empty strings become empty boxes. When the
    // found words reach or pass the total, none is added.
    for (int i = shown; i < total; ++i) {
        auto box = makeBox(kEmptyBoxWidth);
        box->setName("empty");
        place(box, kEmptyBoxWidth);
    }
    // The area scrolls when the rows are more than it shows.
    auto item = wordItem_.lock();
    auto list = std::dynamic_pointer_cast<engine::ui::ListView>(wordList_.lock());
    if (item && list) {
        // y now holds the last row's position. With three rows it is -160, so the height is 30 +
        // 160 + 30 = 220.
        const float rowsHeight = kAreaTopPad - y + kAreaBottomPad;
        // Never less than the window, so that a few rows still begin at its top.
        const float h = std::max(list->getContentSize().height, rowsHeight);
        item->setContentSize(list->getContentSize().width, h);
        // Positions count from the bottom, so the first row is put kAreaTopPad below the top of
        // the area.
        words->setPositionY(h - kAreaTopPad);
        // The list has to take in the item's new height before it can jump to the right top.
        list->refreshView();
        list->jumpToTop();
    }
}

// Switches the coin between a plain picture and a glowing, pressable one. It can be called again
// in the same state: the effects are found by name, so they are not added twice, and switching off
// removes them under the same names.
void BoundsDialog::setCollectable(bool on) {
    collectable_ = on;
    auto coin = std::dynamic_pointer_cast<engine::ui::Widget>(coin_.lock());
    if (!coin) return;
    auto image = std::dynamic_pointer_cast<engine::ui::ImageView>(get_child(coin, "coin"));
    const engine::Vec2 centre{coin->getContentSize().width / 2, coin->getContentSize().height / 2};
    if (!on) {
        if (image) image->loadTexture("BoundsDialog/word_letter_box.png");
        coin->setTouchEnabled(false);
        coin->removeChildByName("guang");
        coin->removeChildByName("light");
        return;
    }
    if (image) image->loadTexture("MainScene/collect_bottles1.png");
    set_touch_end(coin, [](engine::ui::Widget *) {
        if (auto s = self_.lock()) s->getCoin();
    });
    if (!coin->getChildByName("guang")) {
        auto &armatures = engine::ArmatureDataManager::getInstance();
        // The manager is shared, so the file is loaded only if the armature is not known to it
        // yet.
        if (!armatures.getArmatureData(kGlowArmature)) armatures.addArmatureFileInfo(kGlowFile);
        if (auto glow = engine::Armature::create(kGlowArmature)) {
            glow->setName("guang");
            glow->setPosition(centre);
            coin->addChild(glow);
            glow->getAnimation()->play("guang", 1);
        }
    }
    if (!coin->getChildByName("light")) {
        auto light = engine::Sprite::create("main/flash.png");
        light->setName("light");
        light->setPosition(110, 100);
        light->setCascadeOpacityEnabled(false);
        coin->addChild(light, -1);
        // Equal steps of 20 in 0.4 seconds, repeated without end, make a steady turn.
        light->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.4f, 20)));
    }
}

// Pays for one full jar, takes its size off the count and moves to the next stage. With a size of
// 20 and 23 words, it pays for 20 and leaves 3. The count is checked as well as the flag, because
// the flag only tells what was last drawn.
void BoundsDialog::getCoin() {
    auto coin = coin_.lock();
    if (coin) {
        coin->stopAllActions();
        coin->setRotation(0);
        coin->setScale(1);
    }
    // Kept in a variable because the stage changes below: the words taken off and the coins paid
    // must use the same size.
    const int size = currentSize();
    if (!collectable_ || BoundsWordNum < size) return;
    {
        // The jar's count, the coins it pays and its next stage go in
        // together: a kill never keeps the emptying without its coins.
        DefaultUtil::Batch emptying;
        BoundsWordNum -= size;
        LevelData::saveBoundsData();
        GameData::addCoin(static_cast<long long>(size) * kCoinsPerWord, true);
        BoundsNumIndex = boundsStage(BoundsNumIndex + 1);
        DefaultUtil::putInteger("BoundsNumIndex", BoundsNumIndex);
    }
    drawBar(BoundsWordNum, size);
    // Paid and saved first: the counter counts up to the stored total.
    if (auto play = MainScene::self_.lock(); play && play.get() == getParent()) {
        if (auto box = boxNode()) play->addCoinAction(box->convertToWorldSpace(kCoinStart));
    }
    // Compares with the size of the new stage. If the surplus already fills that too, the coin
    // stays pressable and can be collected again at once.
    if (BoundsWordNum < currentSize()) setCollectable(false);
}

void BoundsDialog::help() {
    auto parent = getParent() ? std::dynamic_pointer_cast<ViewBase>(getParent()->shared_from_this())
                              : nullptr;
    if (!parent) return;
    // The jar is hidden, not closed, so that it still exists for the help page to hold as its
    // parent dialog. If the page cannot be opened or set up, the catch below shows the jar again;
    // otherwise it would stay out of sight.
    setVisible(false);
    try {
        auto helpDialog = std::dynamic_pointer_cast<HelpDialog>(parent->addView("HelpDialog"));
        if (!helpDialog) throw std::runtime_error("the view is not the help dialog");
        helpDialog->initData(2);
        helpDialog->gotoPage(5);
        helpDialog->setParentDialog(std::static_pointer_cast<ViewBase>(shared_from_this()));
    } catch (const std::exception &e) {
        engine::logWarn(std::string("BoundsDialog: no help page: ") + e.what());
        setVisible(true);
    }
}

// Once the handles are empty, a late call to drawWords, wordAt or addWordTaps returns at its first
// check instead of touching nodes of a closed dialog.
void BoundsDialog::onDialogCleanup() {
    coin_.reset();
    wordNode_.reset();
    wordItem_.reset();
    wordList_.reset();
}
