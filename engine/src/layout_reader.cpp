/*
 * Turns a JSON layout into a tree of nodes. Each object is built depth first: a registered maker
 * or the built-in table creates the node and reads its own fields, then the shared fields are
 * applied, then the children are built and attached. Images to be cut to the screen are set aside
 * and loaded after the whole tree exists, since their place depends on their ancestors. Reading is
 * lenient: a field that is missing or of the wrong type leaves the node's own default, and numbers
 * are clamped to a range. A document that cannot be read at all gives a logged error and null.
 */
#include "engine/layout_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/list_view.h"
#include "engine/log.h"
#include "engine/page_view.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "engine/widgets.h"

namespace engine {

using Json = nlohmann::json;
using namespace engine::ui;

namespace {

// Geometry beyond this is a typo, not a layout.
constexpr double kMaxCoord = 1e6;
// Bounds anchors as well as scales.
constexpr double kMaxScale = 1e3;

// The result points into the JSON document and is valid just as long as that is. A key holding
// JSON null is still found, so callers must check the type themselves.
const Json *member(const Json &o, const std::string &key) {
    if (!o.is_object()) return nullptr;
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

std::optional<double> numberAt(const Json &o, const std::string &key) {
    const Json *v = member(o, key);
    if (!v || !v->is_number()) return std::nullopt;
    double d = v->get<double>();
    // NaN compares false with both bounds, so std::clamp would let it through; it counts as absent
    // here.
    if (std::isnan(d)) return std::nullopt;
    return d;
}

float clampF(double v, double lo, double hi) { return static_cast<float>(std::clamp(v, lo, hi)); }

// Quoted numbers such as "12" are not converted; they count as absent.
std::optional<float> num(const Json &o, const std::string &key, double lo = -kMaxCoord,
                         double hi = kMaxCoord) {
    auto d = numberAt(o, key);
    if (!d) return std::nullopt;
    return clampF(*d, lo, hi);
}

std::optional<bool> flagAt(const Json &o, const std::string &key) {
    const Json *v = member(o, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<std::string> textAt(const Json &o, const std::string &key) {
    const Json *v = member(o, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

// The numbers of an array field (non-numbers skipped).
std::vector<double> numbersAt(const Json &o, const std::string &key) {
    // Skipped entries close the gap: [1, "x", 2] gives 1 and 2, which pairAt accepts as a full
    // pair.
    std::vector<double> out;
    const Json *v = member(o, key);
    if (!v || !v->is_array()) return out;
    for (const Json &e : *v) {
        if (e.is_number()) {
            double d = e.get<double>();
            if (!std::isnan(d)) out.push_back(d);
        }
    }
    return out;
}

// Fewer than two numbers means absent, not a half-filled pair; extra numbers are ignored.
std::optional<Vec2> pairAt(const Json &o, const std::string &key, double lo, double hi) {
    auto n = numbersAt(o, key);
    if (n.size() < 2) return std::nullopt;
    return Vec2(clampF(n[0], lo, hi), clampF(n[1], lo, hi));
}

std::optional<Rect> rectAt(const Json &o, const std::string &key) {
    auto n = numbersAt(o, key);
    if (n.size() < 4) return std::nullopt;
    // Each value is clamped by itself, so [-5, 2, 30, 40] becomes (0, 2, 30, 40): the width is not
    // shortened to make up for the moved edge.
    return Rect(clampF(n[0], 0, kMaxCoord), clampF(n[1], 0, kMaxCoord), clampF(n[2], 0, kMaxCoord),
                clampF(n[3], 0, kMaxCoord));
}

uint8_t byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); }

std::optional<Color3B> color3At(const Json &o, const std::string &key) {
    auto n = numbersAt(o, key);
    if (n.size() < 3) return std::nullopt;
    return Color3B{byte(n[0]), byte(n[1]), byte(n[2])};
}

std::optional<Color4B> color4At(const Json &o, const std::string &key) {
    auto n = numbersAt(o, key);
    if (n.size() < 3) return std::nullopt;
    // Three numbers mean an opaque colour; a fourth is the alpha, from 0 to 255.
    return Color4B{byte(n[0]), byte(n[1]), byte(n[2]), n.size() > 3 ? byte(n[3]) : uint8_t{255}};
}

std::optional<int> intAt(const Json &o, const std::string &key) {
    auto d = numberAt(o, key);
    if (!d) return std::nullopt;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // The fraction is dropped towards zero, so -2.9 gives -2. The clamp must precede the cast, as
    // converting a double outside the int range is undefined.
    return static_cast<int>(std::clamp(std::trunc(*d), lo, hi));
}

std::string str(const Json &o, const std::string &key) { return textAt(o, key).value_or(""); }

// Held in a function so the map is built on first use, and a registration run during static
// initialisation still finds it ready.
std::map<std::string, LayoutReader::Maker> &registry() {
    static std::map<std::string, LayoutReader::Maker> r;
    return r;
}

// ------------------------------------------------------------ type builders

void applyText(const Json &o, Text &t) {
    if (auto v = textAt(o, "font")) t.setFontName(*v);
    if (auto v = num(o, "fontSize", 1, 1000)) t.setFontSize(*v);
    if (auto v = color4At(o, "textColor")) t.setTextColor(*v);
    if (auto v = pairAt(o, "area", 0, kMaxCoord)) t.setTextAreaSize(Size(v->x, v->y));
    if (auto v = textAt(o, "hAlign")) {
        t.setTextHorizontalAlignment(*v == "center"  ? TextHAlign::Center
                                     : *v == "right" ? TextHAlign::Right
                                                     : TextHAlign::Left);
    }
    if (auto v = textAt(o, "vAlign")) {
        t.setTextVerticalAlignment(*v == "center"   ? TextVAlign::Center
                                   : *v == "bottom" ? TextVAlign::Bottom
                                                    : TextVAlign::Top);
    }
    // The object's presence turns the shadow on. An empty one gets half-transparent black, offset
    // 2 to the right and 2 down.
    if (const Json *sh = member(o, "shadow"); sh && sh->is_object()) {
        Color4B c = color4At(*sh, "color").value_or(Color4B{0, 0, 0, 128});
        Vec2 off = pairAt(*sh, "offset", -kMaxCoord, kMaxCoord).value_or(Vec2(2, -2));
        t.enableShadow(c, off);
    }
    // The string goes in last, once font, size, area and alignment are set.
    if (auto v = textAt(o, "text")) t.setString(*v);
}

// Reads the same fields as applyText, with the same fallbacks, through Label's own setters; a new
// text field belongs in both.
void applyLabel(const Json &o, Label &l) {
    if (auto v = textAt(o, "font")) l.setFontFile(*v);
    if (auto v = num(o, "fontSize", 1, 1000)) l.setFontSize(*v);
    if (auto v = color4At(o, "textColor")) l.setTextColor(*v);
    if (auto v = pairAt(o, "area", 0, kMaxCoord)) l.setDimensions(Size(v->x, v->y));
    if (auto v = textAt(o, "hAlign"))
        l.setHorizontalAlignment(*v == "center"  ? TextHAlign::Center
                                 : *v == "right" ? TextHAlign::Right
                                                 : TextHAlign::Left);
    if (auto v = textAt(o, "vAlign"))
        l.setVerticalAlignment(*v == "center"   ? TextVAlign::Center
                               : *v == "bottom" ? TextVAlign::Bottom
                                                : TextVAlign::Top);
    if (const Json *sh = member(o, "shadow"); sh && sh->is_object()) {
        l.enableShadow(color4At(*sh, "color").value_or(Color4B{0, 0, 0, 128}),
                       pairAt(*sh, "offset", -kMaxCoord, kMaxCoord).value_or(Vec2(2, -2)));
    }
    if (auto v = textAt(o, "text")) l.setString(*v);
}

// Also used for lists and pages, which are panels too. The colour carries no alpha; that comes
// from "bgOpacity".
void applyPanel(const Json &o, Panel &p) {
    if (auto c = color3At(o, "bgColor")) p.setBackGroundColor(*c);
    if (auto v = num(o, "bgOpacity", 0, 255)) p.setBackGroundColorOpacity(byte(*v));
    // Giving insets is what switches the background to nine-slice mode; there is no separate flag
    // here. Both are set before the image is loaded.
    if (auto r = rectAt(o, "bgCapInsets")) {
        p.setBackGroundImageScale9Enabled(true);
        p.setBackGroundImageCapInsets(*r);
    }
    if (auto v = textAt(o, "bgImage")) p.setBackGroundImage(*v);
    if (auto v = flagAt(o, "clip")) p.setClippingEnabled(*v);
}

void applyScroll(const Json &o, ScrollView &s) {
    if (auto v = textAt(o, "direction"))
        s.setDirection(*v == "horizontal" ? ScrollDirection::Horizontal
                                          : ScrollDirection::Vertical);
    if (auto v = flagAt(o, "bounce")) s.setBounceEnabled(*v);
    if (auto v = flagAt(o, "inertia")) s.setInertiaScrollEnabled(*v);
}

// A named side is taken as it is, whatever the list's direction. A missing or unknown word centres
// the items across that direction.
ListGravity gravityOf(const std::string &g, bool vertical) {
    if (g == "left") return ListGravity::Left;
    if (g == "right") return ListGravity::Right;
    if (g == "top") return ListGravity::Top;
    if (g == "bottom") return ListGravity::Bottom;
    return vertical ? ListGravity::CenterHorizontal : ListGravity::CenterVertical;
}

// Makes the node for a known type and applies its own fields; null for a
// type this table does not know.
// How an ImageView's "cropToScreen" cuts its image: not at all, to the part
// of it on screen ("true"), or to the rows on screen ("rows").
enum class Crop { None, Both, Rows };
Crop cropOf(const Json &o) {
    // A string selects just the "rows" mode; any other string means no cutting. Cutting both ways
    // takes a JSON true.
    if (auto v = textAt(o, "cropToScreen")) return *v == "rows" ? Crop::Rows : Crop::None;
    return flagAt(o, "cropToScreen").value_or(false) ? Crop::Both : Crop::None;
}

// Own fields only: size, position, colour and the like are left to applyCommon, which runs
// afterwards. Null tells the caller to warn and use a plain node.
NodePtr makeKnown(const std::string &type, const Json &o) {
    if (type == "Node") return Node::create();
    if (type == "Sprite") {
        auto s = Sprite::create();
        if (auto v = textAt(o, "image")) s->setTexture(*v);
        if (auto v = flagAt(o, "flipX")) s->setFlippedX(*v);
        if (auto v = flagAt(o, "flipY")) s->setFlippedY(*v);
        return s;
    }
    if (type == "Scale9Sprite") {
        auto s = Scale9Sprite::create();
        if (auto r = rectAt(o, "capInsets")) s->setCapInsets(*r);
        if (auto v = textAt(o, "image")) s->setTexture(*v);
        return s;
    }
    if (type == "ImageView") {
        auto v = ImageView::create();
        auto insets = rectAt(o, "capInsets");
        // Insets imply nine-slice mode; "scale9" turns it on without them. Button follows the same
        // rule.
        if (insets || flagAt(o, "scale9").value_or(false)) {
            v->setScale9Enabled(true);
            if (insets) v->setCapInsets(*insets);
        }
        // "cropToScreen" images are loaded once the tree is placed.
        if (auto p = textAt(o, "image"); p && cropOf(o) == Crop::None) v->loadTexture(*p);
        return v;
    }
    if (type == "Button") {
        auto b = Button::create();
        auto insets = rectAt(o, "capInsets");
        if (insets || flagAt(o, "scale9").value_or(false)) {
            b->setScale9Enabled(true);
            if (insets) b->setCapInsets(*insets);
        }
        // "normal" takes precedence over "image" when both are given. The other two states get an
        // empty name when absent.
        std::string normal = textAt(o, "normal").value_or(str(o, "image"));
        b->loadTextures(normal, str(o, "pressed"), str(o, "disabled"));
        if (auto v = textAt(o, "font")) b->setTitleFontName(*v);
        if (auto v = num(o, "fontSize", 1, 1000)) b->setTitleFontSize(*v);
        if (auto v = color3At(o, "textColor")) b->setTitleColor(*v);
        if (auto v = textAt(o, "text")) b->setTitleText(*v);
        if (auto v = flagAt(o, "pressedAction")) b->setPressedActionEnabled(*v);
        if (auto v = num(o, "zoomScale", -1, 10)) b->setZoomScale(*v);
        return b;
    }
    if (type == "Text" || type == "TextBMFont") {
        auto t = Text::create();
        applyText(o, *t);
        return t;
    }
    if (type == "Label") {
        // The size of 24 stands unless "fontSize" replaces it.
        auto l = Label::create("", "", 24);
        applyLabel(o, *l);
        return l;
    }
    if (type == "LoadingBar") {
        auto b = LoadingBar::create();
        if (auto v = textAt(o, "image")) b->loadTexture(*v);
        if (auto v = num(o, "percent", 0, 100)) b->setPercent(*v);
        if (auto v = textAt(o, "direction"))
            b->setDirection(*v == "rightToLeft" ? LoadingBarDirection::RightToLeft
                                                : LoadingBarDirection::LeftToRight);
        return b;
    }
    if (type == "Panel" || type == "Layout") {
        auto p = Panel::create();
        applyPanel(o, *p);
        return p;
    }
    if (type == "ListView" || type == "ScrollView") {
        auto l = ListView::create();
        applyPanel(o, *l);
        applyScroll(o, *l);
        if (auto v = num(o, "itemMargin", 0, kMaxCoord)) l->setItemsMargin(*v);
        // Must follow applyScroll: the default gravity depends on the direction set there.
        l->setGravity(gravityOf(str(o, "gravity"), l->isVertical()));
        return l;
    }
    if (type == "PageView") {
        auto p = PageView::create();
        applyPanel(o, *p);
        if (auto v = flagAt(o, "bounce")) p->setBounceEnabled(*v);
        return p;
    }
    if (type == "ClippingNode") {
        auto c = ClippingNode::create();
        if (auto v = flagAt(o, "clip")) c->setClippingEnabled(*v);
        return c;
    }
    // Nothing of its own to read: size, colour and opacity come from the shared fields.
    if (type == "LayerColor") return make<LayerColor>();
    return nullptr;
}

// Holds the state of one load: the document's name for log messages, and the images waiting to be
// cut. Call build() on the root first, then loadCroppedImages() once.
class Builder {
public:
    explicit Builder(std::string what) : what_(std::move(what)) {}
    // Units of a cropped image kept beyond the screen's edge.
    static constexpr float kCropMargin = 16;

    NodePtr build(const Json &o, int depth) {
        std::string type = textAt(o, "type").value_or("Node");
        NodePtr n;
        auto reg = registry().find(type);
        // Registered makers are looked up first, so registering a built-in name such as "Button"
        // replaces the built-in one.
        if (reg != registry().end()) {
            // The fields object merely points at this JSON object, so a maker must copy what it
            // needs and not keep the pointer.
            LayoutFields fields(&o);
            n = reg->second(fields);
        } else {
            n = makeKnown(type, o);
            if (!n)
                logOnce("layout-type:" + type,
                        what_ + ": unknown node type '" + type + "', read as a plain Node");
        }
        // Covers an unknown type and also a registered maker that returned null, which is not
        // logged. Either way the children still get a parent.
        if (!n) n = Node::create();
        applyCommon(o, *n, type);
        // Tested on the node, not the type name, so a registered maker that returns an ImageView
        // takes part in cropping too.
        if (auto v = std::dynamic_pointer_cast<ImageView>(n)) {
            auto p = textAt(o, "image");
            if (const Crop crop = cropOf(o); p && crop != Crop::None)
                cropped_.push_back({v, *p, crop});
        }
        // The node has its size and other fields before any child is attached.
        addChildren(o, n, depth);
        return n;
    }

    // Loads each "cropToScreen" image for the part of it the screen shows
    // with the tree's root at the screen's origin, plus a margin for small
    // moves. An image that is not cut (a PNG, say) is loaded whole.
    void loadCroppedImages() {
        const Size screen = Director::getInstance().getVisibleSize();
        for (auto &[view, path, crop] : cropped_) {
            const std::optional<Size> whole = TextureCache::getInstance().imageSize(path);
            Rect part =
                whole ? ImageView::partOnScreen(view->getNodeToWorldTransform(),
                                                view->getContentSize(), *whole, screen, kCropMargin)
                      : Rect();
            // An image of unknown size has the default rectangle and leaves here, which is why
            // whole can be dereferenced further down.
            if (part.size.width <= 0) {
                // Of unknown size, or off screen as placed: held whole, so it
                // is right wherever it goes.
                view->loadTexture(path);
                continue;
            }
            // Rows only: the screen may still move it sideways.
            if (crop == Crop::Rows) part = Rect(0, part.minY(), whole->width, part.size.height);
            view->loadTexture(path, part);
        }
        // Lets go of the views, which this list was sharing ownership of, and keeps a second call
        // from loading them again.
        cropped_.clear();
    }

private:
    void applyCommon(const Json &o, Node &n, const std::string &type) {
        if (auto v = textAt(o, "name")) n.setName(*v);
        if (auto v = intAt(o, "tag")) n.setTag(*v);
        // A text's size is its measured text; its area is set by "area".
        if (type != "Text" && type != "TextBMFont" && type != "Label") {
            // Comes after the node's own fields, so an explicit size is set after an image loaded
            // by makeKnown.
            if (auto v = pairAt(o, "size", 0, kMaxCoord)) n.setContentSize(Size(v->x, v->y));
        }
        if (auto v = pairAt(o, "anchor", -kMaxScale, kMaxScale)) n.setAnchorPoint(*v);
        // Starts from the current position so that giving just "x" or just "y" keeps the other
        // coordinate.
        Vec2 pos = n.getPosition();
        if (auto v = num(o, "x")) pos.x = *v;
        if (auto v = num(o, "y")) pos.y = *v;
        n.setPosition(pos);
        // A single number scales both axes; an array is not a number, so it falls through to the
        // pair: 2 against [2, 0.5].
        if (auto v = num(o, "scale", -kMaxScale, kMaxScale)) {
            n.setScale(*v);
        } else if (auto p = pairAt(o, "scale", -kMaxScale, kMaxScale)) {
            n.setScale(p->x, p->y);
        }
        if (auto v = num(o, "rotation")) n.setRotation(*v);
        if (auto v = num(o, "opacity", 0, 255)) n.setOpacity(byte(*v));
        if (auto v = color3At(o, "color")) n.setColor(*v);
        if (auto v = flagAt(o, "visible")) n.setVisible(*v);
        if (auto v = intAt(o, "z")) n.setLocalZOrder(*v);
        if (auto v = num(o, "globalZ")) n.setGlobalZOrder(*v);
        if (auto v = flagAt(o, "cascadeOpacity")) n.setCascadeOpacityEnabled(*v);
        if (auto v = flagAt(o, "cascadeColor")) n.setCascadeColorEnabled(*v);
        // Touch settings exist just on widgets; on other nodes these fields are ignored.
        if (auto *w = dynamic_cast<Widget *>(&n)) {
            if (auto v = flagAt(o, "touch")) w->setTouchEnabled(*v);
            if (auto v = flagAt(o, "bright")) w->setBright(*v);
            if (auto v = flagAt(o, "swallow")) w->setSwallowTouches(*v);
        }
    }

    void addChildren(const Json &o, const NodePtr &n, int depth) {
        const Json *kids = member(o, "children");
        if (!kids) return;
        if (!kids->is_array()) {
            logWarn(what_ + ": \"children\" of '" + n->getName() + "' is not a list; ignored");
            return;
        }
        // The limit bounds the recursion with build(). The root is depth 0, so a node at depth
        // kMaxDepth is still made but its children are dropped, with a warning.
        if (depth >= LayoutReader::kMaxDepth) {
            logWarn(what_ + ": nodes nested deeper than " +
                    std::to_string(LayoutReader::kMaxDepth) + " levels were dropped");
            return;
        }
        // Lists and pages take children through their own calls, so that they manage them as items
        // or pages. "ScrollView" also counts as a list, since makeKnown creates a ListView for it.
        auto *list = dynamic_cast<ListView *>(n.get());
        auto *pages = dynamic_cast<PageView *>(n.get());
        for (const Json &k : *kids) {
            if (!k.is_object()) {
                logWarn(what_ + ": a child of '" + n->getName() + "' is not an object; ignored");
                // One bad entry is skipped; its siblings are still built in their listed order,
                // which is also the order they are added.
                continue;
            }
            NodePtr c = build(k, depth + 1);
            if (list)
                list->pushBackCustomItem(c);
            else if (pages)
                pages->addPage(c);
            else
                n->addChild(c);
        }
    }

    std::string what_;
    struct Cropped {
        std::shared_ptr<ImageView> view;
        std::string image;
        Crop crop;
    };
    std::vector<Cropped> cropped_;
};

}  // namespace

// ------------------------------------------------------------- LayoutFields

bool LayoutFields::has(const std::string &key) const {
    // True even when the value is null or of an unexpected type, so the typed getters may still
    // return their default. The cast here and below relies on obj_ pointing at a Json object, as
    // Builder passes it.
    return member(*static_cast<const Json *>(obj_), key) != nullptr;
}

std::string LayoutFields::text(const std::string &key, const std::string &def) const {
    return textAt(*static_cast<const Json *>(obj_), key).value_or(def);
}

float LayoutFields::number(const std::string &key, float def) const {
    // A value read from the file is clamped to a million either way; the caller's default is
    // returned as given.
    return num(*static_cast<const Json *>(obj_), key).value_or(def);
}

bool LayoutFields::flag(const std::string &key, bool def) const {
    return flagAt(*static_cast<const Json *>(obj_), key).value_or(def);
}

// Empty when the field is missing or not an array. Non-numbers are left out, so positions may
// shift.
std::vector<float> LayoutFields::numbers(const std::string &key) const {
    std::vector<float> out;
    for (double d : numbersAt(*static_cast<const Json *>(obj_), key))
        out.push_back(clampF(d, -kMaxCoord, kMaxCoord));
    return out;
}

// ------------------------------------------------------------- LayoutReader

NodePtr LayoutReader::load(const std::string &path) {
    std::string name = path;
    // The length test keeps size() - 5 from wrapping on short names. "menu" becomes "menu.json";
    // the match is case-sensitive, so "menu.JSON" gets a second ending.
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) name += ".json";
    // Checks the name with its ending added, before any read is attempted.
    if (!FileUtils::isResourceName(name)) {
        logError("layout name rejected: " + path);
        return nullptr;
    }
    auto text = FileUtils::getInstance().readText(name);
    if (!text) {
        logError("layout not found: " + name);
        return nullptr;
    }
    return loadFromString(*text, name);
}

NodePtr LayoutReader::loadFromString(const std::string &json, const std::string &what) {
    try {
        // With exceptions off, bad syntax yields a discarded value instead of a throw. The
        // surrounding try still matters for what is thrown while building, including by registered
        // makers.
        Json doc = Json::parse(json, nullptr, /*allow_exceptions=*/false);
        if (doc.is_discarded()) {
            logError(what + ": not valid JSON");
            return nullptr;
        }
        const Json *root = member(doc, "root");
        // A bare node is accepted as the whole document if it has a "type". A "root" that is
        // present but not an object is an error and does not fall back to this.
        if (!root && doc.is_object() && member(doc, "type")) root = &doc;
        if (!root || !root->is_object()) {
            logError(what + ": no \"root\" node object");
            return nullptr;
        }
        Builder b(what);
        NodePtr tree = b.build(*root, 0);
        // Runs while the root is still unattached, so the placement used for cutting is the
        // layout's own. The JSON document is freed on return and the tree outlives it.
        b.loadCroppedImages();
        return tree;
    } catch (const std::exception &e) {
        logError(what + ": unreadable layout: " + e.what());
    }
    return nullptr;
}

// Registering a name again replaces its maker. An empty maker removes the type, whatever cloner
// came with it.
void LayoutReader::registerType(const std::string &type, Maker maker, Cloner cloner) {
    if (!maker) {
        unregisterType(type);
        return;
    }
    registry()[type] = std::move(maker);
    // Passed on even when empty, so maker and cloner change together.
    registerCloner(type, std::move(cloner));
}

void LayoutReader::unregisterType(const std::string &type) {
    registry().erase(type);
    registerCloner(type, nullptr);
}

// Knows just the registered makers: a built-in name such as "Sprite" gives false unless someone
// has replaced it.
bool LayoutReader::isTypeRegistered(const std::string &type) { return registry().count(type) != 0; }

}  // namespace engine
