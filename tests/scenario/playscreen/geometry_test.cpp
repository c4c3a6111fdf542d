// The shapes of the play screen: the traced line's spline, the grid layout,
// the fitting to the three kinds of frame and the coin and butterfly rows.
#include "play_fixture.h"

#include <cmath>

#include "engine/widgets.h"
#include "util/rand_rer.h"

using namespace playtest;

namespace {

// Vertex 1 lies at t = 1/30 of the only segment. The expected values fit tangents of 0.4 = (1 -
// 0.2) / 2 times the distance between a point's neighbours, with an end point standing in for its
// missing neighbour: 300 * 0.00326 + 120 * 0.03007 = 4.59. The steps widen away from the ends, and
// the middle vertex still falls on 150.
TEST(LineSpline, TwoPointsGiveThirtyOneVerticesAlongTheLine) {
    auto v = LineNode::getCardinalSplinePoints({{0, 0}, {300, 0}}, 0.2f, 60);
    ASSERT_EQ(v.size(), 31u);
    const float xs[] = {0, 4.59f, 10.29f, 17.04f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].x, xs[i], 0.01) << i;
        EXPECT_NEAR(v[i].y, 0, 0.01) << i;
    }
    EXPECT_NEAR(v[15].x, 150, 0.01);
    EXPECT_NEAR(v[30].x, 300, 0.01);
}

// Two segments of 20 steps share the corner vertex, so vertex 1 is at t = 1/20. The corner's
// tangent is diagonal, which makes the curve dip below the first leg: y = 120 * (t^3 - t^2) =
// -0.285. Vertex 39 mirrors this on the second leg, bulging to x = 300.28.
TEST(LineSpline, ACornerGivesFortyOneVertices) {
    auto v = LineNode::getCardinalSplinePoints({{0, 0}, {300, 0}, {300, 300}}, 0.2f, 60);
    ASSERT_EQ(v.size(), 41u);
    EXPECT_NEAR(v[0].x, 0, 0.01);
    EXPECT_NEAR(v[1].x, 7.30, 0.01);
    EXPECT_NEAR(v[1].y, -0.28, 0.01);
    EXPECT_NEAR(v[39].x, 300.28, 0.01);
    EXPECT_NEAR(v[39].y, 292.70, 0.01);
    EXPECT_NEAR(v[40].x, 300, 0.01);
    EXPECT_NEAR(v[40].y, 300, 0.01);
}

TEST(LineSpline, SevenPointsFitTheSegmentsAndExtraVerticesAreNotDrawn) {
    std::vector<engine::Vec2> path{{160, 330}, {265, 470}, {465, 470}, {570, 330},
                                   {465, 190}, {265, 190}, {300, 300}};
    EXPECT_EQ(LineNode::getCardinalSplinePoints(path, 0.2f, 60).size(), 53u);
    auto line = LineNode::create();
    std::vector<engine::Vec2> many(70, {1, 1});
    line->drawLine(many);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->getChildByTag(59)->isVisible());
    // Drawn on the same node right after the long line, so the pieces left over from that one have
    // to be hidden again.
    line->drawLine({{0, 0}, {30, 0}});
    EXPECT_TRUE(line->getChildByTag(2)->isVisible());
    EXPECT_FALSE(line->getChildByTag(3)->isVisible());
    // Segment 2 points back at vertex 1 and is stretched to reach it.
    EXPECT_NEAR(line->getChildByTag(2)->getScaleX(), 3, 1e-4);
    // Compared without its sign, since 180 and -180 are the same direction.
    EXPECT_NEAR(std::fabs(line->getChildByTag(2)->getRotation()), 180, 1e-3);
}

