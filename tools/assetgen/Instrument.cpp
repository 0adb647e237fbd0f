/*
 * Builds a melodic voice from its recipe entry and renders single notes with it. FromJson limits
 * the envelope times and the number of stacked voices once, and Play relies on those limits. Play
 * keeps oscillators, filter and envelope level local to the call, so one instrument can serve
 * overlapping notes and tracks rendered on several threads.
 */
#include "Instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Filter.h"
#include "Pitch.h"

Instrument Instrument::FromJson(const Recipe& r, const Recipe::Json& s, const std::string& where) {
    Instrument i;
    if (!Oscillator::ParseWave(r.String(s, "wave", where, "square"), i.wave_)) r.Fail(where, "unknown \"wave\"");
    i.duty_ = std::clamp(r.Number(s, "duty", where, 0.5), 0.05, 0.95);
    // Absent keys keep the defaults of the member initialisers. The lower bounds on attack and
    // decay matter because Play divides by both.
    i.attack_ = std::max(0.0005, r.Number(s, "attack", where, i.attack_));
    i.decay_ = std::max(0.001, r.Number(s, "decay", where, i.decay_));
    i.sustain_ = std::clamp(r.Number(s, "sustain", where, i.sustain_), 0.0, 1.0);
    i.release_ = std::max(0.002, r.Number(s, "release", where, i.release_));
    i.gain_ = r.Number(s, "gain", where, i.gain_);
    i.pan_ = static_cast<float>(std::clamp(r.Number(s, "pan", where, 0), -1.0, 1.0));
    i.unison_ = std::clamp(static_cast<int>(r.Number(s, "unison", where, 1)), 1, 7);
    i.detune_ = r.Number(s, "detune", where, 0);
    i.sub_ = r.Number(s, "sub", where, 0);
    i.lowpass_ = r.Number(s, "lowpass", where, 0);
    i.highpass_ = r.Number(s, "highpass", where, 0);
    i.gate_ = std::clamp(r.Number(s, "gate", where, 0.9), 0.05, 1.0);
    if (s.contains("vibrato")) {
        const auto& v = s["vibrato"];
        if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number())
            r.Fail(where, "\"vibrato\" is [rate, depth] or [rate, depth, delay]");
        i.vibratoRate_ = v[0].get<double>();
        i.vibratoDepth_ = v[1].get<double>();
        i.vibratoDelay_ = v.size() > 2 && v[2].is_number() ? v[2].get<double>() : 0;
    }
    return i;
}

void Instrument::Play(SoundBuffer& out, long at, double held, double midi, float velocity, float pan,
                      unsigned seed) const {
    const double rate = out.SampleRate();
    const long heldFrames = std::max(1L, static_cast<long>(held * rate));
    // The note sounds longer than `held`: 0.5 s held with a release of 0.1 s at 44100 Hz makes
    // 22050 + 4410 frames.
    const long total = heldFrames + static_cast<long>(release_ * rate);
    std::vector<Oscillator> voices;
    for (int v = 0; v < unison_; ++v) {
        voices.emplace_back(wave_, rate, duty_, seed * 7919u + static_cast<unsigned>(v) + 1);
        // Stacked voices start at scattered phases so their peaks do not line up at the onset;
        // seed 1 gives 37/97, 48/97 and so on. The same seed repeats the same phases.
        voices.back().SetPhase(unison_ > 1 ? static_cast<double>((seed * 37 + v * 11) % 97) / 97.0 : 0.0);
    }
    Oscillator sub(Oscillator::Wave::Sine, rate);
    Filter filter(rate, lowpass_, highpass_);
    const double base = Pitch::Frequency(midi);
    // Stacked voices spread evenly over the detune, in cents.
    std::vector<double> spread(static_cast<size_t>(unison_), 1.0);
    // Three voices with a detune of 12 sit at -6, 0 and +6 cents. A single voice keeps factor 1,
    // which also avoids dividing by unison_ - 1 = 0.
    for (int v = 0; v < unison_ && unison_ > 1; ++v)
        spread[v] = std::exp2((static_cast<double>(v) / (unison_ - 1) - 0.5) * detune_ / 1200.0);
    // The square root keeps loudness roughly level as voices are stacked: four voices are each
    // scaled by a half.
    const float norm = static_cast<float>(gain_ * velocity / std::sqrt(static_cast<double>(unison_)));
    double level = 0;
    for (long f = 0; f < total; ++f) {
        const double t = f / rate;
        // Envelope: linear attack, decay to the sustain level while held, then the release.
        double env;
        if (f < heldFrames) {
            if (t < attack_) {
                env = t / attack_;
            } else {
                const double u = std::min(1.0, (t - attack_) / decay_);
                env = sustain_ + (1 - sustain_) * (1 - u) * (1 - u);
            }
            // Remembered so that a note let go during its attack or decay fades from where it is,
            // not from the sustain level.
            level = env;
        } else {
            const double u = static_cast<double>(f - heldFrames) / std::max(1.0, release_ * rate);
            // Cubic fall to zero: halfway through the release an eighth of the level is left.
            env = level * (1 - u) * (1 - u) * (1 - u);
        }
        double vibrato = 1;
        if (vibratoDepth_ > 0 && t > vibratoDelay_) {
            // Vibrato grows over 0.2 s once the delay has passed, and its sine is timed from that
            // moment, so the pitch does not jump when it sets in.
            const double ramp = std::min(1.0, (t - vibratoDelay_) / 0.2);
            vibrato = std::exp2(vibratoDepth_ * ramp * Oscillator::Sine(vibratoRate_ * (t - vibratoDelay_)) / 12);
        }
        double sample = 0;
        for (int v = 0; v < unison_; ++v) sample += voices[v].Next(base * spread[v] * vibrato);
        // The sub follows the plain note pitch, without detune or vibrato, but shares the filter
        // and envelope with the other voices.
        if (sub_ > 0) sample += sub_ * sub.Next(base / 2);
        const float s = filter.Process(static_cast<float>(sample)) * norm * static_cast<float>(env);
        out.Add(at + f, s, pan);
    }
}
