/*
 * Resolves a screen's coin, energy or key counter through a fixed table keyed by view name and
 * kind. label() picks the matching row and follows its path on the live view, and panel() takes
 * the parent of what label() found. begin() and end() expose the same table, so a check of the
 * paths sees what the lookup uses.
 */
#include "util/ScreenCounters.h"

#include <iterator>
#include <string_view>

#include "packages/mvc/ViewBase.h"
#include "util/core.h"

namespace ScreenCounters {

namespace {

// GameLevel and GameDaily share a layout but need a row each, because the lookup compares view
// names.
constexpr Where kWhere[] = {
    {"MenuScene", "MenuScene/MenuScene", Kind::Coin, "Scene.bg.systempanel.coinnum.num"},
    {"MenuScene", "MenuScene/MenuScene", Kind::Energy, "Scene.bg.systempanel.energy.num"},
    {"GameLevel", "MainScene/MainScene", Kind::Coin, "Scene.bg.menupanel.coinnum.num"},
    {"GameDaily", "MainScene/MainScene", Kind::Coin, "Scene.bg.menupanel.coinnum.num"},
    {"DailyScene", "LevelScene/DailyScene", Kind::Key, "Scene.bg.Node.keynum.num"},
};

}  // namespace

const Where *begin() { return std::begin(kWhere); }
const Where *end() { return std::end(kWhere); }

engine::NodePtr label(const engine::Node *screen, Kind kind) {
    const auto *view = dynamic_cast<const ViewBase *>(screen);
    if (view == nullptr) return nullptr;
    for (const Where &w : kWhere) {
        if (w.kind == kind && view->getViewName() == std::string_view(w.screen))
            return get_child(const_cast<ViewBase *>(view), w.path);
    }
    return nullptr;
}

engine::NodePtr panel(const engine::Node *screen, Kind kind) {
    auto l = label(screen, kind);
    if (!l || l->getParent() == nullptr) return nullptr;
    return l->getParent()->shared_from_this();
}

}  // namespace ScreenCounters
