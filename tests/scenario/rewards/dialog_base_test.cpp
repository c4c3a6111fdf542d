// A dialog gone with its old screen, after a dialog of the same name has
// opened on the next screen during the slide, leaves the new one its
// class-wide handles; and a dialog closes once.
#include <functional>

#include "dialog/BoundsDialog.h"
#include "dialog/HelpDialog.h"
#include "dialog/LevelUp.h"
#include "dialog/SettingDialog.h"
#include "dialog/SlotDialog.h"
#include "rewards_fixture.h"
#include "views/MainScene.h"

namespace rewards {
namespace {

struct LiveCase {
    const char *name;
    std::function<ViewPtr()> live;
};

TEST_F(RewardsTest, ADialogGoneWithItsScreenLeavesTheNewOnesHandles) {
    const LiveCase cases[] = {
        {"LevelUp", [] { return ViewPtr(LevelUp::self_.lock()); }},
        {"BoundsDialog", [] { return ViewPtr(BoundsDialog::self_.lock()); }},
        {"SettingDialog", [] { return ViewPtr(SettingDialog::self_.lock()); }},
        {"HelpDialog", [] { return ViewPtr(HelpDialog::self_.lock()); }},
        {"SlotDialog", [] { return ViewPtr(SlotDialog::self_.lock()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run("level 3\nwait 1\n");
        auto old = screen()->addView(c.name);
        run("level 4\nframes 1\n");
        auto play = MainScene::self_.lock();
        ASSERT_TRUE(play);
        ASSERT_NE(play.get(), old->getParent());
        auto fresh = play->addView(c.name);
        run("wait 1\n");
        // The old screen and its dialog are gone; the new one is the live one.
        EXPECT_EQ(old->getParent(), nullptr);
        EXPECT_EQ(c.live().get(), fresh.get());
        EXPECT_TRUE(fresh->isDescendantOf(screen().get()));
        if (c.live() == fresh && std::string(c.name) == "LevelUp") {
            EXPECT_TRUE(LevelUp::box.lock());
        }
        // Closing twice pops out once: the dialog goes 0.2 s later.
        fresh->close();
        fresh->close();
        run("wait 0.3\n");
        EXPECT_EQ(fresh->getParent(), nullptr);
        EXPECT_FALSE(c.live());
    }
}

}  // namespace
}  // namespace rewards
