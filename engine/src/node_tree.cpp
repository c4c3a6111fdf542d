/*
 * Copies node trees and finds descendants by a path of names. cloneNode makes one node through
 * cloneShallow and then recurses into the children that this first copy did not already bring
 * along. cloneShallow asks a registered cloner first and falls back on a chain of type tests; for
 * pages and list items it calls cloneNode again, so the two recurse through each other. The cloner
 * table is one map shared by the whole process, and registerCloner changes it.
 */
#include "engine/node_tree.h"

#include <algorithm>
#include <map>

#include "engine/clipping_node.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/list_view.h"
#include "engine/log.h"
#include "engine/page_view.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace engine {

using namespace engine::ui;

namespace {

// The map is built on the first call, so a registration made during static initialisation
// elsewhere finds it ready.
std::map<std::string, Cloner> &cloners() {
    static std::map<std::string, Cloner> r;
    return r;
}

}  // namespace

// Goes down one level per name, split at '.' or a backslash: "a.b\c" takes a under root, b under
// a, then c under b. An empty name fails the lookup, so "", "a..b" and "a." give null with an
// empty `missing`. A null root returns before `missing` is written.
NodePtr findByPath(const Node *root, std::string_view path, std::string *missing) {
    if (!root) return nullptr;
    NodePtr cur;
    const Node *at = root;
    size_t start = 0;
    while (true) {
        const size_t sep = path.find_first_of(".\\", start);
        const std::string name(path.substr(
            start, sep == std::string_view::npos ? std::string_view::npos : sep - start));
        if (!name.empty()) cur = at->getChildByName(name);
        // The empty name is tested on its own because `cur` then still holds the node of the level
        // above.
        if (name.empty() || !cur) {
            if (missing) *missing = name;
            return nullptr;
        }
        at = cur.get();
        if (sep == std::string_view::npos) return cur;
        start = sep + 1;
    }
}

// The latest registration for a name wins, and an empty cloner removes the entry, which brings
// back the built-in copy.
void registerCloner(const std::string &typeName, Cloner cloner) {
    if (cloner)
        cloners()[typeName] = std::move(cloner);
    else
        cloners().erase(typeName);
}

