/*
 * Advances the scaled and unscaled clocks frame by frame and traces changes of scale.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Trace.h"

namespace engine {

void Time::SetTimeScale(float scale) {
    if (scale < 0) scale = 0;
    if (scale == timeScale_) return;
    timeScale_ = scale;
    Trace::Event("timescale", {{"value", scale}});
}

void Time::Reset() {
    timeScale_ = 1;
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
}

void Time::BeginFrame(float unscaledDelta) {
    // A one second stall counts as a third of a second; at scale 0.5 the scaled clock gains a
    // sixth.
    unscaledDeltaTime_ = std::clamp(unscaledDelta, 0.0f, maximumDeltaTime());
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    ++frameCount_;
}

}  // namespace engine
