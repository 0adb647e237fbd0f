/*
 * Turns the phase that Advance accumulates into a shake offset and roll by sampling 1D noise.
 */
#include "engine/render/CameraNoise.h"

#include "engine/render/PerlinNoise.h"

namespace engine {

Vec2 CameraNoise::Offset() const {
    if (amplitudeGain == 0) return {};
    float t = static_cast<float>(phase);
    // Distinct seeds and fractional shifts keep the axes from moving in step; unshifted, both
    // would be zero at whole phases.
    return {amplitudeGain * amplitude.x * PerlinNoise::Noise1(t + 0.31f, seed),
            amplitudeGain * amplitude.y * PerlinNoise::Noise1(t + 0.67f, seed + 101)};
}

float CameraNoise::Roll() const {
    if (amplitudeGain == 0 || roll == 0) return 0;
    return amplitudeGain * roll * PerlinNoise::Noise1(static_cast<float>(phase) + 0.13f, seed + 211);
}

}  // namespace engine
