/*
 * Turns a node and everything below it into nested JSON. dumpNode writes the fields shared by all
 * nodes, lets addKindFields add those of the concrete class, then calls itself for the children,
 * so the output has the shape of the tree. The nodes are only read.
 */
#include "driver/Dump.h"

#include <cmath>

#include "engine/label.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace driver {

namespace {

// Two decimals keep dumps short and stable across builds.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

// A cast that fails adds nothing, so a key such as "text" or "percent" is absent, not null, on
// other kinds of node.
void addKindFields(const engine::Node &node, nlohmann::json &j) {
    if (auto *l = dynamic_cast<const engine::Label *>(&node)) j["text"] = l->getString();
    if (auto *s = dynamic_cast<const engine::Sprite *>(&node)) j["image"] = s->getImagePath();
    auto *w = dynamic_cast<const engine::ui::Widget *>(&node);
    if (!w) return;
    j["bright"] = w->isBright();
    j["touch"] = w->isTouchEnabled();
    if (auto *b = dynamic_cast<const engine::ui::Button *>(w)) j["image"] = b->getImagePath();
    if (auto *t = dynamic_cast<const engine::ui::Text *>(w)) j["text"] = t->getString();
    if (auto *i = dynamic_cast<const engine::ui::ImageView *>(w)) j["image"] = i->getImagePath();
    if (auto *l = dynamic_cast<const engine::ui::LoadingBar *>(w))
        j["percent"] = round2(l->getPercent());
}

}  // namespace

nlohmann::json dumpNode(const engine::Node &node) {
    nlohmann::json j;
    j["name"] = node.getName();
    j["tag"] = node.getTag();
    j["type"] = node.typeName();
    j["visible"] = node.isVisible();
    auto s = node.getContentSize();
    auto a = node.getAnchorPoint();
    // The anchor is a fraction of the size: 200 x 100 with anchor (0.5, 0.5) gives the local point
    // (100, 50), which is then taken to world space.
    engine::Vec2 w = node.convertToWorldSpace(engine::Vec2(s.width * a.x, s.height * a.y));
    j["x"] = round2(w.x);
    j["y"] = round2(w.y);
    j["w"] = round2(s.width);
    j["h"] = round2(s.height);
    j["sx"] = round2(node.getScaleX());
    j["sy"] = round2(node.getScaleY());
    j["rot"] = round2(node.getRotation());
    j["opacity"] = node.getOpacity();
    j["z"] = node.getLocalZOrder();
    addKindFields(node, j);
    // An explicit array makes a leaf dump as [], where a default json value would be null.
    nlohmann::json kids = nlohmann::json::array();
    for (const auto &c : node.getChildren()) kids.push_back(dumpNode(*c));
    j["children"] = std::move(kids);
    return j;
}

}  // namespace driver
