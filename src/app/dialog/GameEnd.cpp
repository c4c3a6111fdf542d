/*
 * Shows the result of a level puzzle, in a winning layout from two stars up and a losing one below
 * that. onCreate wires the buttons and starts hidden; initData fills in words and figures and
 * hands over to ResultDialog::waitForOverlays, whose callback runs showResult. That drops the
 * stars onto the title while the experience bar fills, and the bar's end brings the buttons in.
 * Next, replay and main menu share leaving_, so the first one taken wins.
 */
#include "dialog/GameEnd.h"

#include <algorithm>
#include <cctype>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "data/bs_level_word.h"
#include "dialog/ResultDialog.h"
#include "dialog/WordCard.h"
#include "engine/action.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/AppUtil.h"
#include "util/AudioUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilReward.h"
#include "util/core.h"

void GameEnd::onCreate() {
    claim(self_, {&box, &receiveBanner});
    ResultDialog::startHidden(*this);
    box = boxNode();
    centrePanel();
    set_button(boxChild("nextbtn"), bind([this](engine::ui::Widget *) { nextLevel(); }));
    set_button(boxChild("replaybtn"), bind([this](engine::ui::Widget *) { replay(); }));
    set_button(boxChild("mainbtn"), bind([this](engine::ui::Widget *) { goMain(); }));
    Util::setNodeText(boxChild("scorecaption").get(), Util::textOrEnglish(250));
    Util::setNodeText(boxChild("bestcaption").get(), Util::textOrEnglish(251));
    receiveBanner = Util::checkNewReceive(*this);
    ownBanner_ = receiveBanner;
}

void GameEnd::initData(long long score, int stars, long long bestScore, long long coin,
                       double delay, const ResultDialog::LevelStart &start) {
    if (initialised_) {
        engine::logWarn("GameEnd: the result is already shown; a second one is ignored");
        return;
    }
    initialised_ = true;
    showWords(BsLevelWorld::getLevelWord(cur_level).words);
    auto next = boxChild<engine::ui::Button>("nextbtn");
    auto replayBtn = boxChild("replaybtn");
    auto mainBtn = boxChild("mainbtn");
    // The list needs one element type, so the Button pointer is converted to a NodePtr like the
    // other two. The buttons stay hidden until buttonsIn fades them in.
    for (const auto &n : {engine::NodePtr(next), replayBtn, mainBtn})
        if (n) n->setVisible(false);

    // With 0 or 1 star the light goes, the banner changes and replay and main menu move to the
    // places of a two-button row.
    if (stars < 2) {
        if (auto light = boxChild("light")) light->removeFromParent();
        if (auto title = boxChild<engine::ui::ImageView>("title"))
            title->loadTexture("Dialog/lose_banner.png");
        if (replayBtn) replayBtn->setPositionX(530);
        if (mainBtn) mainBtn->setPositionX(210);
        // When a rewarded advert is available, the next button is reused as the video button: new
        // picture, new place, and a handler that replaces nextLevel. Otherwise it is removed, so a
        // lost level offers no way on.
        if (next && AppUtil::isRadioAd()) {
            next->loadTextures("MenuScene/video_button.png", "MenuScene/video_button.png");
            next->setPosition(150, 650);
            set_button(next, bind([this](engine::ui::Widget *) { showRewarded(); }));
        } else if (next) {
            next->removeFromParent();
        }
    } else {
        ResultDialog::turnLight(boxChild("light"));
    }

    Util::setNodeText(boxChild("score").get(), std::to_string(score));
    Util::setNodeText(boxChild("bestscore").get(), std::to_string(bestScore));
    Util::setNodeText(boxChild("cointext").get(), std::string("+").append(std::to_string(coin)));
    Util::setNodeText(boxChild("exptext").get(), std::string("+").append(std::to_string(coin)));

    ResultDialog::showLevelPanel(boxChild("lv"), start);

    // The values are captured by copy because initData has returned, and its start reference may
    // be gone, by the time the wait ends.
    ResultDialog::waitForOverlays(*this, delay, bind([this, stars, start, coin] {
        showResult(stars, start.exp, coin, start.level);
    }));
}

