#pragma once

/// One-pole low-pass and high-pass filters, the gentle tone controls of the synthesised sounds.
class Filter {
public:
    /// `lowpass` and `highpass` cut-offs in Hz; 0 switches that side off.
    Filter(double sampleRate, double lowpass, double highpass);
    float Process(float x);

private:
    double a_ = 1, b_ = 0;  // low-pass (two poles in a row) and high-pass coefficients
    double low1_ = 0, low2_ = 0, highIn_ = 0, highOut_ = 0;
    bool useLow_, useHigh_;
};
