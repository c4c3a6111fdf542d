#include "driver/DemoScene.h"

#include <cmath>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"

namespace driver {

using namespace engine;

ScenePtr makeDemoScene() {
    auto scene = Scene::create();
    scene->setName("Demo");
    Size win = Director::getInstance().getWinSize();

    auto bg = LayerColor::createGradient(Color4B{255, 236, 204, 255}, Color4B{255, 248, 232, 255},
                                         win);
    bg->setName("bg");
    scene->addChild(bg);

    auto title = Label::create("wordwheel  单词转盘  單詞轉盤", "fonts/Comfortaa-Bold.ttf", 44);
    title->setName("title");
    title->setColor(Color3B{150, 84, 40});
    title->setPosition(win.width / 2, win.height - 160);
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    bg->addChild(title);

    const char *letters = "WORDSX";
    for (int i = 0; i < 6; ++i) {
        std::string path = std::string("words/biscuit_") + letters[i] + ".png";
        auto tile = Sprite::create(path);
        tile->setName(std::string("tile") + std::to_string(i + 1));
        tile->setAnchorPoint(Vec2(0.5f, 0.5f));
        float ang = static_cast<float>(i) * 3.14159265f / 3.0f;
        tile->setPosition(win.width / 2 + 170 * std::cos(ang), 480 + 170 * std::sin(ang));
        bg->addChild(tile);
    }

    auto moving = Sprite::create("MainScene/gold.png");
    moving->setName("coin");
    moving->setAnchorPoint(Vec2(0.5f, 0.5f));
    moving->setPosition(120, win.height - 320);
    moving->runAction(RepeatForever::create(Sequence::create(
        EaseSineInOut::create(MoveBy::create(1.5f, Vec2(480, 0))),
        EaseSineInOut::create(MoveBy::create(1.5f, Vec2(-480, 0))))));
    bg->addChild(moving);

    auto button = LayerColor::create(Color4B{120, 196, 160, 255}, Size(300, 96));
    button->setName("button");
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(win.width / 2, 140);
    auto label = Label::create("Play 开始", "fonts/Comfortaa-Bold.ttf", 40);
    label->setName("label");
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(150, 48);
    button->addChild(label);
    bg->addChild(button);
    return scene;
}

}  // namespace driver
