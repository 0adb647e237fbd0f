#include "engine/render/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;

double SteadySeconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

void SleepUntilSteady(double seconds) {
    std::this_thread::sleep_until(Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))));
}

// How far past the refresh before the due one a wait ends, as a share of a refresh: room for the
// refresh rate being known only to the nearest Hz.
constexpr double kWakeAfterRefresh = 0.125;
}  // namespace

FramePacer::FramePacer() : FramePacer(SteadySeconds, SleepUntilSteady) {}

FramePacer::FramePacer(Now now, SleepUntil sleepUntil) : now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

double FramePacer::Interval(int targetFrameRate, int refreshRate) {
    double hz = refreshRate > 0 ? refreshRate : 60.0;
    if (targetFrameRate > 0) hz = std::min(hz, static_cast<double>(targetFrameRate));
    return 1.0 / hz;
}

void FramePacer::Restart() {
    started_ = false;
    owed_ = 0;
}

void FramePacer::Pace(int targetFrameRate, int refreshRate, bool vsync) {
    const double hz = refreshRate > 0 ? refreshRate : 60.0;
    if (vsync && (targetFrameRate <= 0 || hz <= targetFrameRate)) {
        Restart();  // presenting alone holds frames to the refresh
        return;
    }
    const double now = now_();
    const double interval = Interval(targetFrameRate, refreshRate);
    if (!vsync) {
        point_ = started_ ? point_ + interval : now + interval;
        started_ = true;
        if (now >= point_ + interval) point_ = now;  // more than a frame behind: start afresh
        if (now < point_) sleepUntil_(point_);
        return;
    }
    // Presents return just after a refresh: the time since the last one, in refreshes, is how
    // many the last frame lasted.
    const double refresh = 1.0 / hz;
    const double perFrame = interval / refresh;
    if (started_) owed_ -= std::max(1.0, std::round((now - lastPresent_) / refresh));
    started_ = true;
    lastPresent_ = now;
    if (owed_ < -perFrame) owed_ = 0;  // more than a frame behind: start afresh
    owed_ += perFrame;
    // The whole number of refreshes nearest to what is owed, at least one.
    const double hold = std::max(1.0, std::round(owed_));
    if (hold > 1) sleepUntil_(now + (hold - 1 + kWakeAfterRefresh) * refresh);
}

}  // namespace engine