namespace {

// Copies what every node type has; parent and children are left to the callers. copySize is false
// where the size already follows from the copied text or image. Image types load their texture
// before this call, so a copied size is written last and stays.
void copyBase(const Node &from, Node &to, bool copySize) {
    to.setName(from.getName());
    to.setTag(from.getTag());
    to.setAnchorPoint(from.getAnchorPoint());
    if (copySize) to.setContentSize(from.getContentSize());
    to.setPosition(from.getPosition());
    to.setScale(from.getScaleX(), from.getScaleY());
    to.setRotation(from.getRotation());
    to.setOpacity(from.getOpacity());
    to.setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
    to.setColor(from.getColor());
    to.setCascadeColorEnabled(from.isCascadeColorEnabled());
    to.setVisible(from.isVisible());
    to.setLocalZOrder(from.getLocalZOrder());
    to.setGlobalZOrder(from.getGlobalZOrder());
    to.setUserInt(from.getUserInt());
}

void copyWidget(const Widget &from, Widget &to) {
    to.setTouchEnabled(from.isTouchEnabled());
    to.setSwallowTouches(from.isSwallowTouches());
    to.setBright(from.isBright());
}

void copyPanel(const Panel &from, Panel &to) {
    to.setBackGroundColor(from.getBackGroundColor());
    to.setBackGroundColorEnabled(from.isBackGroundColorEnabled());
    to.setBackGroundColorOpacity(from.getBackGroundColorOpacity());
    // The scale9 flag goes first, so the image on the next line arrives with its mode already
    // chosen.
    to.setBackGroundImageScale9Enabled(from.isBackGroundImageScale9Enabled());
    to.setBackGroundImage(from.getBackGroundImagePath());
    to.setClippingEnabled(from.isClippingEnabled());
}

// Settings only: the current scroll offset is not carried over.
void copyScroll(const ScrollView &from, ScrollView &to) {
    to.setDirection(from.getDirection());
    to.setBounceEnabled(from.isBounceEnabled());
    to.setInertiaScrollEnabled(from.isInertiaScrollEnabled());
}

// The node of the same type with its own (non-tree) properties.
NodePtr cloneShallow(const Node &n) {
    // The match is on the exact type name, so a subclass with its own name needs its own
    // registration to get a hook.
    auto hook = cloners().find(n.typeName());
    if (hook != cloners().end()) {
        NodePtr c;
        // Held by value because registerCloner, called from inside the hook, could replace or
        // erase this map entry while it runs.
        const Cloner clone = hook->second;  // may register types itself
        // A hook that throws a std::exception or returns null does not end the copy: the node
        // falls through to the type tests below and becomes the nearest built-in type.
        try {
            c = clone(n);
        } catch (const std::exception &e) {
            logError("copy of a " + n.typeName() + " failed: " + e.what());
        }
        if (c) {
            // Base properties are laid over the hook's result, so a hook needs to care only for
            // what its own type adds.
            copyBase(n, *c, true);
            return c;
        }
        logWarn("copy of a " + n.typeName() + " made as a plain node");
    }
    // dynamic_cast also accepts subclasses, so derived types must be tested before their bases.
    // PageView and ListView come before Panel, and Panel before Widget; the other way round a page
    // view would be copied as a bare panel.
    if (auto *p = dynamic_cast<const PageView *>(&n)) {
        auto c = PageView::create();
        copyBase(n, *c, true);
        copyWidget(*p, *c);
        copyPanel(*p, *c);
        copyScroll(*p, *c);
        for (auto &page : p->getPages()) c->addPage(cloneNode(*page));
        // The index refers to the pages just added, so it has to be set after them.
        c->setCurrentPageIndex(p->getCurrentPageIndex());
        return c;
    }
    if (auto *l = dynamic_cast<const ListView *>(&n)) {
        auto c = ListView::create();
        copyBase(n, *c, true);
        copyWidget(*l, *c);
        copyPanel(*l, *c);
        copyScroll(*l, *c);
        c->setItemsMargin(l->getItemsMargin());
        c->setGravity(l->getGravity());
        // Items go in through the list's own call, not addChild, so the copy knows them as items.
        // cloneNode skips them later for that reason.
        for (auto &item : l->getItems()) c->pushBackCustomItem(cloneNode(*item));
        return c;
    }
    if (auto *p = dynamic_cast<const Panel *>(&n)) {
        auto c = Panel::create();
        copyBase(n, *c, true);
        copyWidget(*p, *c);
        copyPanel(*p, *c);
        return c;
    }
    if (auto *b = dynamic_cast<const Button *>(&n)) {
        auto c = Button::create();
        c->setScale9Enabled(b->isScale9Enabled());
        c->setCapInsets(b->getCapInsets());
        c->loadTextures(b->getImagePath(), b->getPressedImagePath(), b->getDisabledImagePath());
        // Without a custom size the button keeps the size it got from loading its textures.
        copyBase(n, *c, b->hasCustomSize());
        copyWidget(*b, *c);
        c->setPressedActionEnabled(b->isPressedActionEnabled());
        c->setZoomScale(b->getZoomScale());
        // Font, size and colour of the title are carried over only together with a title text.
        if (!b->getTitleText().empty()) {
            c->setTitleFontName(b->getTitleFontName());
            c->setTitleFontSize(b->getTitleFontSize());
            c->setTitleColor(b->getTitleColor());
            c->setTitleText(b->getTitleText());
        }
        return c;
    }
    if (auto *t = dynamic_cast<const Text *>(&n)) {
        auto c = Text::create();
        const Label &from = t->getLabel();
        c->setFontName(from.getFontFile());
        c->setFontSize(from.getFontSize());
        c->setTextColor(from.getTextColor());
        c->setTextAreaSize(from.getDimensions());
        c->setTextHorizontalAlignment(from.getHorizontalAlignment());
        c->setTextVerticalAlignment(from.getVerticalAlignment());
        c->getLabel().setLineSpacing(from.getLineSpacing());
        if (from.isShadowEnabled()) c->enableShadow(from.getShadowColor(), from.getShadowOffset());
        c->setString(from.getString());
        // The size is left out: it comes from the text area, font and string set above.
        copyBase(n, *c, false);
        copyWidget(*t, *c);
        return c;
    }
    if (auto *v = dynamic_cast<const ImageView *>(&n)) {
        auto c = ImageView::create();
        c->setScale9Enabled(v->isScale9Enabled());
        c->setCapInsets(v->getCapInsets());
        const Rect held = v->getHeldRect();
        const Size whole = v->getImageSize();
        // A held rect smaller than the image in either direction means a region of it is shown:
        // 32x32 held of a 256x256 image is loaded with its rect, 256x256 of 256x256 as the whole
        // image.
        if (held.size.width < whole.width || held.size.height < whole.height)
            c->loadTexture(v->getImagePath(), held);
        else
            c->loadTexture(v->getImagePath());
        copyBase(n, *c, v->hasCustomSize());
        copyWidget(*v, *c);
        return c;
    }
    if (auto *b = dynamic_cast<const LoadingBar *>(&n)) {
        auto c = LoadingBar::create();
        c->loadTexture(b->getImagePath());
        // The size is copied only if it differs from what the image gave the new bar. With an
        // image of 200x20, a source bar of 300x20 has its size copied and one of 200x20 does not.
        copyBase(n, *c, c->getContentSize() != b->getContentSize());
        copyWidget(*b, *c);
        c->setPercent(b->getPercent());
        c->setDirection(b->getDirection());
        return c;
    }
    if (auto *w = dynamic_cast<const Widget *>(&n)) {
        auto c = Widget::create();
        copyBase(n, *c, true);
        copyWidget(*w, *c);
        return c;
    }
    if (auto *s = dynamic_cast<const Scale9Sprite *>(&n)) {
        auto c = Scale9Sprite::create();
        c->setCapInsets(s->getCapInsets());
        // A texture set without a path has no name to load by, so the copy takes the source's
        // texture itself.
        if (!s->getImagePath().empty())
            c->setTexture(s->getImagePath());
        else
            c->setTexture(s->getTexture());
        copyBase(n, *c, true);
        return c;
    }
    if (auto *s = dynamic_cast<const Sprite *>(&n)) {
        auto c = Sprite::create();
        if (!s->getImagePath().empty())
            c->setTexture(s->getImagePath());
        else
            c->setTexture(s->getTexture());
        // Comes after setTexture, so that setting the texture cannot overwrite the rect.
        if (s->getTexture()) c->setTextureRect(s->getTextureRect());
        c->setFlippedX(s->isFlippedX());
        c->setFlippedY(s->isFlippedY());
        c->setBlendMode(s->getBlendMode());
        copyBase(n, *c, true);
        return c;
    }
    if (auto *l = dynamic_cast<const Label *>(&n)) {
        auto c =
            Label::create(l->getString(), l->getFontFile(), l->getFontSize(), l->getDimensions(),
                          l->getHorizontalAlignment(), l->getVerticalAlignment());
        c->setTextColor(l->getTextColor());
        c->setLineSpacing(l->getLineSpacing());
        if (l->isShadowEnabled()) c->enableShadow(l->getShadowColor(), l->getShadowOffset());
        copyBase(n, *c, false);
        return c;
    }
    if (auto *l = dynamic_cast<const LayerColor *>(&n)) {
        // The fill colour and opacity come with copyBase.
        auto c = make<LayerColor>();
        c->setCornerRadius(l->getCornerRadius());
        copyBase(n, *c, true);
        return c;
    }
    if (auto *k = dynamic_cast<const ClippingNode *>(&n)) {
        auto c = ClippingNode::create();
        c->setClippingEnabled(k->isClippingEnabled());
        copyBase(n, *c, true);
        return c;
    }
    auto c = Node::create();
    copyBase(n, *c, true);
    return c;
}

}  // namespace

// Returns a new tree without a parent. Children are added in the source's order.
NodePtr cloneNode(const Node &node) {
    NodePtr c = cloneShallow(node);
    // Items and pages were copied with their containers.
    const auto *list = dynamic_cast<const ListView *>(&node);
    const auto *pages = dynamic_cast<const PageView *>(&node);
    for (const NodePtr &child : node.getChildren()) {
        // An index of 0 or more marks the child as a list item, which cloneShallow has already
        // copied; copying it here would show it twice. Other children of the list go on.
        if (list && (list->getIndex(child.get()) >= 0)) continue;
        if (pages && std::find(pages->getPages().begin(), pages->getPages().end(), child) !=
                         pages->getPages().end())
            continue;
        if (node.isOwnPart(child.get())) continue;  // the copy made its own
        c->addChild(cloneNode(*child));
    }
    return c;
}

}  // namespace engine
