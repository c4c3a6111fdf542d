#include "packages/mvc/SceneBase.h"

#include "engine/director.h"
#include "engine/texture_cache.h"
#include "engine/touch.h"

std::shared_ptr<SceneBase> SceneBase::create(SceneType kind, const std::string &name) {
    auto s = engine::make<SceneBase>();
    s->kind_ = kind;
    s->setName(name);
    return s;
}

std::shared_ptr<ViewBase> SceneBase::getScreenView() const {
    // Null when no child has the scene's name, or when that child is not a ViewBase.
    return std::dynamic_pointer_cast<ViewBase>(getChildByName(getName()));
}

void SceneBase::onCleanup() {
    // The view's clear comes first, while its textures are still in the cache.
    if (auto view = getScreenView()) view->clear();
    auto &cache = engine::TextureCache::getInstance();
    cache.removeUnusedTextures();
    cache.removeAllTextures();
}

void SceneBase::onEnter() {
    engine::Scene::onEnter();
    if (listening_) return;
    // Listeners go away when the scene is cleaned up, so register once per life.
    listening_ = true;
    auto keys = engine::KeyListener::create();
    // Only the back key is taken, so that an untaken Backspace comes back as it.
    keys->onKeyReleased = bind([this](engine::KeyCode code) {
        if (code != engine::KeyCode::Back) return false;
        if (auto view = getScreenView()) view->key_back();
        return true;
    });
    engine::Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(keys,
                                                                                           this);
}
