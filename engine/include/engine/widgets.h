// Widgets: nodes that take touches and report them as began / moved / ended /
// cancelled, plus the common controls built on them (Button, Text, ImageView,
// Panel, LoadingBar). Scrolling containers live in list_view.h and
// page_view.h.
//
// Touch rules shared by every widget:
// - A widget takes a touch only while touch is enabled, it is shown in the
//   tree (the dispatcher skips hidden nodes), the point is inside its content
//   rectangle, and no clipping ancestor (a clipping Panel, a list, a page view,
//   a ClippingNode) cuts the point away, so an item scrolled out of view takes
//   no touch.
// - Ended fires only when the finger is lifted over the widget; lifted
//   elsewhere the widget gets Canceled instead. A scrolling ancestor that
//   starts dragging cancels the touch of the widget it began on.
// - Widgets swallow the touches they take unless told not to.
// - Every touch a widget takes is also shown to its scrolling ancestors, so a
//   drag that starts on a button still scrolls the list under it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/label.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/touch.h"
#include "engine/types.h"

namespace engine {
class Sprite;
class Scale9Sprite;
}  // namespace engine

namespace engine::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget;
using WidgetPtr = std::shared_ptr<Widget>;

class Widget : public Node {
public:
    using TouchCallback = std::function<void(Widget *, TouchEventType)>;

    Widget();
    ~Widget() override;
    static std::shared_ptr<Widget> create();
    std::string typeName() const override { return "Widget"; }

    // -- touch
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // On by default: a touch this widget takes is not offered to what lies below.
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    // One handler per widget; installing another replaces it, null removes it.
    void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
    bool hasTouchEventListener() const { return static_cast<bool>(touchCallback_); }

    // True while a touch that began on this widget is down and has not been
    // cancelled.
    bool isTouchTracking() const { return tracking_; }
    // True while tracked and the finger is over the widget (the pressed look).
    bool isHighlighted() const { return highlighted_; }
    // World positions of the current or last touch.
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // Ends the tracked touch as Canceled; the rest of that touch is ignored
    // (scrolling ancestors still see it). Nothing happens when not tracking.
    void cancelTouch();

    // Content rectangle test that also honours clipping ancestors.
    bool hitTestVisible(Vec2 world) const;
    // True when a clipping ancestor leaves the world point outside.
    bool isClippedOutByAncestor(Vec2 world) const;

    // -- look: a widget that is not bright is drawn greyed (disabled look).
    void setBright(bool on);
    bool isBright() const { return bright_; }

    void onEnter() override;
    void cleanup() override;

    // Drawing helper for controls that paint internal nodes (images, titles)
    // that are not children: draws `n` with this widget's state and an extra
    // node-space transform placing it.
    static void drawInner(Node &n, Renderer &r, const DrawState &own, const AffineTransform &local,
                          bool grey);
    // Places a node of size `inner` (its anchor ignored) so it fills `box`.
    static AffineTransform fitTransform(Size inner, const Rect &box);

    // Does this widget cut its children's drawing and touches to its rectangle?
    virtual bool clipsChildren() const { return false; }
    // World rectangle of the clip (the bounding box of the content rectangle).
    Rect clipRectInWorld() const;
    bool getChildClip(Rect &world) const override;

protected:
    // Touch handling; containers override to add dragging. The defaults
    // implement the tracking and highlight rules above.
    virtual bool onTouchBegan(const Touch &t);
    virtual void onTouchMoved(const Touch &t);
    virtual void onTouchEnded(const Touch &t);
    virtual void onTouchCancelled(const Touch &t);
    // A touch taken by a descendant widget, shown to this ancestor.
    virtual void interceptTouchEvent(TouchEventType /*type*/, Widget * /*sender*/,
                                     const Touch & /*t*/) {}
    // The pressed look changed.
    virtual void onHighlightChanged() {}
    virtual void onBrightChanged() {}

    void fireTouchEvent(TouchEventType type);
    // fireTouchEvent, handing back what the handler threw.
    std::exception_ptr fireCaught(TouchEventType type);
    void ensureListener();

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool bright_ = true;
    bool tracking_ = false;
    bool highlighted_ = false;
    int trackedTouchId_ = -1;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchCallback_;
    TouchListenerPtr listener_;

private:
    // The end of a touch, lifted (Ended) or taken away (Canceled).
    void finishTouch(const Touch &t, TouchEventType how);
};

