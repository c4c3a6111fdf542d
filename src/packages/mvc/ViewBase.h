// ViewBase: every screen and dialog is a view, a node that loads one layout
// and wires its controls. Views are made by name through the application
// object (AppBase::createView) and found again by name.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/node.h"
#include "engine/scene.h"
#include "util/Util.h"

class AppBase;
class SceneBase;

// What the code takes a bound layout node for.
enum class NodeKind { Any, Button, Text, Bar, Image, Panel, Clip, PageView, List, Widget };

// A layout node a view binds by name: its dotted path below the view (the
// layout's root name first) and its kind. A test checks every view's table
// against its layout.
struct BoundNode {
    std::string_view path;
    NodeKind kind = NodeKind::Any;
};

class ViewBase : public engine::Node {
public:
    ViewBase(AppBase *app, std::string name);
    ~ViewBase() override;

    std::string typeName() const override { return "View"; }

    // Second step of construction, run by the registry once the object is
    // complete: load the layout (when the class names one), bind its nodes
    // and call onCreate.
    // Throws when the layout cannot be loaded.
    void init();

    AppBase *getApp() const { return app_; }
    const std::string &getViewName() const { return viewName_; }
    // Root of the loaded layout (null for a view without a layout file).
    engine::NodePtr getResourceNode() const { return resourceNode_; }

    // Makes the view visible inside a scene of its own and runs that scene.
    std::shared_ptr<ViewBase> showWithScene();
    // Opens the view `name` as a child of this view, or returns the child of
    // that name when it is already open: a dialog is never opened twice.
    std::shared_ptr<ViewBase> addView(const std::string &name);
    virtual SceneType getSenceType() const { return SceneType::Normal; }
    std::shared_ptr<SceneBase> createScene(const std::string &name) const;

    // Hooks with empty defaults. bindLayout runs once the layout is loaded,
    // before onCreate.
    virtual void bindLayout() {}
    virtual void onCreate() {}
    virtual void onEnterTransitionFinish() {}
    virtual void onCleanup() {}
    virtual void clear() {}
    virtual void key_back() {}
    // Closes the view as a dialog closes (its own pop-out where it has one);
    // by default it is removed at once. Back keys close dialogs through it.
    virtual void close();
    virtual void setLanguage() {}

    // Layout path of the class ("" for none), e.g. "MainScene/MainScene".
    virtual std::string resourceFilename() const { return ""; }
    // The layout nodes the class binds by name (none by default).
    virtual std::span<const BoundNode> boundNodes() const { return {}; }

    // Node lifecycle, forwarded to the hooks above.
    void onEnterTransitionDidFinish() override;
    void cleanup() override;

protected:
    AppBase *app_;
    std::string viewName_;
    engine::NodePtr resourceNode_;
    bool cleanedUp_ = false;
};

using ViewPtr = std::shared_ptr<ViewBase>;