// Each expected scale is the smallest of 1.4, 400 / (150 * rows in the taller column) and, with
// two columns, 600 / total width. A letter takes 125 and the columns stand 40 apart. In "six" the
// width is 3 * 125 + 40 + 4 * 125 = 915, and 600 / 915 is below 400 / 450. In "five" it is 665, so
// the height decides.
struct GridCase {
    const char *name;
    std::vector<std::string> words;
    float scale;
    float gridX;
    std::vector<engine::Vec2> rows;  // expected row positions, grid order
};

// A single column is centred on the grid's x of 364, so a row starts at minus half its width: -125
// for two letters, -187.5 for three. Two columns start at 0 and the grid itself moves left by half
// the scaled width: for "six" 364 - 300 = 64.
TEST(GridLayout, RowsAndScaleFollowTheWordCount) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    auto grid = MainScene::WordBg.lock();
    ASSERT_TRUE(grid);
    const GridCase cases[] = {
        {"2+3", {"AB", "ABC"}, 400.0f / 300, 364, {{-125, 80}, {-187.5f, -60}}},
        {"2+2+3",
         {"AB", "CD", "EFG"},
         400.0f / 450,
         364,
         {{-125, 155}, {-125, 15}, {-187.5f, -125}}},
        {"six",
         {"AB", "CD", "EFG", "HIJ", "KLMN", "OPQR"},
         600.0f / 915,
         64,
         {{0, 155}, {0, 15}, {0, -125}, {415, 155}, {415, 15}, {415, -125}}},
        {"five",
         {"AB", "CD", "EF", "GHI", "JKL"},
         400.0f / 450,
         364 - 665.0f / 2 * 400 / 450,
         {{0, 155}, {0, 15}, {0, -125}, {290, 155}, {290, 15}}},
        {"one", {"ABC"}, 1.4f, 364, {{-187.5f, 5}}},
        {"none", {}, 1.4f, 364, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid->removeAllChildren();
        for (const auto &w : c.words) grid->addChild(LevelWord::create(w, false, false));
        // The grid is shared by the cases, and several expect x = 364; without this a position
        // left by the case before could pass.
        grid->setPositionX(0);
        s->resetWordPosition();
        EXPECT_NEAR(grid->getScale(), c.scale, 1e-4);
        if (!c.words.empty()) {
            EXPECT_NEAR(grid->getPositionX(), c.gridX, 0.01);
        }
        auto rows = s->gridRows();
        ASSERT_EQ(rows.size(), c.rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(rows[i]->getPositionX(), c.rows[i].x, 0.01) << i;
            EXPECT_NEAR(rows[i]->getPositionY(), c.rows[i].y, 0.01) << i;
        }
    }
}

// Positions are in the visible design size, not in pixels of the frame.
struct FitCase {
    const char *frame;
    float panelScale, plateScale;
    float panelY;  // word panel's y
    std::optional<float> plateY;
    float barY;  // button bar without a banner
};

// At full size the panel's y is 1280 - 100 - 250 = 930. On 3:4 the 250 shrinks with the panel,
// giving about 675.5. On the tall frame the panel narrows to 0.8205 but keeps y = 930.
TEST(ScreenFit, PanelPlateAndButtonBarFollowTheFrame) {
    const FitCase cases[] = {
        {"720x1280", 1, 1, 930, 10, 10},
        // 3:4 shows 720 x 960: a = 760, both shrink by 760 / 1030.
        {"960x1280", 760.0f / 1030, 760.0f / 1030, 960 - 100 - 250 * 760.0f / 1030, 10, 10},
        // 9:19.5 shows 590.8 x 1280: only the word panel narrows; the plate
        // rises to 100 and the bar to 120.
        {"1080x2340", 1080.0f * 1280 / 2340 / 720, 1, 930, 100, 120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.frame);
        Game g(c.frame);
        g.startLevel(2);
        auto panel = MainScene::WordBgP.lock();
        auto s = g.screen();
        auto plate = s->Letterbg.lock();
        ASSERT_TRUE(panel && plate);
        EXPECT_NEAR(panel->getScale(), c.panelScale, 1e-3);
        EXPECT_NEAR(panel->getPositionY(), c.panelY, 0.01);
        EXPECT_NEAR(plate->getScale(), c.plateScale, 1e-3);
        if (c.plateY) {
            EXPECT_NEAR(plate->getPositionY(), *c.plateY, 0.01);
        }
        EXPECT_NEAR(s->BtnPanel.lock()->getPositionY(), c.barY, 0.01);
        // The traced word still reaches its tiles on every frame.
        g.run("trace TOO\nwait 0.5");
        EXPECT_TRUE(s->findRow("TOO")->isShow);
    }
}

