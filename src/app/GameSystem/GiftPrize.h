// The prize of the video gift box: drawn when a box is picked and saved at
// once, so leaving the game before the receive button keeps it.
#pragma once

namespace GiftPrize {

enum Outcome { Coins = 1, Keys = 2, Energy = 3 };

struct Prize {
    int outcome = Coins;
    int amount = 0;
};

// Outcome 1 to 3 with equal chances; coins 51 to 200, keys 1 to 2, energy 1.
Prize draw();
// Adds the prize to the purse and saves what it changed in one commit;
// energy may go above the usual maximum.
void apply(const Prize &prize);
// A watched video owes one gift box until a box is picked; the count is
// saved, so a gift the game was left before is offered again.
void owe();
int owed();
// draw and apply; the prize and one gift fewer owed go in one commit, so a
// kill neither pays twice nor loses the prize.
Prize drawAndApply();

// The saved count of gift boxes owed.
inline constexpr const char *kOwedKey = "GiftOwed";

}  // namespace GiftPrize
