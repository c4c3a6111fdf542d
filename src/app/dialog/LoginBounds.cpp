/*
 * Fills in the seven day boxes and pays the bonus of the day given. initDays must run before
 * receiveCoin, since it stores the day to pay and connects the button. receiveCoin then pays,
 * starts the coin effects and schedules the close.
 */
#include "dialog/LoginBounds.h"

#include "GameSystem/GameData.h"
#include "GameSystem/LoginBounsSystem.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilLanguage.h"
#include "util/UtilReward.h"
#include "util/core.h"

namespace {

constexpr engine::Color4B kTodayText{40, 70, 140, 255};

}  // namespace

void LoginBounds::onCreate() {
    claim(self_);
    openOverScreen();
    Util::setNodeText(boxChild("title.Text").get(), Util::textOrEnglish(20));
    Util::setNodeText(boxChild("receivebtn.Text").get(), Util::textOrEnglish(22));
}

void LoginBounds::initDays(int today) {
    day_ = today;
    for (int i = 1; i <= 7; ++i) {
        const std::string name = "day" + std::to_string(i);
        auto dayNode = boxChild<engine::ui::ImageView>(name);
        auto dayText = boxChild(name + ".daytext");
        Util::setNodeText(dayText.get(), Util::textFormat(21, {i}));
        Util::setNodeText(boxChild(name + ".cointext").get(),
                          std::to_string(LoginBounsSystem::dayCoins(i)));
        if (!dayNode) continue;
        // With today = 3, days 1 and 2 get the done mark, day 3 the lit picture, and days 4 to 7
        // stay as loaded.
        if (i == today) {
            if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(dayText)) {
                t->setTextColor(kTodayText);
                t->setOpacity(255);
            }
            dayNode->loadTexture(i == 7 ? "BoundsDialog/days_box5.png"
                                        : "BoundsDialog/days_box2.png");
        } else if (i < today) {
            auto done = engine::Sprite::create("BoundsDialog/days_box3.png");
            // Half the size plus the margin puts the centred sprite's lower left corner at (3, 2)
            // in the day box.
            engine::Size s = done->getContentSize();
            done->setPosition(s.width / 2 + 3, s.height / 2 + 2);
            dayNode->addChild(done);
        }
    }
    set_button(boxChild("receivebtn"), bind([this](engine::ui::Widget *) { receiveCoin(); }));
}

void LoginBounds::receiveCoin() {
    // One press pays; the dialog is already on its way out after it.
    if (received_ || day_ == 0) return;
    // Set before paying, because the dialog stays up for another half second and the button could
    // be pressed again. A day of 0 means initDays has not run.
    received_ = true;
    // Read before the payment, so that the label has a starting number to count from.
    const long long before = GameData::get(ID_CoinNum);
    LoginBounsSystem::receive(day_);
    if (auto label = Util::screenCoinLabel())
        UI::setNumChangeAction(label, before, GameData::get(ID_CoinNum), std::nullopt, true);
    Util::BonusAnimalScene();
    scheduleOnce(bind([this](float) { close(); }), 0.5f, "close");
}
