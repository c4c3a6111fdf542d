// The browser build reads the driver's numbers with strtod held to what
// from_chars takes: both must agree on every text, good or bad.
#include "engine/decimal_text.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform.h"

namespace {

TEST(DecimalText, StrtodFormAgreesWithFromChars) {
    const char *cases[] = {"1",    "0.5",  "-2.25", "1e3", "1E-2", ".5",   "5.",   "-0",
                           "",     "+1",   " 1",    "1 ",  "\t2",  "0x10", "0X1p3", "abc",
                           "1.5x", "1e",   "-",     ".",   "1e999", "-1e999", "1,5", "12345678901234567890"};
    for (const char *text : cases) {
        double a = -7, b = -7;
        const bool byStrtod = engine::platform::parseDoubleStrtod(text, a);
        const bool byPlatform = engine::platform::parseDouble(text, b);
        EXPECT_EQ(byStrtod, byPlatform) << '"' << text << '"';
        if (byStrtod && byPlatform) {
            EXPECT_EQ(a, b) << '"' << text << '"';
        } else {
            // A text that is refused leaves the value as it was.
            EXPECT_EQ(a, -7) << '"' << text << '"';
            EXPECT_EQ(b, -7) << '"' << text << '"';
        }
    }
}

TEST(DecimalText, InfinityAndNanAreNumbersTheCallerJudges) {
    double v = 0;
    ASSERT_TRUE(engine::platform::parseDoubleStrtod("inf", v));
    EXPECT_TRUE(std::isinf(v));
    ASSERT_TRUE(engine::platform::parseDoubleStrtod("nan", v));
    EXPECT_TRUE(std::isnan(v));
}

}  // namespace
