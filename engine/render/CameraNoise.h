#pragma once
#include "engine/core/Vector.h"
#include "engine/data/Fields.h"

namespace engine {

/// Handheld-style shake of a virtual camera: Perlin noise on x, y and roll.
/// The offset at a moment is amplitudeGain x the profile's amplitudes x noise in -1..1; the noise
/// runs at frequencyGain x the profile's frequency. A gain of 0 means no shake at all.
/// JSON: {"amplitudeGain": 1, "frequencyGain": 1, "amplitude": [0.3, 0.3], "frequency": 1.5, "roll": 0}
struct CameraNoise {
    float amplitudeGain = 1;
    float frequencyGain = 1;
    /// Profile: largest offset in world units on x and y at gain 1.
    Vec2 amplitude{0.3f, 0.3f};
    /// Profile: noise cycles per second at gain 1.
    float frequency = 1.5f;
    /// Profile: largest roll in degrees at gain 1.
    float roll = 0;

    /// Advances the noise by `dt` seconds (scaled by frequencyGain).
    void Advance(float dt) { phase += static_cast<double>(dt) * frequency * frequencyGain; }
    /// The current position offset in world units (exactly zero when amplitudeGain is 0).
    Vec2 Offset() const;
    /// The current roll in degrees.
    float Roll() const;

    double phase = 0;
    unsigned seed = 17;

    static void Describe(Fields<CameraNoise>& f) {
        f("amplitudeGain", &CameraNoise::amplitudeGain)("frequencyGain", &CameraNoise::frequencyGain)(
            "amplitude", &CameraNoise::amplitude)("frequency", &CameraNoise::frequency)("roll", &CameraNoise::roll)(
            "seed", &CameraNoise::seed);
    }
};

}  // namespace engine
