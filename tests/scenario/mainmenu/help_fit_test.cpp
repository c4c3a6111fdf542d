// Every help page's title and body fit their boxes at the three frames we
// fit, in the three languages: nothing is cut off at the page's foot, runs
// into the picture, or spills past the title ribbon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "dialog/HelpDialog.h"
#include "driver/Runner.h"
#include "engine/page_view.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/UtilLanguage.h"
#include "util/core.h"

namespace {

class HelpFit : public ::testing::TestWithParam<const char *> {};

TEST_P(HelpFit, EveryPageFitsInEveryLanguage) {
    for (int lang : {Util::Language_EN, Util::Language_CH, Util::Language_TW}) {
        SCOPED_TRACE("language " + std::to_string(lang));
        std::vector<std::string> errors;
        auto opts = driver::parseOptions({"--headless", "--frame", GetParam(), "--strict"}, errors);
        ASSERT_TRUE(errors.empty());
        driver::Session session(opts, makeGameProgram(opts));
        ASSERT_TRUE(session.start());
        Util::CurrentLanguageType = lang;
        session.run("frames 2\n");
        auto screen = AppBase::currentScreen();
        ASSERT_TRUE(screen);
        auto help = std::dynamic_pointer_cast<HelpDialog>(screen->addView("HelpDialog"));
        ASSERT_TRUE(help);
        help->initData(2);
        auto pv = std::dynamic_pointer_cast<engine::ui::PageView>(
            get_child(help.get(), "Layer.Panel.bg.PageView"));
        ASSERT_TRUE(pv);
        const auto &pages = pv->getPages();
        ASSERT_EQ(pages.size(), 7u);
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const auto &page = pages[i];
            auto text = std::dynamic_pointer_cast<engine::ui::Text>(get_child(page, "text"));
            auto title = std::dynamic_pointer_cast<engine::ui::Text>(get_child(page, "title"));
            auto ribbon = get_child(page, "ribbon");
            ASSERT_TRUE(text && title && ribbon);
            ASSERT_FALSE(text->getString().empty());
            // The body hangs from its top: its foot stays on the page.
            const engine::Rect body = text->getBoundingBox();
            EXPECT_GE(body.minY(), 0.0f) << text->getString();
            EXPECT_LE(body.maxX(), page->getContentSize().width) << text->getString();
            EXPECT_GE(body.minX(), 0.0f) << text->getString();
            // Below every picture, backing box or demonstration plate.
            for (const auto &c : page->getChildren()) {
                if (c == text || c == title || c == ribbon) continue;
                EXPECT_GE(c->getBoundingBox().minY(), body.maxY())
                    << c->getName() << " under " << text->getString();
            }
            // The title stays inside the ribbon's red band.
            const engine::Rect band = ribbon->getBoundingBox();
            const engine::Rect head = title->getBoundingBox();
            EXPECT_GE(head.minX(), band.minX() + 40) << title->getString();
            EXPECT_LE(head.maxX(), band.maxX() - 40) << title->getString();
        }
        Util::resetLanguage();
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, HelpFit, ::testing::Values("720x1280", "1080x2340", "960x1280"),
                         [](const auto &info) {
                             std::string s = info.param;
                             return "f" + s.substr(0, s.find('x'));
                         });

}  // namespace
