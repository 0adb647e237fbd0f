#pragma once
#include <cmath>
#include <cstdint>

#include "engine/task/Task.h"

namespace engine {

/// Whole milliseconds of a wait: rounded to nearest, halves away from zero (1/60 s -> 17 ms).
inline int64_t DelayMilliseconds(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1000.0)); }

/// `co_await Delay(s)`: waits s seconds of scaled game time, counted from the next frame's
/// per-frame phase; never ends in the frame it began and stands still at time scale 0.
struct Delay {
    explicit Delay(double seconds) : milliseconds(DelayMilliseconds(seconds)) {}
    int64_t milliseconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

/// `co_await NextFrame()`: resumes in the next frame's per-frame phase, whatever the time scale.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
