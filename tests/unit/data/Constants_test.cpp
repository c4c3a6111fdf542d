// Fitting the device frame and the scale factors of the logical screen.
#include <gtest/gtest.h>

#include "data/Constants.h"
#include "data/bs_level.h"

namespace {

using engine::ResolutionPolicy;

// Each frame size goes through chooseFit, and the logical size it returns goes through
// Constants::load, which sets the global scales. For 900x1950 the height stays 1280, the width
// becomes 1280 * 900 / 1950 = 590.77, and ScaleWidth is 590.77 / 720 = 0.8205.
TEST(FitPolicy, ByFrameShape) {
    struct Case {
        const char *name;
        float fw, fh;
        ResolutionPolicy policy;
        // Expected logical width and height, then ScaleWidth, ScaleHeight and ScaleDialog. In each
        // row sd equals the smaller of sw and sh.
        float w, h, sw, sh, sd;
    } cases[] = {
        {"9:16", 1080, 1920, ResolutionPolicy::FixedWidth, 720, 1280, 1, 1, 1},
        {"9:19.5", 900, 1950, ResolutionPolicy::FixedHeight, 590.7692f, 1280, 0.820513f, 1,
         0.820513f},
        {"3:4", 1536, 2048, ResolutionPolicy::FixedWidth, 720, 960, 1, 0.75f, 0.75f},
        {"4:5", 1024, 1280, ResolutionPolicy::ShowAll, 720, 1280, 1, 1, 1},
        {"landscape", 1280, 720, ResolutionPolicy::ShowAll, 720, 1280, 1, 1, 1},
        {"no area", 0, 0, ResolutionPolicy::ShowAll, 720, 1280, 1, 1, 1},
    };
    for (const auto &c : cases) {
        const FitChoice fit = chooseFit({c.fw, c.fh});
        EXPECT_EQ(fit.policy, c.policy) << c.name;
        EXPECT_NEAR(fit.logical.width, c.w, 1e-2) << c.name;
        EXPECT_NEAR(fit.logical.height, c.h, 1e-2) << c.name;
        Constants::load(fit.logical);
        EXPECT_NEAR(ScaleWidth, c.sw, 1e-4) << c.name;
        EXPECT_NEAR(ScaleHeight, c.sh, 1e-4) << c.name;
        EXPECT_NEAR(ScaleDialog, c.sd, 1e-4) << c.name;
    }
    // load writes globals shared with other tests, so the last case's values must not stay behind.
    Constants::reset();
    EXPECT_EQ(Screen_Size.width, 720);
    EXPECT_EQ(ScaleDialog, 1);
}

// Numbers outside 1 to 6 give nullopt, not the nearest pack.
TEST(Constants, CoinPacksCountFromOne) {
    EXPECT_EQ(shopCoinOfPack(1), 250);
    EXPECT_EQ(shopCoinOfPack(3), 1375);
    EXPECT_EQ(shopCoinOfPack(6), 18750);
    EXPECT_EQ(shopCoinOfPack(0), std::nullopt);
    EXPECT_EQ(shopCoinOfPack(7), std::nullopt);
    EXPECT_EQ(shopCoinOfPack(-1), std::nullopt);
}

// Level l sits at index l - 1. Level 30 needs 100 * 30 * 30 = 90000 experience, and level 2 pays
// 10 * 2 + 10 = 30 gold.
TEST(ExperienceTable, EveryRowFollowsTheRules) {
    for (int l = 1; l <= MaxExpLevel; ++l) {
        const LevelRow &r = bs_level::GameLevel[static_cast<size_t>(l - 1)];
        EXPECT_EQ(r.Level, l);
        EXPECT_EQ(r.Exp, 100LL * l * l);
        EXPECT_EQ(r.Gold, 10LL * l + 10);
    }
    EXPECT_EQ(bs_level::row(30).Exp, 90000);
    EXPECT_EQ(bs_level::row(2).Gold, 30);
}

}  // namespace
