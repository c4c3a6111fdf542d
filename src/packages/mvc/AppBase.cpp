/*
 * Builds views by name and puts them on screen, each inside a scene of its own. A screen is found
 * again in two ways: its scene looks for the child that shares the scene's name, for clean-up and
 * the back key, while currentScreen looks for the tag. Both ways of showing a screen by name
 * therefore have to set both.
 */
#include "packages/mvc/AppBase.h"

#include <cstdio>
#include <stdexcept>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/transition.h"

const ViewFactory *ViewRegistry::find(const std::string &className) const {
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : &it->second;
}

std::vector<std::string> ViewRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(classes_.size());
    for (const auto &entry : classes_) out.push_back(entry.first);
    return out;
}

AppBase::AppBase(AppConfig config) : config_(std::move(config)) {}

AppBase::~AppBase() = default;

// Each registry is made on first request, so an unknown root gives an empty one instead of an
// error. References stay valid as more roots are added, because map entries do not move.
ViewRegistry &AppBase::registry(const std::string &root) {
    static std::map<std::string, ViewRegistry> registries;
    auto it = registries.find(root);
    if (it == registries.end()) it = registries.emplace(root, ViewRegistry(root)).first;
    return it->second;
}

void AppBase::run(const std::string &sceneName) {
    enterScene(sceneName.empty() ? config_.defaultSceneName : sceneName);
}

ViewPtr AppBase::enterScene(const std::string &sceneName) {
    auto view = createView(sceneName);
    view->setTag(kTagScreenView);
    view->showWithScene();
    return view;
}

ViewPtr AppBase::createView(const std::string &name) {
    for (const auto &root : config_.viewsRoot) {
        const ViewFactory *factory = registry(root).find(name);
        if (!factory) continue;  // not in this root: look on, silently
        // The first root that holds the name wins; the same name in a later root is not reached.
        return (*factory)(this, name);
    }
    std::string roots;
    for (size_t i = 0; i < config_.viewsRoot.size(); ++i)
        roots += (i ? "," : "") + config_.viewsRoot[i];
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "AppBase:createView() - not found view \"%s\" in search paths \"%s\"",
                  name.c_str(), roots.c_str());
    throw std::runtime_error(buf);
}

std::shared_ptr<SceneBase> AppBase::createScene(const std::string &sceneName) {
    auto view = createView(sceneName);
    // The scene must carry the view's own name, or getScreenView would not find the view added
    // below.
    auto scene = view->createScene(view->getViewName());
    view->setTag(kTagScreenView);
    scene->addChild(view);
    return scene;
}

void AppBase::cleanupRunningScene() {
    auto running = engine::Director::getInstance().getRunningScene();
    // In the middle of a transition the incoming scene holds the current screen, so that one is
    // cleaned up, not the transition around it.
    if (auto t = std::dynamic_pointer_cast<engine::TransitionScene>(running))
        running = t->getInScene();
    if (auto scene = std::dynamic_pointer_cast<SceneBase>(running)) scene->onCleanup();
}

void AppBase::replaceScene(const std::string &sceneName) {
    // Clean-up empties the texture cache, so it has to run before the new view loads its images.
    cleanupRunningScene();
    auto scene = createScene(sceneName);
    engine::Director::getInstance().replaceScene(engine::TransitionSlideInL::create(0.3f, scene));
}

void AppBase::replaceSceneWithAction(const engine::ScenePtr &transition) {
    // Here the caller has already built the incoming scene, so clean-up runs after that, the
    // reverse of replaceScene.
    cleanupRunningScene();
    engine::Director::getInstance().replaceScene(transition);
}

ViewPtr AppBase::currentScreen() {
    auto running = engine::Director::getInstance().getRunningScene();
    // While a transition runs, the screen is the one coming in.
    if (auto t = std::dynamic_pointer_cast<engine::TransitionScene>(running))
        running = t->getInScene();
    if (!running) return nullptr;
    // Null when the scene has no child with the tag, or when that child is not a view.
    return std::dynamic_pointer_cast<ViewBase>(running->getChildByTag(kTagScreenView));
}
