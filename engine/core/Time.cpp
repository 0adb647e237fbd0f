#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Trace.h"

namespace engine {

void Time::SetTimeScale(float scale) {
    // Negative and NaN stop play; a scale beyond any use would make one frame span hours.
    if (!(scale >= 0)) scale = 0;
    if (scale > maximumTimeScale()) scale = maximumTimeScale();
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

float Time::SaneDelta(float unscaledDelta) {
    // NaN (and anything negative) counts as no time at all: std::clamp would pass NaN through.
    if (!(unscaledDelta > 0)) return 0;
    return std::min(unscaledDelta, maximumDeltaTime());
}

void Time::BeginFrame(float unscaledDelta) {
    unscaledDeltaTime_ = SaneDelta(unscaledDelta);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    ++frameCount_;
}

}  // namespace engine
