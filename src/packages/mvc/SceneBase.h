// SceneBase: the scene that holds one screen view; named after it. It sends
// the back key to its screen and empties the texture cache when left.
#pragma once

#include <memory>
#include <string>

#include "engine/scene.h"
#include "packages/mvc/ViewBase.h"

class SceneBase : public engine::Scene {
public:
    static std::shared_ptr<SceneBase> create(SceneType kind, const std::string &name);
    SceneBase() = default;

    std::string typeName() const override { return "Scene"; }
    SceneType getKind() const { return kind_; }
    // The screen view: the child named like the scene.
    std::shared_ptr<ViewBase> getScreenView() const;

    // Run when the screen is left (before the next screen is built): the
    // screen's clear, then the texture cache is emptied.
    void onCleanup();

    void onEnter() override;

private:
    SceneType kind_ = SceneType::Normal;
    bool listening_ = false;
};
