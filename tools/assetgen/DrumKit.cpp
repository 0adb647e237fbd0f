/*
 * Synthesises drum hits sample by sample into a sound buffer. The constructor fills a table of
 * default drums, Load changes entries from a recipe, and both forms of Hit pass one entry to
 * Render. The drum's name chooses the way its sound is built, and the entry supplies level,
 * length, pitch, tone and pan. Load affects only hits made after it.
 */
#include "DrumKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Filter.h"
#include "Oscillator.h"

// These names are the full set, as Load accepts no others. Cymbals and clap have zero pitch and
// tone because Render does not read those fields for them.
DrumKit::DrumKit() {
    //            gain  decay  pitch from, to  tone  pan
    drums_["kick"] = {0.95, 0.32, 150, 45, 0.15, 0};
    drums_["snare"] = {0.55, 0.16, 210, 170, 0.45, 0.05};
    drums_["hat"] = {0.22, 0.045, 0, 0, 0, 0.25};
    drums_["open"] = {0.2, 0.28, 0, 0, 0, 0.25};
    drums_["crash"] = {0.28, 1.4, 0, 0, 0, -0.2};
    drums_["tom"] = {0.5, 0.3, 170, 95, 0, -0.15};
    drums_["clap"] = {0.4, 0.14, 0, 0, 0, -0.05};
}

// The values already in `d` serve as defaults, so a recipe names just the fields it changes.
void DrumKit::Read(const Recipe& r, const Recipe::Json& s, const std::string& where, Drum& d) {
    d.gain = r.Number(s, "gain", where, d.gain);
    // The lower limit keeps Render from dividing by a zero decay.
    d.decay = std::max(0.005, r.Number(s, "decay", where, d.decay));
    auto p = r.Pair(s, "pitch", where, {d.pitchFrom, d.pitchTo});
    d.pitchFrom = p.first;
    d.pitchTo = p.second;
    d.tone = std::clamp(r.Number(s, "tone", where, d.tone), 0.0, 1.0);
    d.pan = std::clamp(r.Number(s, "pan", where, d.pan), -1.0, 1.0);
}

void DrumKit::Load(const Recipe& r, const Recipe::Json& kit, const std::string& where) {
    if (!kit.is_object()) r.Fail(where, "\"kit\" must be an object of drums");
    for (auto& [name, spec] : kit.items()) {
        auto it = drums_.find(name);
        if (it == drums_.end()) r.Fail(where, "unknown drum '" + name + "'");
        Read(r, spec, where + ", drum '" + name + "'", it->second);
    }
}

// An unknown drum is silently skipped here, while the form with overrides reports it.
void DrumKit::Hit(SoundBuffer& out, const std::string& drum, long at, float velocity, unsigned seed) const {
    auto it = drums_.find(drum);
    if (it != drums_.end()) Render(out, drum, it->second, at, velocity, seed);
}

void DrumKit::Hit(SoundBuffer& out, const std::string& drum, long at, float velocity, unsigned seed, const Recipe& r,
                  const Recipe::Json& overrides, const std::string& where) const {
    auto it = drums_.find(drum);
    if (it == drums_.end()) r.Fail(where, "unknown drum '" + drum + "'");
    // A copy, so the overrides hold for this hit and the kit stays as it was.
    Drum d = it->second;
    Read(r, overrides, where, d);
    Render(out, drum, d, at, velocity, seed);
}

void DrumKit::Render(SoundBuffer& out, const std::string& drum, const Drum& d, long at, float velocity,
                     unsigned seed) const {
    const double rate = out.SampleRate();
    // After five decay times the envelope is down to exp(-5), about 0.7 %. A kick with decay 0.32
    // lasts 1.6 s.
    const long frames = static_cast<long>(d.decay * 5 * rate);
    // The unsigned product wraps around by design and spreads neighbouring seeds far apart.
    Oscillator noise(Oscillator::Wave::Noise, rate, 0.5, seed * 2654435761u + 17);
    Oscillator tone(Oscillator::Wave::Sine, rate);
    // "tom" matches none of the tests below and stays a Kick with its own pitch range; its default
    // tone of 0 removes the click.
    enum class Kind { Kick, Snare, Metal, Clap } kind = Kind::Kick;
    if (drum == "snare") kind = Kind::Snare;
    else if (drum == "hat" || drum == "open" || drum == "crash") kind = Kind::Metal;
    else if (drum == "clap") kind = Kind::Clap;
    const bool metal = kind == Kind::Metal;
    Filter noiseFilter(rate, metal ? 0 : (kind == Kind::Clap ? 2600 : 7000), metal ? 6500 : (kind == Kind::Clap ? 900 : 1200));
    Oscillator ring1(Oscillator::Wave::Square, rate), ring2(Oscillator::Wave::Square, rate);
    const float gain = static_cast<float>(d.gain) * velocity;
    // Exponential decays as running products: one multiply a sample instead of an exp.
    const double envStep = std::exp(-1 / (d.decay * rate)), clickStep = std::exp(-1 / (0.004 * rate));
    const double sweepStep = std::exp(-1 / ((drum == "snare" ? 0.02 : 0.035) * rate));
    // Half the decay time, so the snare's pitched part dies away before its noise.
    const double toneStep = std::exp(-1 / (d.decay * 0.5 * rate));
    double env = 1, click = 1, sweep = 1, toneEnv = 1;
    // The envelopes are multiplied after the body, so the first sample gets the full level.
    for (long f = 0; f < frames; ++f, env *= envStep, click *= clickStep, sweep *= sweepStep, toneEnv *= toneStep) {
        const double t = f / rate;
        double s = 0;
        if (kind == Kind::Kick) {
            // Glides from pitchFrom towards pitchTo. A default kick starts at 150 Hz and after 35
            // ms is at 45 + 105 * 0.37, about 84 Hz.
            const double freq = d.pitchTo + (d.pitchFrom - d.pitchTo) * sweep;
            s = tone.Next(freq) * env;
            s += d.tone * noiseFilter.Process(noise.Next(0)) * click;  // beater click
        } else if (kind == Kind::Snare) {
            const double freq = d.pitchTo + (d.pitchFrom - d.pitchTo) * sweep;
            s = d.tone * tone.Next(freq) * toneEnv;
            // More tone means less noise: the default 0.45 leaves a noise share of 0.775.
            s += (1 - d.tone * 0.5) * noiseFilter.Process(noise.Next(0)) * env;
        } else if (metal) {
            // Noise over two detuned square rings gives the metallic colour of a cymbal.
            const double metalTone = 0.35 * (ring1.Next(540) + ring2.Next(800));
            s = noiseFilter.Process(static_cast<float>(noise.Next(0) + metalTone)) * env;
        } else if (kind == Kind::Clap) {
            // Three quick bursts and a tail, the way hands never quite meet at once.
            double bursts = 0;
            for (int k = 0; k < 3; ++k) {
                // The bursts start at 0, 11 and 22 ms; a negative tk means that one has not begun.
                const double tk = t - k * 0.011;
                if (tk >= 0) bursts += std::exp(-tk / 0.006);
            }
            s = noiseFilter.Process(noise.Next(0)) * (bursts * 0.6 + env);
        }
        // The last tenth fades to nothing, so a long decay never stops on a step.
        const double tail = std::min(1.0, 10.0 * (frames - f) / frames);
        out.Add(at + f, static_cast<float>(s * tail) * gain, static_cast<float>(d.pan));
    }
}
