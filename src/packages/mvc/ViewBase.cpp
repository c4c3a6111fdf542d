/*
 * Carries a view through its life: construction, layout loading, showing in a scene, opening child
 * views and clean-up. The name given at construction is also the node name, and both the check for
 * an open child view and the scene's search for its screen rely on it.
 */
#include "packages/mvc/ViewBase.h"

#include <stdexcept>

#include "engine/director.h"
#include "engine/layout_reader.h"
#include "packages/mvc/AppBase.h"
#include "packages/mvc/SceneBase.h"

ViewBase::ViewBase(AppBase *app, std::string name) : app_(app), viewName_(std::move(name)) {
    setName(viewName_);
}

ViewBase::~ViewBase() = default;

// Kept out of the constructor because it calls virtual methods, which would not reach the derived
// class there. The layout is attached before bindLayout, and onCreate comes last so it can use the
// bound nodes.
void ViewBase::init() {
    std::string file = resourceFilename();
    if (!file.empty()) {
        resourceNode_ = engine::LayoutReader::load(file);
        if (!resourceNode_) {
            char buf[512];
            std::snprintf(buf, sizeof buf,
                          "ViewBase:createResoueceNode() - load resouce node from file \"%s\" "
                          "failed",
                          file.c_str());
            throw std::runtime_error(buf);
        }
        addChild(resourceNode_);
    }
    bindLayout();
    onCreate();
}

std::shared_ptr<ViewBase> ViewBase::showWithScene() {
    setVisible(true);
    auto scene = createScene(viewName_);
    auto self = std::static_pointer_cast<ViewBase>(shared_from_this());
    scene->addChild(self);
    engine::Director::getInstance().runWithScene(scene);
    return self;
}

std::shared_ptr<ViewBase> ViewBase::addView(const std::string &name) {
    // Only direct children are searched, and an open view comes back as it is, without a second
    // init.
    if (auto open = std::dynamic_pointer_cast<ViewBase>(getChildByName(name))) return open;
    auto view = app_->createView(name);
    addChild(view);
    return view;
}

void ViewBase::close() { removeFromParent(); }

std::shared_ptr<SceneBase> ViewBase::createScene(const std::string &name) const {
    return SceneBase::create(getSenceType(), name);
}

void ViewBase::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    onEnterTransitionFinish();
}

void ViewBase::cleanup() {
    engine::Node::cleanup();
    // The flag is set before the hook runs, so onCleanup happens once even if cleanup is called
    // again, also from inside the hook.
    if (!cleanedUp_) {
        cleanedUp_ = true;
        onCleanup();
    }
}
