#include "Oscillator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {
// Polynomial band-limited step: rounds the jump of a saw or square over one sample each side,
// which keeps high notes from folding back as harsh aliasing.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Sine by table with linear interpolation: far cheaper than std::sin per sample, and its error
// (below 1e-6) is far under the 16-bit noise floor.
constexpr int sineSize = 4096;
const std::array<float, sineSize + 1>& SineTable() {
    static const std::array<float, sineSize + 1> table = [] {
        std::array<float, sineSize + 1> t{};
        for (int i = 0; i <= sineSize; ++i) t[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / sineSize));
        return t;
    }();
    return table;
}
}  // namespace

float Oscillator::Sine(double phase) {
    phase -= std::floor(phase);
    const double x = phase * sineSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

bool Oscillator::ParseWave(const std::string& name, Wave& out) {
    if (name == "sine") out = Wave::Sine;
    else if (name == "triangle") out = Wave::Triangle;
    else if (name == "square") out = Wave::Square;
    else if (name == "saw") out = Wave::Saw;
    else if (name == "noise") out = Wave::Noise;
    else return false;
    return true;
}

Oscillator::Oscillator(Wave wave, double sampleRate, double duty, uint32_t seed)
    : wave_(wave), sampleRate_(sampleRate), duty_(duty), noise_(seed ? seed : 1) {}

float Oscillator::Next(double frequency) {
    const double dt = std::min(0.5, std::max(0.0, frequency / sampleRate_));
    const double t = phase_;
    phase_ += dt;
    if (phase_ >= 1) phase_ -= std::floor(phase_);
    switch (wave_) {
        case Wave::Sine: return Sine(t);
        case Wave::Triangle: return static_cast<float>(t < 0.5 ? 4 * t - 1 : 3 - 4 * t);
        case Wave::Saw: return static_cast<float>(2 * t - 1 - Blep(t, dt));
        case Wave::Square: {
            double v = t < duty_ ? 1 : -1;
            v += Blep(t, dt);
            double t2 = t + 1 - duty_;
            t2 -= std::floor(t2);
            v -= Blep(t2, dt);
            // A pulse narrower than half spends longer low than high; take that offset out.
            return static_cast<float>(v - (2 * duty_ - 1));
        }
        case Wave::Noise: {
            noise_ ^= noise_ << 13;
            noise_ ^= noise_ >> 17;
            noise_ ^= noise_ << 5;
            return static_cast<float>(noise_ / 2147483647.5 - 1.0);
        }
    }
    return 0;
}
