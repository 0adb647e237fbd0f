#pragma once
#include <string>

#include "DrumKit.h"
#include "Recipe.h"
#include "SoundBuffer.h"

/// Synthesises the sound effects of an effect recipe into audio/NAME.wav (mono).
///
/// An effect: {"name", "length" (seconds, the file's exact length), "peak" (loudest sample, below 1),
/// "layers"}. A tone layer: {"wave", "freq" Hz or "note", "to" Hz or "toNote", "sweep": "exp" |
/// "linear", "start", "duration", "attack", "hold", "curve" (decay power), "gain", "duty",
/// "vibrato": [rate, depth semitones], "lowpass", "highpass", "harmonics": [[ratio, gain]...]},
/// with "notes": [...] and "step" to play the layer once per note, one after the other.
/// A drum layer: {"drum": "kick", "start", ...drum settings}.
class EffectMaker {
public:
    explicit EffectMaker(const Recipe& recipe);
    int WriteAll(const std::string& outDir);

private:
    void Tone(SoundBuffer& out, const Recipe::Json& layer, double start, double freq, double to,
              const std::string& where, unsigned seed) const;
    const Recipe& recipe_;
    DrumKit kit_;
};