// Runs once the overlays are done. Stars and bar start together and run independently; the buttons
// wait for the bar alone.
void GameEnd::showResult(int stars, long long startExp, long long coin, int startLevel) {
    ResultDialog::showCoinTotal();
    setVisible(true);
    if (!boxNode()) return;
    popIn();

    auto title = boxChild("title");
    // Keeps the index into the three-entry star tables in range: 5 stars count as 3, a negative
    // number as none.
    const int n = std::clamp(stars, 0, 3);
    for (int i = 1; title && i <= n; ++i) {
        auto star = engine::Sprite::create("Dialog/win_stars.png");
        if (!star) continue;
        const float scale = kStarScale[i - 1];
        star->setPosition(kStarX[i - 1], kStarY[i - 1]);
        star->setAnchorPoint({0.5f, 0});
        star->setVisible(false);
        // Each star starts hidden at five times its final size and shrinks onto the title. Star 1
        // turns from -40 to -18 degrees, star 2 stays at 0, and star 3 turns from 40 to 18.
        star->setScale(scale * 5);
        star->setRotation(40.0f * i - 80);
        title->addChild(star);
        const bool last = i == n;
        engine::Node *raw = star.get();
        // A weak copy for the callback, which runs on the star and so needs nothing of the dialog.
        engine::NodeWeak banner = ownBanner_;
        // Star i appears after 0.3 x i seconds and takes 0.3 to land, so each one lands as the
        // next appears: star 1 runs from 0.3 to 0.6, star 2 from 0.6 to 0.9.
        star->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.3f * i),
            engine::CallFunc::create(raw->bind([raw, i, last, banner] {
                raw->setVisible(true);
                AudioUtil::playEffect(starSound[static_cast<size_t>(i - 1)]);
                // The banner waits for the last star, so it does not compete with the earlier
                // ones.
                if (last) Util::showFirstReceive(banner.lock());
            })),
            engine::Spawn::create(engine::ScaleTo::create(0.3f, scale),
                                  engine::RotateTo::create(0.3f, 18.0f * i - 36))));
    }

    Util::lvloadAction(boxChild("lv"), startExp, startExp + coin, startLevel,
                       bind([this] { buttonsIn(); }));
}

// Looks the buttons up again by name, because the next button may have been removed since
// initData.
void GameEnd::buttonsIn() {
    ResultDialog::fadeInButtons({boxChild("mainbtn"), boxChild("replaybtn"), boxChild("nextbtn")});
}

void GameEnd::nextLevel() {
    // Checked here and not left to leaveAndClose, because the call below already moves the play
    // screen on; a second press would move it twice.
    if (leaving_) return;
    // At the last level the screen shows its notice and the dialog stays.
    if (!ResultDialog::playScreenNextLevel()) return;
    // No leave action is passed: the next level has already been started above.
    ResultDialog::leaveAndClose(*this, leaving_, nullptr);
}

void GameEnd::replay() {
    ResultDialog::leaveAndClose(*this, leaving_, [] { ResultDialog::playScreenReplay(); });
}

void GameEnd::goMain() { ResultDialog::leaveToMenu(*this, leaving_); }

// The advert button goes as soon as it is used, so one result asks for one advert. The other two
// buttons take the same places as in the losing layout without an advert.
void GameEnd::showRewarded() {
    AppUtil::showRewardedVideoAd();
    if (auto video = boxChild("nextbtn")) video->removeFromParent();
    if (auto r = boxChild("replaybtn")) r->setPositionX(530);
    if (auto m = boxChild("mainbtn")) m->setPositionX(210);
}

