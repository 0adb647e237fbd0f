/*
 * Computes gradient noise by hashing the lattice points around a position into pseudo-random
 * gradients and blending their contributions with a smooth weight. No state is kept, so the same
 * position and seed give the same value; at whole coordinates the result is zero.
 */
#include "engine/render/PerlinNoise.h"

#include <cmath>
#include <cstdint>

namespace engine {

namespace {

uint32_t Hash(int32_t x, int32_t y, unsigned seed) {
    // Unsigned arithmetic wraps, so negative cells hash without signed overflow.
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Rises from 0 to 1 with zero slope at both ends, so neighbouring cells join without a kink.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// The low 16 bits become a slope: 0 gives -1 and 65535 gives 1.
float Grad1(uint32_t h, float d) { return (static_cast<float>(h & 0xffff) / 32767.5f - 1.0f) * d; }

float Grad2(uint32_t h, float dx, float dy) {
    switch (h & 7) {
        case 0: return dx + dy;
        case 1: return dx - dy;
        case 2: return -dx + dy;
        case 3: return -dx - dy;
        case 4: return dx;
        case 5: return -dx;
        case 6: return dy;
        default: return -dy;
    }
}

}  // namespace

float PerlinNoise::Noise1(float x, unsigned seed) {
    // Flooring instead of truncating keeps d from going negative: -0.25 lies in cell -1 with d =
    // 0.75.
    float fx = std::floor(x);
    int32_t i = static_cast<int32_t>(fx);
    float d = x - fx;
    float a = Grad1(Hash(i, 0, seed), d);
    float b = Grad1(Hash(i + 1, 0, seed), d - 1);
    // Gradients in -1..1 over a unit cell give at most 0.5 in magnitude; scale to -1..1.
    return (a + (b - a) * Fade(d)) * 2.0f;
}

float PerlinNoise::Noise2(float x, float y, unsigned seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int32_t ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    float dx = x - fx, dy = y - fy;
    float u = Fade(dx), v = Fade(dy);
    float n00 = Grad2(Hash(ix, iy, seed), dx, dy);
    float n10 = Grad2(Hash(ix + 1, iy, seed), dx - 1, dy);
    float n01 = Grad2(Hash(ix, iy + 1, seed), dx, dy - 1);
    float n11 = Grad2(Hash(ix + 1, iy + 1, seed), dx - 1, dy - 1);
    float nx0 = n00 + (n10 - n00) * u;
    float nx1 = n01 + (n11 - n01) * u;
    // A corner contributes at most |dx| + |dy|, no more than 2, and blending cannot exceed that,
    // so halving bounds the result to 1.
    float n = (nx0 + (nx1 - nx0) * v) * 0.5f;
    return std::fmax(-1.0f, std::fmin(1.0f, n));
}

}  // namespace engine
