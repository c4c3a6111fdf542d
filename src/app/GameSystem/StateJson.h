// The game's module-wide values as one JSON object (the driver's `state`).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

// `scene` is the name of the running root view ("" when none).
nlohmann::json stateJson(const std::string &scene);
