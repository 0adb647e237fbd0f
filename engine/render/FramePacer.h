#pragma once
#include <functional>

namespace engine {

/// Decides how long the frame loop waits after a frame is presented, on a clock and a sleep it is
/// given (the steady clock by default; a test gives a model of its own). Times are in seconds.
///
/// With vsync and a refresh at or below the target frame rate, presenting already waits for the
/// display and nothing is added. With vsync and a lower target, each frame is held for a whole
/// number of refreshes, counted from the presents (which return just after a refresh): the count
/// follows the target on average, and the wait ends just after the refresh before the one the
/// next frame is due at, so that wake-up jitter and a late sleep never push a present past it.
/// Without vsync the wait ends on a fixed grid of the frame interval. Either way the pacing point
/// moves by whole intervals, never by how late a wake-up was, and starts afresh from now when a
/// frame is more than one interval behind.
class FramePacer {
public:
    using Now = std::function<double()>;
    using SleepUntil = std::function<void(double)>;

    FramePacer();
    FramePacer(Now now, SleepUntil sleepUntil);

    /// The shortest time between two frames, in seconds, for a target frame rate (0 or less:
    /// none) and a display refresh rate in Hz (0: unknown, taken as 60).
    static double Interval(int targetFrameRate, int refreshRate);

    /// Called once a frame has been presented: waits until the next one is due.
    void Pace(int targetFrameRate, int refreshRate, bool vsync);
    /// Forgets the pacing point (the next Pace starts afresh).
    void Restart();

private:
    Now now_;
    SleepUntil sleepUntil_;
    bool started_ = false;
    double point_ = 0;        // without vsync: when the next frame starts
    double lastPresent_ = 0;  // with vsync: when the last Pace began, just after a refresh
    double owed_ = 0;         // with vsync: refreshes the frames so far should have lasted, less those they did
};

}  // namespace engine
