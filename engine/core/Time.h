#pragma once

namespace engine {

/// Game time. Scaled values follow the global time scale; unscaled ones do not.
class Time {
public:
    static float timeScale() { return timeScale_; }
    /// Sets the global time scale (0 stops play and physics, 1 is normal speed); negative values and
    /// NaN count as 0, values above maximumTimeScale() as that.
    static void SetTimeScale(float scale);
    /// Scaled frame time; inside a physics step, the fixed step.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime() : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static constexpr float fixedDeltaTime() { return 0.02f; }
    /// Longest frame the loop accepts, in seconds.
    static constexpr float maximumDeltaTime() { return 1.0f / 3.0f; }
    /// Largest time scale SetTimeScale accepts.
    static constexpr float maximumTimeScale() { return 100.0f; }
    /// The frame delta the loop uses for `unscaledDelta`: within [0, maximumDeltaTime()], with NaN,
    /// negative values and minus infinity taken as 0 and plus infinity as the cap.
    static float SaneDelta(float unscaledDelta);
    /// Scaled seconds since start.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static long frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    // Engine internals.
    static void Reset();
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool on) { inFixedStep_ = on; }

private:
    static inline float timeScale_ = 1;
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline long frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
