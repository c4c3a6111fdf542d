// AppBase: the application object. It makes views by name from two explicit
// registries, searched in order ("app.views" for screens, then "app.dialog"),
// wraps screens in scenes and replaces the running scene to navigate.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "packages/mvc/SceneBase.h"
#include "packages/mvc/ViewBase.h"

// Tag of the screen view inside each scene; host callbacks and shared
// routines find the current screen by it.
constexpr int kTagScreenView = 10;
// Dialogs that take over the screen while open.
constexpr int kTagModalDialog = 888;
// The slot machine and the coin-rain overlay.
constexpr int kTagOverlay = 999;

using ViewFactory = std::function<ViewPtr(AppBase *, const std::string &)>;

// One registry of view classes by name.
class ViewRegistry {
public:
    explicit ViewRegistry(std::string name) : name_(std::move(name)) {}
    void add(const std::string &className, ViewFactory f) { classes_[className] = std::move(f); }
    template <class T>
    void add(const std::string &className) {
        add(className, [](AppBase *app, const std::string &n) -> ViewPtr {
            auto v = std::make_shared<T>(app, n);
            v->init();
            return v;
        });
    }
    const ViewFactory *find(const std::string &className) const;
    // The class names it holds, in order.
    std::vector<std::string> names() const;
    const std::string &name() const { return name_; }

private:
    std::string name_;
    std::map<std::string, ViewFactory> classes_;
};

struct AppConfig {
    std::vector<std::string> viewsRoot{"app.views", "app.dialog"};
    std::string defaultSceneName = "MenuScene";
};

class AppBase {
public:
    explicit AppBase(AppConfig config = {});
    virtual ~AppBase();

    // The registries of the search roots ("app.views", "app.dialog").
    static ViewRegistry &registry(const std::string &root);

    // Enters the named scene, or the default scene.
    void run(const std::string &sceneName = "");
    ViewPtr enterScene(const std::string &sceneName);
    // A new instance of the view class `name`; throws when no search root
    // holds one.
    ViewPtr createView(const std::string &name);
    std::shared_ptr<SceneBase> createScene(const std::string &sceneName);
    // Cleans up the running screen and slides the new one in from the left
    // over 0.3 s.
    void replaceScene(const std::string &sceneName);
    // Cleans up the running screen and runs the given transition, which
    // wraps a scene made by createScene.
    void replaceSceneWithAction(const engine::ScenePtr &transition);

    virtual void onCreate() {}
    const AppConfig &config() const { return config_; }

    // The running scene's screen view (its child with tag 10), if any.
    static ViewPtr currentScreen();

protected:
    void cleanupRunningScene();
    AppConfig config_;
};
