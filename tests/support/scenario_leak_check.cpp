// Linked into every scenario program: under AddressSanitizer the leak checker
// runs with the SDL suppressions even when the program is started by hand,
// and once the scenarios are over it checks that they left nothing
// unreachable. Every callback that reaches a node is bound to it weakly,
// so a node dropped with its own callbacks is no cycle; a leak here means
// a callback holds its node strongly.
#include <gtest/gtest.h>

#include "leak_checker.h"

#ifdef WW_LEAK_CHECKER
extern "C" const char *__lsan_default_options() {
    return "detect_leaks=1:print_suppressions=0:suppressions=" WW_SOURCE_DIR "/tests/lsan.supp";
}

namespace {

class LeakCheck : public ::testing::Environment {
public:
    void TearDown() override {
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0)
            << "the scenarios left memory no one can reach (see the leak report above)";
    }
};

const auto *const kLeakCheck = ::testing::AddGlobalTestEnvironment(new LeakCheck);

}  // namespace
#endif
