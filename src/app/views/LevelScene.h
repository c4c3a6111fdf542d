// The chapter list of level mode: 30 chapters of five levels, each opening
// like an accordion to show its level rows with their best stars. Any level
// up to the open level can be started from here; only the open level costs
// energy. Back returns to the main menu.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/list_view.h"
#include "engine/node.h"
#include "engine/types.h"
#include "entity/ChapData.h"
#include "packages/mvc/ViewBase.h"

class Chapter;

class LevelScene : public ViewBase {
public:
    LevelScene(AppBase *app, std::string name);
    std::string resourceFilename() const override { return "LevelScene/LevelScene"; }

    void onCreate() override;
    void onCleanup() override;
    void key_back() override;

    // The live instance and the nodes it uses.
    static std::weak_ptr<LevelScene> self_;
    static engine::NodeWeak bg;
    static std::weak_ptr<engine::ui::ListView> listView;

    // The chapter of the open level, 1 to 30.
    static int openChapter();

    // Starts a level: `touch` is where on the screen the start came from
    // (the energy icon flies there when the open level costs energy).
    void goLevelPlay(int level, engine::Vec2 touch);
    // A level row's play button was released: starts its level when the
    // level list is the current screen.
    static void playButtonReleased(int level, engine::Vec2 world);

    // The record of a chapter, made (closed) when first asked for.
    ChapData &record(int chapter);
    // True while a chapter is opening or closing.
    bool isAnimating() const;
    // True once a level start is under way (further starts are ignored).
    bool isStarting() const { return starting_; }

private:
    void layout();
    void fillList();
    engine::NodePtr makeCell(size_t index, const engine::NodePtr &reused);
    void touchCell(engine::Node *cell, engine::Vec2 world);
    void toggleChapter(int chapter);
    void stepAnimation();
    void startPlayScreen();
    void goBack();

    std::map<int, ChapData> records_;
    engine::NodePtr headerTemplate_;
    engine::NodePtr rowTemplate_;
    bool starting_ = false;
};
