/*
 * Copies the game's global variables, as they stand at the call, into one JSON object. Apart from
 * the scene name, which the caller passes in, the values are read straight from the modules that
 * own them, and nothing is changed.
 */
#include "GameSystem/StateJson.h"

#include <engine/device.h>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "util/AudioUtil.h"
#include "util/UtilLanguage.h"

nlohmann::json stateJson(const std::string &scene) {
    // Built as an explicit array so that no entries gives [] and not null.
    nlohmann::json gd = nlohmann::json::array();
    for (const auto &e : GameData::entries()) gd.push_back(e.data);
    // Pairs that start with a string become object members; the two numbers of Screen_Size stay an
    // array.
    return {
        {"GameData", gd},
        {"Open_level", Open_level},
        {"cur_level", cur_level},
        {"Open_Chapter", Open_Chapter},
        {"Game_mode", Game_mode},
        {"Daily_level", Daily_level},
        {"Daily_data", Daily_data},
        {"Daily_day", Daily_day},
        {"Daily_mon", Daily_mon},
        {"curEnergy", curEnergy},
        {"CountdownTime", CountdownTime},
        {"SystemTime", SystemTime},
        {"CurrentLanguageType", Util::CurrentLanguageType},
        {"IsMusic", IsMusic},
        {"IsSound", IsSound},
        {"BoundsWordNum", BoundsWordNum},
        {"BoundsWords", BoundsWords},
        {"BoundsNumIndex", BoundsNumIndex},
        {"Screen_Size", {Screen_Size.width, Screen_Size.height}},
        {"ScaleWidth", ScaleWidth},
        {"ScaleHeight", ScaleHeight},
        {"ScaleDialog", ScaleDialog},
        {"Platform", engine::Device::platformName(engine::Device::platform())},
        {"scene", scene},
    };
}
