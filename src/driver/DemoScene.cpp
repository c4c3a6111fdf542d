/*
 * Builds two sample screens wholly in code: a board with a word being traced, and a set of chapter
 * pages with scrolling level lists. Releasing Back on the first replaces it with the second. Nodes
 * are placed from the window size plus fixed offsets, with y growing upwards, and children added
 * later cover earlier ones, so the order of the addChild calls matters.
 */
#include "driver/DemoScene.h"

#include <cmath>
#include <string>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/list_view.h"
#include "engine/page_view.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace driver {

using namespace engine;

namespace {

constexpr const char *kFont = "NumberRes/ARLRDBD.TTF";
constexpr float kPi = 3.14159265f;

// The letter becomes part of the image path, so it needs a matching biscuit picture. The centre
// anchor makes the scale grow the tile evenly about its position.
NodePtr tile(char letter, float scale) {
    auto s = Sprite::create(std::string("words/biscuit_") + letter + ".png");
    s->setName(std::string("tile_") + letter);
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->setScale(scale);
    return s;
}

// One stretched, rotated segment of the traced line from a to b.
NodePtr segment(Vec2 a, Vec2 b) {
    auto s = Sprite::create("main/fire_green.png");
    // The anchor is the middle of the left edge, so a stays fixed while the picture is stretched
    // and turned towards b.
    s->setAnchorPoint(Vec2(0, 0.5f));
    s->setPosition(a);
    Vec2 d = b - a;
    float w = s->getContentSize().width;
    // Only the length is scaled, so the line keeps its thickness. The test avoids dividing by a
    // zero width.
    if (w > 0) s->setScaleX(d.length() / w);
    // atan2 grows anticlockwise in radians, while the node turns clockwise in degrees, hence the
    // minus sign. A segment going straight up has an angle of 90 and gets a rotation of -90.
    s->setRotation(-std::atan2(d.y, d.x) * 180.0f / kPi);
    return s;
}

}  // namespace

ScenePtr makeDemoScene() {
    auto scene = Scene::create();
    scene->setName("Demo");
    Size win = Director::getInstance().getWinSize();
    float cx = win.width / 2;

    auto bg = Sprite::create("MainScene/bg.png");
    bg->setName("bg");
    bg->setAnchorPoint(Vec2(0.5f, 0));
    bg->setPosition(cx, 0);
    scene->addChild(bg);

    auto layer = Node::create();
    layer->setName("layer");
    layer->setContentSize(win);
    scene->addChild(layer);

    auto title = Label::create("wordwheel  单词转盘  單詞轉盤", kFont, 44);
    title->setName("title");
    title->setColor(Color3B{150, 84, 40});
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(cx, win.height - 130);
    layer->addChild(title);

    auto coin = Sprite::create("MainScene/gold.png");
    coin->setName("coin");
    coin->setAnchorPoint(Vec2(0.5f, 0.5f));
    coin->setPosition(cx - 200, win.height - 230);
    // The two moves cancel out, so the coin swings between cx - 200 and cx + 200 without drifting,
    // three seconds to a round.
    coin->runAction(RepeatForever::create(
        Sequence::create(EaseSineInOut::create(MoveBy::create(1.5f, Vec2(400, 0))),
                         EaseSineInOut::create(MoveBy::create(1.5f, Vec2(-400, 0))))));
    layer->addChild(coin);

    auto button = ui::Button::create("common/btn_green.png");
    button->setName("button");
    button->setScale9Enabled(true);
    // The rectangle marks the middle part that stretches to fill 300 by 96; the borders around it
    // keep their shape.
    button->setCapInsets(Rect(44, 30, 152, 30));
    button->setContentSize(Size(300, 96));
    button->setTitleFontName(kFont);
    button->setTitleFontSize(40);
    button->setTitleText("Play 开始");
    button->setPosition(cx, win.height - 350);
    layer->addChild(button);

    // The plate with six biscuits in a ring; P-L-A-T-E is being traced.
    auto plate = Sprite::create("MainScene/plate.png");
    plate->setName("plate");
    plate->setAnchorPoint(Vec2(0.5f, 0));
    plate->setPosition(cx, 0);
    layer->addChild(plate);
    // Ring order is also tracing order: the first five letters spell the word and S is left over.
    const char letters[] = {'P', 'L', 'A', 'T', 'E', 'S'};
    Vec2 centre(cx, 330);
    Vec2 at[6];
    for (int i = 0; i < 6; ++i) {
        // Starts at the top and goes clockwise in steps of 60 degrees. Tile 0 is at 90 degrees,
        // (cx, 515); tile 1 is at 30 degrees, about (cx + 160, 422).
        float ang = (90.0f - 60.0f * static_cast<float>(i)) * kPi / 180.0f;
        at[i] = centre + Vec2(std::cos(ang), std::sin(ang)) * 185.0f;
    }
    // Added before the tiles so that the biscuits cover the ends of the segments. Five letters
    // need four segments, so i stops at 3.
    auto line = Node::create();
    line->setName("line");
    for (int i = 0; i + 1 < 5; ++i) line->addChild(segment(at[i], at[i + 1]));
    layer->addChild(line);
    for (int i = 0; i < 6; ++i) {
        // The five traced tiles are enlarged; the sixth keeps its plain size.
        auto t = tile(letters[i], i < 5 ? 1.15f : 1.0f);
        t->setPosition(at[i]);
        layer->addChild(t);
    }

    // The current-word bubble above the plate, green for a found word.
    const float letterStep = 88;
    auto bubble = Scale9Sprite::create("main/TISHI_GREEN.png", Rect(20, 20, 58, 71));
    bubble->setName("bubble");
    bubble->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Five steps of 88 plus 20 at each side make a width of 480.
    bubble->setPreferredSize(Size(letterStep * 5 + 40, 111));
    bubble->setPosition(cx, 720);
    for (int i = 0; i < 5; ++i) {
        // These tiles have the same names as those on the layer, so a search by name has to start
        // from the right parent.
        auto t = tile(letters[i], 0.7f);
        // Positions count from the bubble's lower left corner. The centres run from 64 to 416,
        // which leaves 64 on both sides.
        t->setPosition(20 + letterStep * (static_cast<float>(i) + 0.5f), 60);
        bubble->addChild(t);
    }
    layer->addChild(bubble);

    auto keys = KeyListener::create();
    keys->onKeyReleased = [](KeyCode k) {
        // The list screen is built only when the key is released. The lambda captures nothing, so
        // it does not keep this scene alive.
        if (k == KeyCode::Back) Director::getInstance().replaceScene(makeListsDemoScene());
    };
    Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(keys,
                                                                                   scene.get());
    return scene;
}

