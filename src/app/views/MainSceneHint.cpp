// The play screen's hint button: a letter of the first unsolved row, for a
// price that rises with each use; the shop when the coins fall short.
#include "views/MainScene.h"

#include <optional>
#include <string>

#include "GameSystem/GameData.h"
#include "entity/LevelWord.h"
#include "util/AudioUtil.h"
#include "util/Util.h"
#include "util/core.h"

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
