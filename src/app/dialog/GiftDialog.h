// The gift box of a watched video advert: three boxes drop in, the one picked
// draws one prize (coins, keys or one energy), saved at once, and opens on
// it; receive sends the prize to its counter and closes. It hides the
// screen's open dialog while it is up and shows it again as it goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameSystem/GiftPrize.h"
#include "dialog/DialogBase.h"
#include "engine/node.h"

class GiftDialog : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/GiftDialog"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;
    void setLanguage() override;

    // The release of box 1 to 3: only the first pick of this dialog counts.
    void openGift(int tag);
    // The release of the receive button: only the first counts.
    void receive();

    // The screen's dialogs hidden while the gift box is up.
    void hideWhileUp(std::vector<engine::NodeWeak> hidden) { hidden_ = std::move(hidden); }

    // The prize drawn by the pick (amount 0 before it).
    const GiftPrize::Prize &prize() const { return prize_; }

    // Lets the host's video callback open the gift box over any screen; the
    // gift is owed from then until a box is picked.
    static void installHostHook();
    // Opens the gift box over the screen when a gift is still owed (the game
    // was left before a box was picked) and none is open.
    static void offerOwed(ViewBase &screen);

    // Where the three boxes are placed before they drop, by tag 1 to 3; they
    // land kDrop lower.
    static constexpr engine::Vec2 kBoxPlaces[3] = {{220, 450}, {500, 450}, {360, 600}};
    static constexpr float kDrop = 300;
    // Where the picked box goes to open, and where the prize shows.
    static constexpr engine::Vec2 kOpenPlace{360, 180};
    static constexpr engine::Vec2 kPrizePlace{360, 298};

    static inline std::weak_ptr<GiftDialog> self_;

    static constexpr BoundNode kNodes[] = {
        {"Layer.Panel", NodeKind::Panel},
        {"Layer.Panel.box"},
        {"Layer.Panel.box.Text", NodeKind::Text},
        {"Layer.Panel.box.coinnum", NodeKind::Text},
        {"Layer.Panel.box.btn_spin", NodeKind::Button},
        {"Layer.Panel.box.btn_spin.Text", NodeKind::Text},
        {"Layer.Panel.box.shine"},
    };

protected:
    void onClosed() override;
    void onDialogCleanup() override { hidden_.clear(); }

private:
    void dropBoxes();
    void openPicked(const engine::NodePtr &box);
    void showPrize();

    GiftPrize::Prize prize_{GiftPrize::Coins, 0};
    bool picked_ = false;
    bool received_ = false;
    std::vector<engine::NodeWeak> hidden_;
};
