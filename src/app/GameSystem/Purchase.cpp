/*
 * Sells energy and keys for coins and credits coin packs. A button number first becomes an offer
 * through pick, then the price is held against the coins, and the counts change only after both
 * tests pass, so a refusal leaves them untouched. The counts in the returned Change are read once
 * before and once after the update.
 */
#include "GameSystem/Purchase.h"

#include <engine/log.h>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "data/Constants.h"
#include "util/DefaultUtil.h"

namespace Purchase {

namespace {

// Buttons count from 1 and the array from 0, so button 2 gives offers[1]. The range test must come
// first: for button 0 the cast of -1 to size_t would index far past the end.
std::optional<Offer> pick(const std::array<Offer, 3> &offers, int button) {
    if (button < 1 || button > static_cast<int>(offers.size())) {
        engine::logWarn("Purchase: no offer " + std::to_string(button));
        return std::nullopt;
    }
    return offers[static_cast<size_t>(button - 1)];
}

}  // namespace

std::optional<Offer> energyOffer(int button) {
    std::array<Offer, 3> offers{};
    for (size_t i = 0; i < offers.size(); ++i) {
        const int units = EnergySystem::EnergyNum[i];
        offers[i] = {units, EnergySystem::EnergyPrice(units)};
    }
    return pick(offers, button);
}

std::optional<Offer> keyOffer(int button) { return pick(KeyOffers, button); }

bool canPay(long long price) { return GameData::get(ID_CoinNum) >= price; }

std::optional<Change> buyEnergy(int button) {
    const auto offer = energyOffer(button);
    if (!offer || !canPay(offer->price)) return std::nullopt;
    Change c{GameData::get(ID_CoinNum), 0, curEnergy, 0};
    EnergySystem::addEnergyNotLimit(offer->amount);
    // With false the coins change in memory only; the batch below writes them together with the
    // energy.
    GameData::addCoin(-offer->price, false);
    {
        // The coins paid and the energy bought live in two records.
        DefaultUtil::Batch batch;
        GameData::saveData();
        EnergySystem::saveData();
    }
    c.coinsAfter = GameData::get(ID_CoinNum);
    c.after = curEnergy;
    return c;
}

std::optional<Change> buyKeys(int button) {
    const auto offer = keyOffer(button);
    if (!offer || !canPay(offer->price)) return std::nullopt;
    Change c{GameData::get(ID_CoinNum), 0, GameData::get(ID_Key), 0};
    // For offer 2 this adds 10 keys and the next call takes 900 coins. The keys go first and
    // unsaved, so the single save made with the coins holds both.
    GameData::addData(ID_Key, offer->amount, false);
    // Keys and coins share the one record.
    GameData::addCoin(-offer->price, true);
    c.coinsAfter = GameData::get(ID_CoinNum);
    c.after = GameData::get(ID_Key);
    return c;
}

std::optional<Change> creditPack(long long pack, const std::string &caller) {
    const auto coins = shopCoinOfPack(pack);
    if (!coins) {
        engine::logWarn(caller + ": " + std::to_string(pack) +
                        " is not a pack 1 to 6; nothing credited");
        return std::nullopt;
    }
    Change c{GameData::get(ID_CoinNum), 0, 0, 0};
    GameData::addCoin(*coins, true);
    c.coinsAfter = GameData::get(ID_CoinNum);
    // A pack brings coins, so what was bought and the coin count are the same pair.
    c.before = c.coinsBefore;
    c.after = c.coinsAfter;
    return c;
}

}  // namespace Purchase
