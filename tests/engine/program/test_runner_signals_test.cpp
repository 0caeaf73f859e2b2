// The engine installs its own signal handlers when it opens; the program that runs the tests keeps the ones it relies
// on: an abort is a crash, and an alarm (libFuzzer's timeout) still ends an input that runs too long.

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

#include <csignal>
#include <cstdlib>

namespace {

TEST(TestRunnerSignalsDeathTest, AbortAndAlarmKeepTheirActionsOnceTheEngineRuns)
{
    // The engine has threads of its own by now; a child that starts afresh leaves them out of it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            startEngine();
            std::abort();
        },
        testing::KilledBySignal(SIGABRT), "");
    EXPECT_EXIT(
        {
            startEngine();
            raise(SIGALRM);
            std::exit(0);
        },
        testing::KilledBySignal(SIGALRM), "");
}

} // namespace