// Three pages of twelve levels each, with every page holding its own vertical list inside the
// sideways pager.
ScenePtr makeListsDemoScene() {
    auto scene = Scene::create();
    scene->setName("Lists");
    Size win = Director::getInstance().getWinSize();
    const float cx = win.width / 2;

    auto bg = Sprite::create("LevelScene/bg.png");
    bg->setName("bg");
    bg->setAnchorPoint(Vec2(0.5f, 0));
    bg->setPosition(cx, 0);
    scene->addChild(bg);

    auto title = Label::create("Chapters 章节", kFont, 48);
    title->setName("title");
    title->setColor(Color3B{150, 84, 40});
    title->setPosition(cx, win.height - 90);
    scene->addChild(title);

    // Swipe sideways for the next chapter, up and down for its levels.
    const Size view(640, 700);
    auto pages = ui::PageView::create();
    pages->setName("pages");
    pages->setAnchorPoint(Vec2(0.5f, 0.5f));
    pages->setContentSize(view);
    pages->setPosition(cx, win.height / 2);
    scene->addChild(pages);
    for (int chapter = 1; chapter <= 3; ++chapter) {
        auto page = ui::Panel::create(view);
        page->setName("chapter" + std::to_string(chapter));
        auto head = Sprite::create("LevelScene/list_chapter.png");
        head->setScale(view.width / 680.0f);
        head->setPosition(view.width / 2, view.height - 60);
        page->addChild(head);
        auto name = Label::create("Chapter " + std::to_string(chapter) + " 第" +
                                      std::to_string(chapter) + "章",
                                  kFont, 40);
        name->setColor(Color3B{150, 84, 40});
        // Same centre as the header picture, and added after it so that the text lies on top.
        name->setPosition(view.width / 2, view.height - 60);
        page->addChild(name);
        auto list = ui::ListView::create();
        list->setName("levels");
        list->setAnchorPoint(Vec2(0, 0));
        // The list fills the lower 570 of the page's 700, leaving the top 130 for the header,
        // whose centre is at 640.
        list->setContentSize(Size(view.width, view.height - 130));
        list->setItemsMargin(10);
        for (int level = 1; level <= 12; ++level) {
            // Levels are numbered on through the chapters: chapter 2 starts at 13 and chapter 3
            // ends at 36, so row names stay unique across pages.
            const int n = (chapter - 1) * 12 + level;
            auto row = ui::Button::create("LevelScene/list_level.png");
            row->setName("level" + std::to_string(n));
            row->setTitleFontName(kFont);
            row->setTitleFontSize(34);
            row->setTitleColor(Color3B{120, 70, 30});
            row->setTitleText("Level " + std::to_string(n) + "  关卡 " + std::to_string(n));
            // The list lays out its own rows, so they get no position here.
            list->pushBackCustomItem(row);
        }
        page->addChild(list);
        pages->addPage(page);
    }
    return scene;
}

}  // namespace driver
