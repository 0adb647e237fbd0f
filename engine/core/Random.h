#pragma once
#include <cstdint>
#include <random>

namespace engine {

/// Seedable random numbers in ranges.
class Random {
public:
    static void Seed(uint32_t seed) { Engine().seed(seed); }
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Float in [0, 1].
    static float Value() { return Range(0.0f, 1.0f); }
    static std::mt19937& Engine();
};

}  // namespace engine
