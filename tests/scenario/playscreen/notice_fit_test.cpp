// The play screen's notices stay on the screen and inside the box they
// speak for at every frame we fit: the in-game settings' refusal (text 191)
// is scaled with its dialog, the last level's notice (text 215) with the
// dialogs it sits over.
#include <gtest/gtest.h>

#include <string>

#include "data/Constants.h"
#include "engine/label.h"
#include "engine/scale9_sprite.h"
#include "play_fixture.h"
#include "util/ToastSystem.h"
#include "util/UtilLanguage.h"

using namespace playtest;

namespace {

engine::Rect worldRect(const engine::Node &n) {
    const engine::Vec2 a = n.convertToWorldSpace({0, 0});
    const engine::Vec2 b =
        n.convertToWorldSpace({n.getContentSize().width, n.getContentSize().height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The bubble sprite of the chat bubble under parent that shows text.
engine::NodePtr bubbleWith(const engine::NodePtr &parent, const std::string &text) {
    for (const auto &node : parent->getChildren()) {
        bool holds = false;
        engine::NodePtr sprite;
        for (const auto &c : node->getChildren()) {
            if (auto l = std::dynamic_pointer_cast<engine::Label>(c))
                holds |= l->getString() == text;
            if (std::dynamic_pointer_cast<engine::Scale9Sprite>(c)) sprite = c;
        }
        if (holds && sprite) return sprite;
    }
    return nullptr;
}

float worldScale(const engine::Node &n) {
    return worldRect(n).size.width / n.getContentSize().width;
}

void expectInside(const engine::Rect &inner, const engine::Rect &outer) {
    EXPECT_GE(inner.minX(), outer.minX());
    EXPECT_LE(inner.maxX(), outer.maxX());
    EXPECT_GE(inner.minY(), outer.minY());
    EXPECT_LE(inner.maxY(), outer.maxY());
}

class NoticeFit : public ::testing::TestWithParam<const char *> {};

TEST_P(NoticeFit, RefusalAndLastLevelNoticeStayInsideInEveryLanguage) {
    for (int lang : {Util::Language_EN, Util::Language_CH}) {
        SCOPED_TRACE("language " + std::to_string(lang));
        Game g(GetParam());
        Util::CurrentLanguageType = lang;
        const engine::Rect screenRect{0, 0, Screen_Size.width, Screen_Size.height};

        // Level 1 on a fresh store: finishing early is refused.
        g.startLevel(1);
        g.run("tap GameLevel.Scene.bg.menupanel.setting\nwait 1");
        auto settings = g.screen()->getChildByName("SettingDialog");
        ASSERT_TRUE(settings);
        g.run("tap GameLevel.SettingDialog.Layer.bg.bg.exitbtn\nwait 0.3");
        auto refusal = bubbleWith(settings, Util::textOrEnglish(191));
        auto box = get_child(settings, "Layer.bg.bg");
        ASSERT_TRUE(refusal && box);
        expectInside(worldRect(*refusal), worldRect(*box));
        EXPECT_NEAR(worldScale(*refusal), worldScale(*box), 1e-3);

        // Every level done; no level after 150.
        Open_level = MaxLevel + 1;
        g.startLevel(MaxLevel);
        auto s = g.screen();
        EXPECT_FALSE(s->nextLevel());
        auto notice = bubbleWith(s, Util::textOrEnglish(215));
        ASSERT_TRUE(notice);
        expectInside(worldRect(*notice), screenRect);
        EXPECT_NEAR(worldScale(*notice), ScaleDialog, 1e-3);
        Util::resetLanguage();
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, NoticeFit, ::testing::Values("720x1280", "1080x2340", "960x1280"),
                         [](const auto &info) {
                             std::string s = info.param;
                             return "f" + s.substr(0, s.find('x'));
                         });

}  // namespace
