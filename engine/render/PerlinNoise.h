#pragma once

namespace engine {

/// Smooth gradient noise in -1..1 (1D and 2D), repeatable for a given seed.
class PerlinNoise {
public:
    static float Noise1(float x, unsigned seed = 0);
    static float Noise2(float x, float y, unsigned seed = 0);
};

}  // namespace engine