namespace {

// The word chips: drawn at twice their size and shown at half, so the
// inset's rounded corners keep their shape at this height.
constexpr float kChipScale = 0.5f;
// Height, width per letter and padding are in the chip's own units and are halved on screen; gap,
// row width and row step are in the holder's units. A 4-letter word is 52 + 4 x 38 = 204 wide and
// shows at 102. Chips show 40 high, so a row step of 46 leaves 6 between rows.
constexpr float kChipHeight = 80;
constexpr float kChipPerLetter = 38;
constexpr float kChipPad = 52;
constexpr float kChipGap = 12;
constexpr float kRowWidth = 620;
constexpr float kRowStep = 46;

}  // namespace

// Works in two passes: the first makes the chips and deals them into rows, the second centres each
// row, once its full width is known. Empty words are skipped, and with no words the holder is left
// empty.
void GameEnd::showWords(const std::vector<std::string> &words) {
    auto holder = boxChild("words");
    if (!holder) return;
    // Clears chips from an earlier call, so calling again replaces them.
    holder->removeAllChildren();
    // Rows of chips, the second (if any) under the first, each centred.
    std::vector<std::vector<std::shared_ptr<engine::ui::Button>>> rows(1);
    float rowWidth = 0;
    for (const auto &w : words) {
        if (w.empty()) continue;
        std::string shown = w;
        // toupper is undefined for negative values, which a plain char can hold, hence the
        // unsigned char.
        std::transform(shown.begin(), shown.end(), shown.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        auto chip = engine::ui::Button::create("common/panel_inset.png");
        chip->setScale9Enabled(true);
        chip->setCapInsets({32, 32, 56, 56});
        const float width = kChipPad + kChipPerLetter * static_cast<float>(w.size());
        chip->setContentSize({width, kChipHeight});
        chip->setScale(kChipScale);
        chip->setName(shown);
        chip->setTitleFontName("NumberRes/ARLRDBD.TTF");
        chip->setTitleFontSize(44);
        chip->setTitleColor({92, 51, 23});
        chip->setTitleText(shown);
        set_button(chip, bind([this, shown](engine::ui::Widget *) {
            // The card is opened on the dialog's parent, not on the dialog itself. Without a
            // parent that is a ViewBase the tap does nothing.
            auto parent = getParent()
                              ? std::dynamic_pointer_cast<ViewBase>(getParent()->shared_from_this())
                              : nullptr;
            if (parent) WordCard::openOver(*parent, shown);
        }));
        const float shownWidth = width * kChipScale;
        // Breaks the row once at most, and never before a row's first chip. Five 4-letter chips
        // take 5 x 102 + 4 x 12 = 558; a sixth would make 672, over 620, so it opens the second
        // row. Everything after that stays in the second row, however wide it gets.
        if (!rows.back().empty() && rowWidth + kChipGap + shownWidth > kRowWidth && rows.size() < 2) {
            rows.emplace_back();
            rowWidth = 0;
        }
        rowWidth += (rows.back().empty() ? 0 : kChipGap) + shownWidth;
        rows.back().push_back(chip);
    }
    // Two rows sit at 23 and -23, around the holder's origin; a single row sits at 0.
    const float top = rows.size() > 1 ? kRowStep / 2 : 0;
    float widest = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        float total = 0;
        for (const auto &c : rows[r]) total += c->getContentSize().width * kChipScale;
        // An empty row is handled apart, since size() - 1 would wrap round to a huge unsigned
        // number.
        total += kChipGap * static_cast<float>(rows[r].empty() ? 0 : rows[r].size() - 1);
        widest = std::max(widest, total);
        // x follows the left edge of each chip, starting half the row's width left of the origin;
        // the chip is placed half its own width further on.
        float x = -total / 2;
        for (const auto &c : rows[r]) {
            const float w = c->getContentSize().width * kChipScale;
            c->setPosition(x + w / 2, top - kRowStep * static_cast<float>(r));
            holder->addChild(c);
            x += w + kChipGap;
        }
    }
    // Two rows that still overflow (eight long words) are shown smaller.
    holder->setScale(widest > kRowWidth ? kRowWidth / widest : 1.0f);
}
