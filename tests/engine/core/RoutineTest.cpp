/*
 * Checks when coroutine routines started by components resume, and what ends them. Each test
 * starts routines, drives the engine frame by frame and reads what the component recorded: a
 * journal, a frame number or a tick count. A routine runs at once up to its first wait, then goes
 * on from within later frames. The frame length is passed by hand, so the frame in which a delay
 * ends can be worked out.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/task/Delay.h"
#include "engine/task/Task.h"

using namespace engine;

namespace {

class Routines : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
    LogCapture log;
};

struct Waiter : Component {
    std::vector<std::string> journal;
    // Stays -1 until a wait has ended, which lets tests tell "not resumed" from any real frame
    // number.
    long resumedFrame = -1;
    Task WaitFor(double seconds) {
        journal.push_back("before");
        co_await Delay(seconds);
        resumedFrame = Time::frameCount();
        journal.push_back("after");
    }
    Task WaitFrames(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame();
        resumedFrame = Time::frameCount();
    }
    // The Ref is taken by value, so the coroutine keeps its own copy; a reference would dangle
    // once the caller's temporary is gone.
    Task UseDeadRef(Ref<SceneObject> target) {
        co_await NextFrame();  // the target is destroyed at the end of the first frame
        co_await NextFrame();
        target->SetActive(false);
        journal.push_back("unreachable");
    }
};

// The half case is 0.0005 s: 0.5 ms becomes 1, where rounding half to even would give 0. 1/60 s is
// 16.67 ms and becomes 17.
TEST(DelayMilliseconds, RoundsHalfAwayFromZero) {
    struct Case {
        double seconds;
        int64_t ms;
    } cases[] = {{1.0 / 60, 17}, {1.0 / 30, 33}, {0.01, 10}, {0.0005, 1}, {0.0004, 0}, {2.5, 2500}};
    for (auto& c : cases) EXPECT_EQ(DelayMilliseconds(c.seconds), c.ms) << c.seconds;
}

TEST_F(Routines, StartedRoutineRunsToItsFirstWaitBeforeStarterContinues) {
    auto& w = SceneObject::Create("W").AddComponent<Waiter>();
    w.WaitFor(0.5);
    w.journal.push_back("starter");
    EXPECT_EQ(w.journal, (std::vector<std::string>{"before", "starter"}));
}

// A delay of 0.01 s fits in one 16.7 ms frame, and a zero delay still waits for the next frame.
// 0.015625 is 1/64, exact in binary, so 64 frames sum to exactly 1 s.
TEST_F(Routines, DelayEndsInFirstFrameWhoseSumReachesItNeverInItsOwnFrame) {
    struct Case {
        double delay;
        float frameDt;
        long frames;  // frames after the starting one
    } cases[] = {
        {1.0 / 60, 1.0f / 60, 2},  // 17 ms: 16.7 ms is not enough
        {0.01, 1.0f / 60, 1},
        {0.0, 1.0f / 60, 1},
        {1.0, 0.015625f, 64},
    };
    for (auto& c : cases) {
        auto& w = SceneObject::Create("W").AddComponent<Waiter>();
        engine.Frame(c.frameDt);
        long start = Time::frameCount();
        w.WaitFor(c.delay);
        // The bound of 200 ends the loop if the routine never resumes; the check below then fails
        // instead of hanging.
        for (int i = 0; i < 200 && w.resumedFrame < 0; ++i) engine.Frame(c.frameDt);
        EXPECT_EQ(w.resumedFrame - start, c.frames) << c.delay << " at " << c.frameDt;
    }
}

TEST_F(Routines, DelayStandsStillAtTimeScaleZeroWhileNextFrameGoesOn) {
    auto& a = SceneObject::Create("A").AddComponent<Waiter>();
    auto& b = SceneObject::Create("B").AddComponent<Waiter>();
    Time::SetTimeScale(0);
    a.WaitFor(0.1);
    b.WaitFrames(3);
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(a.resumedFrame, -1);
    EXPECT_EQ(b.resumedFrame, 3);
    Time::SetTimeScale(1);
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    // No scaled time passed in the first 30 frames, so the 0.1 s could only run out in the ten
    // after them.
    EXPECT_GT(a.resumedFrame, 30);
}

TEST_F(Routines, RoutineDroppedWhenItsComponentIsDestroyedButNotWhenSwitchedOff) {
    SceneObject& o1 = SceneObject::Create("Off");
    auto& off = o1.AddComponent<Waiter>();
    SceneObject& o2 = SceneObject::Create("Gone");
    auto& gone = o2.AddComponent<Waiter>();
    off.WaitFor(0.05);
    gone.WaitFor(0.05);
    o1.SetActive(false);
    Destroy(&o2);
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    // Only the switched-off component is read here: gone was destroyed with its object at the end
    // of the first frame.
    EXPECT_EQ(off.journal.back(), "after");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(Routines, ObjectRoutineStopsWhenItsObjectIsSwitchedOff) {
    struct Ticker : Component {
        int ticks = 0;
        Task Tick() {
            // The loop has no exit of its own; it ends only when the engine drops the routine.
            for (;;) {
                co_await Delay(0.1);
                ++ticks;
            }
        }
        // The binding is what makes switching the object off stop the routine; an unbound one goes
        // on, as the test before shows.
        void OnEnable() override { Tick().BindToObject(); }
    };
    SceneObject& o = SceneObject::Create("T");
    auto& t = o.AddComponent<Ticker>();
    // Four frames of 25 ms make each 0.1 s wait, so ticks fall in frames 4, 8 and 12, with one
    // frame to spare.
    for (int i = 0; i < 13; ++i) engine.Frame(0.025f);
    EXPECT_EQ(t.ticks, 3);
    o.SetActive(false);
    for (int i = 0; i < 20; ++i) engine.Frame(0.025f);
    EXPECT_EQ(t.ticks, 3);
}

TEST_F(Routines, DeadRefInsideRoutineLogsOneErrorAndEndsOnlyThatRoutine) {
    auto& w = SceneObject::Create("W").AddComponent<Waiter>();
    SceneObject& victim = SceneObject::Create("Victim");
    w.UseDeadRef(Ref<SceneObject>(&victim));
    // A second routine on the same component, due to end after the first one has thrown, shows
    // that the error stops one routine and not its neighbours.
    w.WaitFor(0.05);
    Destroy(&victim);
    for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(std::count(w.journal.begin(), w.journal.end(), "unreachable"), 0);
    EXPECT_EQ(w.journal.back(), "after");
}

}  // namespace
