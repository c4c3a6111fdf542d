/*
 * Returns the current node tree, the viewport and the stored settings as one JSON text; the tree
 * is null without a running scene, and the viewport is left out without an application.
 */
#include "driver/PageProbe.h"

#include <string>
#include <variant>

#include "driver/Dump.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/settings_store.h"

const char *ww_probe() {
    // Static so that the returned pointer outlives the call; the next call overwrites the text, so
    // callers must copy what they want to keep.
    static std::string out;
    nlohmann::json j;
    j["tree"] = nullptr;
    if (auto scene = engine::Director::getInstance().getRunningScene()) j["tree"] = driver::dumpNode(*scene);
    if (const engine::Application *app = engine::Application::getInstance()) {
        const engine::Viewport vp = app->viewport();
        j["viewport"] = {{"scale", vp.scale},
                         {"offsetX", vp.offsetX},
                         {"offsetY", vp.offsetY},
                         {"frameW", vp.frame.width},
                         {"frameH", vp.frame.height}};
    }
    nlohmann::json store = nlohmann::json::object();
    for (const auto &[key, value] : engine::SettingsStore::instance().all())
        std::visit([&store, &k = key](const auto &v) { store[k] = v; }, value);
    j["store"] = std::move(store);
    out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return out.c_str();
}