// A push button: three images (normal, pressed, disabled), an optional title,
// zoom while pressed. The content size is the normal image's size unless a
// size was set (the images then stretch, or nine-slice when enabled).
class Button : public Widget {
public:
    Button();
    ~Button() override;
    static std::shared_ptr<Button> create();
    static std::shared_ptr<Button> create(const std::string &normal,
                                          const std::string &pressed = "",
                                          const std::string &disabled = "");
    std::string typeName() const override { return "Button"; }

    // Empty paths leave that state without an image (the normal one is used).
    void loadTextures(const std::string &normal, const std::string &pressed,
                      const std::string &disabled = "");
    void loadTextureNormal(const std::string &path);
    void loadTexturePressed(const std::string &path);
    void loadTextureDisabled(const std::string &path);
    // The normal image's path, as given.
    const std::string &getImagePath() const { return normalPath_; }
    const std::string &getPressedImagePath() const { return pressedPath_; }
    const std::string &getDisabledImagePath() const { return disabledPath_; }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    // Stretchable centre in image units, origin at the image's top-left.
    void setCapInsets(const Rect &insets);
    Rect getCapInsets() const { return capInsets_; }

    // Zoom while pressed (on by default): the images and title grow to
    // 1 + zoomScale (0.1 by default) about the centre.
    void setPressedActionEnabled(bool on) { zoomOnPress_ = on; }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float s) { zoomScale_ = s; }
    float getZoomScale() const { return zoomScale_; }

    // Title: a label centred on the button, made on first use.
    void setTitleText(const std::string &text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string &font);
    std::string getTitleFontName() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(Color3B c);
    Color3B getTitleColor() const;
    Label *getTitleLabel();

    // A size set from outside sticks; without one, the normal image's size.
    void setContentSize(Size s) override;
    using Node::setContentSize;
    bool hasCustomSize() const { return customSize_; }

    void draw(Renderer &r, const DrawState &state) override;

private:
    void updateSize();
    std::shared_ptr<Node> makeImage(const std::string &path) const;

    std::string normalPath_, pressedPath_, disabledPath_;
    std::shared_ptr<Node> normal_, pressed_, disabled_;
    std::shared_ptr<Label> title_;
    Color3B titleColor_{255, 255, 255};
    bool scale9_ = false;
    Rect capInsets_;
    bool zoomOnPress_ = true;
    float zoomScale_ = 0.1f;
    bool customSize_ = false;
};

// A text widget backed by a Label. Its content size is the label's measured
// size (or its fixed text area).
class Text : public Widget {
public:
    Text();
    ~Text() override;
    static std::shared_ptr<Text> create(const std::string &text = "", const std::string &font = "",
                                        float fontSize = 24);
    std::string typeName() const override { return "Text"; }

    void setString(const std::string &text);
    const std::string &getString() const;
    void setFontName(const std::string &font);
    const std::string &getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(Color4B c);
    Color4B getTextColor() const;
    // Fixed text area; width 0 = no wrapping, height 0 = as tall as the text.
    void setTextAreaSize(Size s);
    Size getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlign a);
    TextHAlign getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlign a);
    TextVAlign getTextVerticalAlignment() const;
    void enableShadow(Color4B color = {0, 0, 0, 128}, Vec2 offset = {2, -2});
    void disableShadow();
    // The label that draws the text (not a child).
    Label &getLabel() { return *label_; }
    const Label &getLabel() const { return *label_; }

    // Setting a size from outside makes it the text area.
    void setContentSize(Size s) override;
    using Node::setContentSize;

    void draw(Renderer &r, const DrawState &state) override;

private:
    void syncSize();
    std::shared_ptr<Label> label_;
};

// An image (optionally nine-sliced) over the content rectangle.
class ImageView : public Widget {
public:
    ImageView();
    ~ImageView() override;
    static std::shared_ptr<ImageView> create(const std::string &path = "");
    std::string typeName() const override { return "ImageView"; }

