#include "driver/DemoScene.h"

#include <cmath>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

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

    auto title = Label::create("wordwheel  单词转盘  單詞轉盤", "NumberRes/ARLRDBD.TTF", 44);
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

    auto button = ui::Button::create("common/btn_green.png");
    button->setName("button");
    button->setScale9Enabled(true);
    button->setCapInsets(Rect(44, 30, 152, 30));
    button->setContentSize(Size(300, 96));
    button->setTitleFontName("NumberRes/ARLRDBD.TTF");
    button->setTitleFontSize(40);
    button->setTitleText("Play 开始");
    button->setPosition(win.width / 2, 140);
    bg->addChild(button);
    return scene;
}

}  // namespace driver
