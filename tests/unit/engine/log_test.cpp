// Log lines go to standard error with their level; the call trace names the
// functions on the stack.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/log.h"

// Outside any unnamed namespace so the name is exported to the trace.
__attribute__((noinline)) std::string wwTraceProbeFunction() {
    std::string t = engine::callTrace();
    asm volatile("" ::: "memory");  // keep this frame
    return t;
}

TEST(Log, LevelFilterPrefixAndOnce) {
    engine::setLogLevel(engine::LogLevel::Warn);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    engine::logInfo("quiet info");
    engine::logWarn("loud warning");
    engine::logError("an error");
    engine::logOnce("probe-key", "first time");
    engine::logOnce("probe-key", "second time");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    engine::setLogLevel(engine::LogLevel::Info);

    EXPECT_EQ(out, "");  // standard output belongs to the driver
    EXPECT_EQ(err.find("quiet info"), std::string::npos);
    EXPECT_TRUE(std::regex_search(err, std::regex(R"(^\[ *\d+\.\d{3}\] WARN +loud warning\n)")))
        << err;
    EXPECT_NE(err.find("ERROR an error\n"), std::string::npos) << err;
    EXPECT_NE(err.find("first time"), std::string::npos);
    EXPECT_EQ(err.find("second time"), std::string::npos);
}

TEST(Log, CallTraceNamesTheCallers) {
    const std::string trace = wwTraceProbeFunction();
    EXPECT_NE(trace.find("wwTraceProbeFunction"), std::string::npos) << trace;
    EXPECT_GT(std::count(trace.begin(), trace.end(), '\n'), 2);
}
