#pragma once
#include <string>

#include "Oscillator.h"
#include "Recipe.h"
#include "SoundBuffer.h"

/// A melodic voice of the music recipes.
///
/// {"wave", "duty", "attack", "decay", "sustain", "release" (seconds / level 0..1), "gain", "pan",
///  "unison" (stacked voices), "detune" (cents between them), "sub" (a sine an octave down, gain),
///  "vibrato": [rate Hz, depth semitones, delay s], "lowpass", "highpass" (Hz), "gate" (part of the
///  written length that is held, 0..1)}.
class Instrument {
public:
    static Instrument FromJson(const Recipe& recipe, const Recipe::Json& spec, const std::string& where);

    /// Adds one note: `held` seconds from frame `at`, then the release.
    void Play(SoundBuffer& out, long at, double held, double midi, float velocity, float pan, unsigned seed) const;
    double Gate() const { return gate_; }
    float Pan() const { return pan_; }

private:
    Oscillator::Wave wave_ = Oscillator::Wave::Square;
    double duty_ = 0.5, attack_ = 0.005, decay_ = 0.1, sustain_ = 0.7, release_ = 0.08;
    double gain_ = 0.3, detune_ = 0, sub_ = 0, lowpass_ = 0, highpass_ = 0, gate_ = 0.9;
    double vibratoRate_ = 0, vibratoDepth_ = 0, vibratoDelay_ = 0;
    int unison_ = 1;
    float pan_ = 0;
};