    void loadTexture(const std::string &path);
    // Holds only `shown` of the image (units, origin at its top-left corner):
    // for a picture of which the screen shows a piece, like a background
    // taller than the frame. Drawn where the whole image would be; should
    // more of it come into view, the whole image is loaded then.
    void loadTexture(const std::string &path, const Rect &shown);
    const std::string &getImagePath() const { return path_; }
    // The part of the image held (units, top-left origin): all of it unless
    // loaded for a piece.
    Rect getHeldRect() const;
    // The part of an image of `whole` units, drawn over a `box` by a node
    // whose transform is `toWorld`, that falls on a screen of `screen` units,
    // grown by `margin` on every side and kept inside the image (units, from
    // its top-left corner). Empty when it misses the screen by more.
    static Rect partOnScreen(const AffineTransform &toWorld, Size box, Size whole, Size screen,
                             float margin = 0);
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect &insets);
    Rect getCapInsets() const { return capInsets_; }
    // The image's own size in design units (0 when missing).
    Size getImageSize() const;

    void setContentSize(Size s) override;
    using Node::setContentSize;
    bool hasCustomSize() const { return customSize_; }

    void draw(Renderer &r, const DrawState &state) override;

private:
    void rebuild();
    bool showsBeyondHeld(const DrawState &state) const;
    std::string path_;
    std::shared_ptr<Node> image_;  // Sprite or Scale9Sprite
    std::optional<Rect> shown_;    // only this piece is wanted
    Size whole_;                   // with shown_: the whole image's size
    Rect held_;                    // with shown_: the piece the sprite holds
    bool scale9_ = false;
    Rect capInsets_;
    bool customSize_ = false;
};

// A container: optional background colour (with its own opacity) and
// background image, optional clipping of its children. A touchable panel
// swallows the touches that land on it.
class Panel : public Widget {
public:
    Panel();
    ~Panel() override;
    static std::shared_ptr<Panel> create(Size size = Size());
    std::string typeName() const override { return "Panel"; }

    // Setting a colour turns the solid background on.
    void setBackGroundColor(Color3B c);
    Color3B getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorEnabled(bool on) { bgColorOn_ = on; }
    bool isBackGroundColorEnabled() const { return bgColorOn_; }
    void setBackGroundColorOpacity(uint8_t o) { bgOpacity_ = o; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

    // Stretched (or nine-sliced) over the whole panel; "" removes it.
    void setBackGroundImage(const std::string &path);
    const std::string &getBackGroundImagePath() const { return bgPath_; }
    void setBackGroundImageScale9Enabled(bool on);
    bool isBackGroundImageScale9Enabled() const { return bgScale9_; }
    void setBackGroundImageCapInsets(const Rect &insets);

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    void visit(Renderer &r, const DrawState &parent) override;
    void draw(Renderer &r, const DrawState &state) override;

protected:
    Color3B bgColor_{255, 255, 255};
    bool bgColorOn_ = false;
    uint8_t bgOpacity_ = 255;
    std::string bgPath_;
    std::shared_ptr<Node> bgImage_;
    bool bgScale9_ = false;
    Rect bgCapInsets_;
    bool clipping_ = false;
};
using Layout = Panel;

enum class LoadingBarDirection { LeftToRight, RightToLeft };

// A bar image shown in part: `percent` of its width, from the left edge
// (LeftToRight) or from the right edge (RightToLeft).
class LoadingBar : public Widget {
public:
    LoadingBar();
    ~LoadingBar() override;
    static std::shared_ptr<LoadingBar> create(const std::string &path = "", float percent = 100);
    std::string typeName() const override { return "LoadingBar"; }

    void loadTexture(const std::string &path);
    const std::string &getImagePath() const { return path_; }
    // Clamped to 0..100; a value that is not a number counts as 0.
    void setPercent(float p);
    float getPercent() const { return percent_; }
    void setDirection(LoadingBarDirection d) { direction_ = d; }
    LoadingBarDirection getDirection() const { return direction_; }

    void setContentSize(Size s) override;
    using Node::setContentSize;

    void draw(Renderer &r, const DrawState &state) override;

private:
    std::string path_;
    TexturePtr texture_;
    float percent_ = 100;
    LoadingBarDirection direction_ = LoadingBarDirection::LeftToRight;
    bool customSize_ = false;
};

}  // namespace engine::ui