// One reward box has no mark, so two visible coins mean 20 * 3 = 60. The forty fixed seeds vary
// the draw and keep a failure repeatable.
TEST(GridRows, CoinRowsShowCoinsOnAllButTheLastRewardBoxAndPayForThem) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        rand_rer::seed(seed);
        auto row = LevelWord::create("CAT", true, false);
        int coins = 0;
        for (auto &b : row->Letters) coins += b->getChildByTag(LevelWord::kCoinTag) ? 1 : 0;
        EXPECT_GE(coins, 1);
        EXPECT_LE(coins, 3);
        EXPECT_EQ(row->coinNum, 20 * (coins + 1));
        // A hint takes the first coin mark off; the row still pays it all.
        row->tishiLetter(0);
        EXPECT_FALSE(row->Letters[0]->getChildByTag(LevelWord::kCoinTag));
        EXPECT_EQ(row->setShow().first, 20 * (coins + 1));
    }
}

TEST(GridRows, TheButterflyHopsBackStaysAtZeroAndFliesOffPastTheEnd) {
    Game g;
    g.startLevel(1);
    auto grid = MainScene::WordBg.lock();
    auto row = LevelWord::create("GETS", false, true);
    grid->addChild(row);
    ASSERT_TRUE(row->hasButterfly());
    // The result is dropped on purpose, so the check below sees just what the refused hop back
    // plays.
    g.effects();
    row->moveButterfly(-1);
    EXPECT_EQ(row->butterflyIndex, 0);
    EXPECT_TRUE(g.effects().empty());
    row->moveButterfly(1);
    g.run("wait 1.1");
    EXPECT_NEAR(row->getButterfly()->getPositionX(), 125 + 30, 0.01);
    EXPECT_TRUE(contains(g.effects(), "sound/butterfly.mp3"));
    // From index 1 these hops lead to 2, 3 and 4; GETS ends at index 3, so the last one loses the
    // butterfly, and with it the row's bonus.
    for (int i = 0; i < 3; ++i) row->moveButterfly(1);
    EXPECT_FALSE(row->hasButterfly());
    g.run("wait 1");
    EXPECT_EQ(row->setShow(), std::make_pair(0, false));

    auto paid = LevelWord::create("GET", false, true);
    grid->addChild(paid);
    EXPECT_EQ(paid->setShow(), std::make_pair(150, true));
}

// Level 13 is played twice, first as the open level and then with level 20 open, when the rebuilt
// rows carry no rewards.
TEST(LevelRows, FeaturesBelongToTheOpenLevelOnly) {
    Game g;
    g.run("frames 1");
    Open_level = 13;
    g.startLevel(13);
    auto s = g.screen();
    EXPECT_GT(s->findRow("OLD")->coinNum, 0);
    EXPECT_EQ(s->findRow("DO")->coinNum, 0);
    const long long before = GameData::get(ID_CoinNum);
    // Read before the trace, because the amount is drawn at random when the row is made.
    const int pay = s->findRow("OLD")->coinNum;
    g.run("trace OLD\nwait 1");
    EXPECT_EQ(GameData::get(ID_CoinNum), before + pay);

    Open_level = 20;
    s->playCurLevelGame();
    EXPECT_EQ(s->findRow("OLD")->coinNum, 0);
    EXPECT_TRUE(s->Bounds.empty());
}

}  // namespace
