#pragma once
#include <cstdint>
#include <string>

/// One band-limited oscillator: sine, triangle, square (with duty), saw or noise.
class Oscillator {
public:
    enum class Wave { Sine, Triangle, Square, Saw, Noise };
    /// "sine", "triangle", "square", "saw", "noise"; false when the name is unknown.
    static bool ParseWave(const std::string& name, Wave& out);

    Oscillator(Wave wave, double sampleRate, double duty = 0.5, uint32_t seed = 1);
    /// Starts at this phase (0..1), so stacked voices do not start in step.
    void SetPhase(double phase) { phase_ = phase; }
    /// The next sample at `frequency` Hz, in -1..1.
    float Next(double frequency);
    /// sin(2 pi phase), quickly.
    static float Sine(double phase);

private:
    Wave wave_;
    double sampleRate_, duty_, phase_ = 0;
    uint32_t noise_;
};
