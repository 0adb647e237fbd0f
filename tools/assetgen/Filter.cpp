/*
 * Passes each sample through an optional low-pass, then an optional high-pass; state carries over
 * between calls, so every separate signal needs its own instance.
 */
#include "Filter.h"

#include <cmath>
#include <numbers>

Filter::Filter(double sampleRate, double lowpass, double highpass) : useLow_(lowpass > 0), useHigh_(highpass > 0) {
    if (useLow_) a_ = 1 - std::exp(-2 * std::numbers::pi * lowpass / sampleRate);
    if (useHigh_) {
        const double rc = 1 / (2 * std::numbers::pi * highpass);
        b_ = rc / (rc + 1 / sampleRate);
    }
}

float Filter::Process(float x) {
    double v = x;
    if (useLow_) {
        low1_ += a_ * (v - low1_);
        // Smoothing the already smoothed value again makes the cut steeper than one pole would.
        low2_ += a_ * (low1_ - low2_);
        v = low2_;
    }
    if (useHigh_) {
        const double out = b_ * (highOut_ + v - highIn_);
        highIn_ = v;
        highOut_ = out;
        v = out;
    }
    return static_cast<float>(v);
}
