// The count of a repeated log line reaches standard error however the process ends: at the
// engine's end, before a failed assertion's message and before std::terminate's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// Three identical errors: written once, their count held back.
void ThreeIdenticalErrors() {
    Log::SetEcho(true);
    Log::Flush();
    for (int i = 0; i < 3; ++i) Log::Error("Probe: the same fault again");
}

// The line once, then its count, then (.|\n)* whatever the death writes after it.
constexpr const char* kCountedThen =
    "\\[error\\] Probe: the same fault again\n"
    "\\[error\\] Probe: the same fault again \\(repeated 2 more times\\)\n(.|\n)*";

class LogRepeatCountDeath : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { Log::SetEcho(false); }
};

TEST_F(LogRepeatCountDeath, IsWrittenBeforeAFailedAssertion) {
    EXPECT_DEATH(
        {
            ThreeIdenticalErrors();
            ENGINE_ASSERT(1 + 1 == 3, "arithmetic holds");
        },
        std::string(kCountedThen) + "assertion failed: arithmetic holds");
}

TEST_F(LogRepeatCountDeath, IsWrittenBeforeAnUncaughtExceptionsMessage) {
    EXPECT_DEATH(
        {
            ThreeIdenticalErrors();
            try {
                throw std::runtime_error("nobody catches this");
            } catch (...) {
                std::terminate();
            }
        },
        std::string(kCountedThen) + "terminate called.*nobody catches this");
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the count follows its report.
TEST_F(LogRepeatCountDeath, IsWrittenAfterASanitizersReport) {
    EXPECT_DEATH(
        {
            ThreeIdenticalErrors();
            int* cells = new int[2];
            volatile int index = 2;
            cells[index] = 1;
            delete[] cells;
        },
        "AddressSanitizer: heap-buffer-overflow(.|\n)*"
        "\\[error\\] Probe: the same fault again \\(repeated 2 more times\\)");
}
#endif

// The engine's end writes the count, not only the log's static destruction, which a process that
// ends by _Exit (or is killed after the game quit) never reaches.
TEST_F(LogRepeatCountDeath, IsWrittenWhenTheEngineEnds) {
    EXPECT_EXIT(
        {
            {
                Engine engine;
                ThreeIdenticalErrors();
            }
            std::fprintf(stderr, "after the engine\n");
            std::fflush(stderr);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(3), std::string(kCountedThen) + "after the engine\n$");
}

}  // namespace
