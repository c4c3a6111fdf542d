/*
 * Draws a random gift and pays it through GameData or EnergySystem, with the count of gifts still
 * owed lowered in the same batch as the payment.
 */
#include "GameSystem/GiftPrize.h"

#include <engine/log.h>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "data/Constants.h"
#include "util/DefaultUtil.h"
#include "util/rand_rer.h"

namespace GiftPrize {

Prize draw() {
    Prize p;
    // Relies on the outcomes being consecutive from Coins to Energy.
    p.outcome = rand_rer::range(Coins, Energy);
    switch (p.outcome) {
        case Coins: p.amount = rand_rer::range(51, 200); break;
        case Keys: p.amount = rand_rer::range(1, 2); break;
        default: p.amount = 1; break;
    }
    return p;
}

void apply(const Prize &prize) {
    if (prize.amount <= 0) {
        engine::logWarn("GiftPrize: amount " + std::to_string(prize.amount) + "; nothing paid");
        return;
    }
    DefaultUtil::Batch batch;
    switch (prize.outcome) {
        case Coins: GameData::addCoin(prize.amount, true); break;
        case Keys: GameData::addData(ID_Key, prize.amount, true); break;
        case Energy:
            // The capped addEnergy would pay nothing to a player who already has 5 or more.
            EnergySystem::addEnergyNotLimit(prize.amount);
            EnergySystem::saveData();
            break;
        default:
            engine::logWarn("GiftPrize: no outcome " + std::to_string(prize.outcome));
            break;
    }
}

void owe() { DefaultUtil::putInteger(kOwedKey, owed() + 1); }

int owed() {
    const int n = DefaultUtil::getInteger(kOwedKey, 0);
    if (n >= 0) return n;
    engine::logWarn("GiftPrize: " + std::to_string(n) + " gifts owed; taken as none");
    return 0;
}

Prize drawAndApply() {
    const Prize p = draw();
    DefaultUtil::Batch batch;
    apply(p);
    // Two owed become one. A draw with nothing owed stores 0 rather than -1, since owed reads a
    // negative count as none.
    DefaultUtil::putInteger(kOwedKey, owed() > 0 ? owed() - 1 : 0);
    return p;
}

}  // namespace GiftPrize
