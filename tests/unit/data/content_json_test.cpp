// The driver's view of the content tables.
#include <gtest/gtest.h>

#include "data/bs_level_word.h"
#include "data/content_json.h"

namespace {

TEST(ContentJson, HoldsEveryTableInTheDriverShape) {
    auto j = Content::contentJson();
    ASSERT_EQ(j["levels"].size(), 150u);
    const auto &first = j["levels"][0];
    EXPECT_EQ(first["Level"], 1);
    EXPECT_EQ(first["Letter"].size(), 3u);
    EXPECT_EQ(first["Words"].size(), 2u);
    EXPECT_TRUE(first["Bounds"].is_array());
    EXPECT_TRUE(first["Bounds"].empty());  // an empty bonus field is [] here
    EXPECT_EQ(j["levels"][149]["Words"].back(), BsLevelWorld::getLevelWord(150).words.back());
    for (const char *g : {"1", "2", "3"}) {
        ASSERT_EQ(j["daily"][g].size(), 60u) << g;
        EXPECT_EQ(j["daily"][g][59]["Level"], "60");
    }
    EXPECT_EQ(j["daily"]["3"][0]["Letter"].size(), 6u);
    EXPECT_EQ(j["texts"]["26"]["TW"], "選擇1個禮盒！");
    EXPECT_EQ(j["texts"]["50"]["EN"], "Pass level %d ");
    EXPECT_FALSE(j["texts"].contains("5"));
    // One line of JSON for the driver.
    EXPECT_EQ(j.dump().find('\n'), std::string::npos);
}

}  // namespace
