// The door to the store: values put while a batch is open go in together at
// its end, and are read back as put in the meantime.
#include <gtest/gtest.h>

#include "state_fixture.h"
#include "util/DefaultUtil.h"

namespace {

using DefaultUtilTest = statetest::StateTest;

TEST_F(DefaultUtilTest, PutsInABatchGoInTogetherAtItsEndAndReadBackBefore) {
    DefaultUtil::putInteger("coins", 1);
    EXPECT_EQ(store().getInteger("coins", 0), 1);  // no batch: written at once
    {
        DefaultUtil::Batch outer;
        DefaultUtil::putInteger("coins", 2);
        DefaultUtil::putString("record", "1,2");
        {
            DefaultUtil::Batch inner;
            inner.putInteger("stage", 3);
            DefaultUtil::putInteger("coins", 4);
            DefaultUtil::putBool("flag", true);
            inner.commit();
            // Handed on to the outer batch, not yet written.
            EXPECT_FALSE(has("stage"));
        }
        EXPECT_EQ(store().getInteger("coins", 0), 1);
        EXPECT_FALSE(has("record") || has("flag"));
        // Reads see the batch, as the store would read it.
        EXPECT_EQ(DefaultUtil::getInteger("coins", 0), 4);
        EXPECT_EQ(DefaultUtil::getInteger("stage", 0), 3);
        EXPECT_EQ(DefaultUtil::getString("stage", ""), "3");
        EXPECT_EQ(DefaultUtil::getInteger("record", -1), -1);  // a text is no integer
        EXPECT_TRUE(DefaultUtil::getBool("flag", false));
        EXPECT_EQ(DefaultUtil::getString("absent", "none"), "none");
    }
    EXPECT_EQ(store().getInteger("coins", 0), 4);
    EXPECT_EQ(store().getInteger("stage", 0), 3);
    EXPECT_EQ(text("record"), "1,2");
    EXPECT_TRUE(store().getBool("flag", false));
    // Closed: puts are written at once again.
    DefaultUtil::putInteger("coins", 5);
    EXPECT_EQ(store().getInteger("coins", 0), 5);
}

}  // namespace
