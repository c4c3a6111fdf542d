// What coins buy and what a coin pack brings: the three energy offers, the
// three key offers and the crediting of a pack. Each purchase saves what it
// gives and what it costs together, in one putAll.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace Purchase {

struct Offer {
    int amount;
    int price;
};

// Keys of offers 1 to 3 and their coin prices.
inline constexpr std::array<Offer, 3> KeyOffers{{{3, 300}, {10, 900}, {20, 1700}}};

// Offer b (1 to 3) of the energy dialog, from EnergyNum and EnergyPrice.
std::optional<Offer> energyOffer(int button);
std::optional<Offer> keyOffer(int button);

// The player has at least `price` coins.
bool canPay(long long price);

// A purchase's counts before and after: coins, and what was bought.
struct Change {
    long long coinsBefore = 0;
    long long coinsAfter = 0;
    long long before = 0;
    long long after = 0;
};

// Buys energy offer b (above the cap) for its coins; coins and energy are
// saved in one putAll. Absent, and nothing changed, for another b or when
// the coins fall short.
std::optional<Change> buyEnergy(int button);
// The same for the keys of key offer b.
std::optional<Change> buyKeys(int button);
// Credits the coins of pack n (1 to 6) and saves them. Any other n credits
// nothing and logs a line naming `caller`.
std::optional<Change> creditPack(long long pack, const std::string &caller);

}  // namespace Purchase
