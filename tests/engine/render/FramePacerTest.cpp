// Frame pacing against a model of a display: refreshes at the display's true rate (which SDL reports
// rounded to a whole Hz), presents that wait for the next refresh when vsync is on, frames of
// varying work, and sleeps that wake late by a little and now and then by more.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/FramePacer.h"

using namespace engine;

namespace {

constexpr int kFrames = 3600;

// Deterministic on every platform (std distributions are not).
class Noise {
public:
    double Uniform(double lo, double hi) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return lo + (hi - lo) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

struct Display {
    double trueHz;
    int target;
    bool vsync;
};

struct Presents {
    std::vector<double> presents;  // when each frame reached the screen
    int sleeps = 0;
};

// The game's loop: a frame's work, its present, then the pacer. `hitchAt`: a frame whose work
// takes `hitchSeconds` (a load).
Presents Play(const Display& d, int hitchAt = -1, double hitchSeconds = 0) {
    Noise noise;
    double t = 0.0123;
    const double refresh = 1.0 / d.trueHz, phase = 0.0037;
    Presents run;
    FramePacer pacer([&] { return t; },
                     [&](double until) {
                         ++run.sleeps;
                         if (until <= t) return;
                         // Wakes late: timer slack, jitter, and now and then a busy machine.
                         t = until + 0.00005 + noise.Uniform(0, 0.0005) + (noise.Uniform(0, 1) < 0.01 ? 0.002 : 0);
                     });
    const int reported = static_cast<int>(std::lround(d.trueHz));
    for (int frame = 0; frame < kFrames; ++frame) {
        t += frame == hitchAt ? hitchSeconds : noise.Uniform(0.0005, 0.003);
        if (d.vsync) {
            t = phase + std::ceil((t - phase) / refresh) * refresh;
            run.presents.push_back(t);
            t += noise.Uniform(0.00002, 0.0002);  // the present returns a little after the refresh
        } else {
            run.presents.push_back(t);
        }
        pacer.Pace(d.target, reported, d.vsync);
    }
    return run;
}

// Refreshes between consecutive presents.
std::vector<long> Gaps(const Presents& run, double trueHz) {
    std::vector<long> gaps;
    for (size_t i = 1; i < run.presents.size(); ++i)
        gaps.push_back(std::lround((run.presents[i] - run.presents[i - 1]) * trueHz));
    return gaps;
}

TEST(FramePacer, HoldsFramesToWholeRefreshesWithoutDriftOrMissedRefreshes) {
    const Display cases[] = {
        // The game's 120 on displays of about 60 Hz: vsync alone paces.
        {59.94, 120, true}, {60, 120, true}, {60.3, 120, true},
        // A faster display: the target caps, on an uneven count of refreshes.
        {144, 120, true},
        // A lower target: two refreshes a frame, five or four at 144 Hz.
        {59.94, 30, true}, {60, 30, true}, {60.3, 30, true}, {144, 30, true},
        // No vsync (a display that does not wait): the clock paces.
        {60, 120, false}, {144, 30, false},
    };
    for (const Display& d : cases) {
        SCOPED_TRACE(testing::Message() << d.target << " fps on " << d.trueHz << " Hz" << (d.vsync ? "" : ", no vsync"));
        const Presents run = Play(d);
        const int reported = static_cast<int>(std::lround(d.trueHz));
        const bool vsyncAlone = d.vsync && reported <= d.target;
        if (vsyncAlone) {
            EXPECT_EQ(run.sleeps, 0) << "nothing is added to vsync";
        }
        const double elapsed = run.presents.back() - run.presents.front();
        if (!d.vsync) {
            const double interval = FramePacer::Interval(d.target, reported);
            EXPECT_NEAR(elapsed / (kFrames - 1), interval, interval * 0.001) << "the pacing point drifts";
            continue;
        }
        // Drift: frames last, on average, the refreshes they should (one, or the target's share).
        const double perFrame = vsyncAlone ? 1.0 : static_cast<double>(reported) / d.target;
        const double refreshesPerFrame = elapsed * d.trueHz / (kFrames - 1);
        EXPECT_NEAR(refreshesPerFrame, perFrame, perFrame * 0.001) << "the pacing point drifts";
        // A missed refresh: a frame on screen longer than the target ever needs.
        const long longest = std::max(1L, static_cast<long>(std::ceil(d.trueHz / d.target - 0.01)));
        const long shortest = std::max(1L, static_cast<long>(std::floor(d.trueHz / d.target + 0.01)));
        long missed = 0, early = 0;
        for (long g : Gaps(run, d.trueHz)) {
            missed += std::max(0L, g - longest);
            early += g < shortest;
        }
        EXPECT_EQ(missed, 0);
        EXPECT_EQ(early, 0) << "a frame left the screen before the target allows";
    }
}

// After a frame that took far longer than an interval, the pacing starts afresh: no burst of
// short frames to catch up.
TEST(FramePacer, StartsAfreshAfterALongFrame) {
    const Display cases[] = {{144, 30, true}, {60, 30, true}, {60, 30, false}};
    for (const Display& d : cases) {
        SCOPED_TRACE(testing::Message() << d.target << " fps on " << d.trueHz << " Hz" << (d.vsync ? "" : ", no vsync"));
        const int hitch = 1000;
        const Presents run = Play(d, hitch, 0.2);
        const double interval = FramePacer::Interval(d.target, static_cast<int>(std::lround(d.trueHz)));
        for (int i = hitch + 1; i < hitch + 30; ++i)
            EXPECT_GT(run.presents[static_cast<size_t>(i) + 1] - run.presents[static_cast<size_t>(i)],
                      interval - 1.0 / d.trueHz)
                << "frame " << i;
    }
}

}  // namespace
