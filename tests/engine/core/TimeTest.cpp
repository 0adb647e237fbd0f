/*
 * Feeds odd deltas and time scales, NaN and infinities among them, to the engine and checks that
 * the clock stays finite. Time is read through static calls, so each case builds its own Engine,
 * and the expected totals hold because the clock starts from zero with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Whatever delta the loop is handed, the frame time stays a number within [0, 1/3 s].
TEST(FrameTime, EveryDeltaBecomesAFrameTimeWithinTheCap) {
    struct Case {
        float delta, expected;
    } cases[] = {
        {0.1f, 0.1f}, {0, 0}, {-0.5f, 0}, {1e9f, 1.0f / 3}, {kNaN, 0}, {kInf, 1.0f / 3}, {-kInf, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        Engine engine;
        engine.Frame(c.delta);
        EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), c.expected);
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.expected);
        EXPECT_FLOAT_EQ(static_cast<float>(Time::unscaledTime()), c.expected);
        EXPECT_TRUE(std::isfinite(Time::time()));
    }
}

// Negative scales and NaN become 0, while anything above the maximum, infinity included, becomes
// the maximum.
TEST(FrameTime, ATimeScaleThatIsNoNumberStopsPlayAndAHugeOneIsBounded) {
    struct Case {
        float scale, expected;
    } cases[] = {{2, 2}, {-1, 0}, {kNaN, 0}, {kInf, Time::maximumTimeScale()}, {1e30f, Time::maximumTimeScale()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Engine engine;
        Time::SetTimeScale(c.scale);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.expected);
        engine.Frame(0.1f);
        EXPECT_TRUE(std::isfinite(Time::deltaTime()));
        EXPECT_TRUE(std::isfinite(Time::time()));
    }
}

TEST(FrameTime, RunForWithAFrameThatNeverAdvancesReturnsAtOnce) {
    Log::SetEcho(false);
    LogCapture log;
    for (float delta : {kNaN, 0.0f, -1.0f}) {
        SCOPED_TRACE(delta);
        Engine engine;
        log.Clear();
        // None of these steps could ever add up to one second, so a plain loop would not end. The
        // call must log one error and run no frame.
        engine.RunFor(1.0, delta);
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

}  // namespace
