/*
 * Steps the engine in whole seconds and compares the minute and second that Timer reports. The
 * fixture spends the starting frame first, so each test begins at the start of a one-second wait.
 * The cases cover the minute carry, a stopped time scale, switching off and a second counter.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "game/ui/Timer.h"

using namespace engine;

namespace {

// Quarter-second frames add up exactly, so four frames make one counted second.
constexpr float kDt = 0.25f;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = &SceneObject::Create("Timer");
        timer = &object->AddComponent<Timer>();
        engine.Frame(kDt);  // Start: the routine begins its first one-second wait
    }
    void Seconds(int s) {
        for (int i = 0; i < s * 4; ++i) engine.Frame(kDt);
    }
    Engine engine;
    SceneObject* object = nullptr;
    Timer* timer = nullptr;
};

TEST_F(TimerTest, CountsMinutesAndSeconds) {
    EXPECT_EQ(Timer::GetTimer(), timer);
    struct Case {
        int elapsed, minute, second;
    } cases[] = {{59, 0, 59}, {60, 1, 0}, {61, 1, 1}, {125, 2, 5}};
    // Case times are totals, so only the difference is run: 59, 1, 1, then 64 seconds.
    int done = 0;
    for (auto& c : cases) {
        Seconds(c.elapsed - done);
        done = c.elapsed;
        EXPECT_EQ(timer->GetMinute(), c.minute) << c.elapsed;
        EXPECT_EQ(timer->GetSecond(), c.second) << c.elapsed;
    }
}

TEST_F(TimerTest, StandsStillAtTimeScaleZero) {
    Seconds(10);
    Time::SetTimeScale(0);
    Seconds(30);
    EXPECT_EQ(timer->GetSecond(), 10);
    Time::SetTimeScale(1);
    Seconds(5);
    EXPECT_EQ(timer->GetSecond(), 15);
}

TEST_F(TimerTest, SwitchedOffStopsTheCountForGood) {
    Seconds(3);
    object->SetActive(false);
    Seconds(3);
    // Switching on again does not restart the routine, so the count stays at 3.
    object->SetActive(true);
    Seconds(5);
    EXPECT_EQ(timer->GetMinute(), 0);
    EXPECT_EQ(timer->GetSecond(), 3);
}

TEST_F(TimerTest, SecondCounterTakesOverAndBothCount) {
    Seconds(2);
    auto& second = SceneObject::Create("Timer2").AddComponent<Timer>();
    EXPECT_EQ(Timer::GetTimer(), &second);
    // Starting frame of the new counter; it also moves the first to 2.25 s, which ends at 5.25 and
    // reads 5.
    engine.Frame(kDt);
    Seconds(3);
    EXPECT_EQ(second.GetSecond(), 3);
    EXPECT_EQ(timer->GetSecond(), 5);
}

}  // namespace
