/*
 * Synthesises each entry of "effects" into its own mono WAV under audio/. WriteAll checks an
 * effect's settings, then walks its layers in order: a drum layer goes to the kit, the others go
 * to Tone, once per layer or once per note, and all add into the same buffer. The finished mix is
 * faded at its end, scaled to the wanted peak and written before the next effect starts. Bad input
 * goes to Fail, and the code after such a call relies on it not returning.
 */
#include "EffectMaker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <vector>

#include "Filter.h"
#include "Oscillator.h"
#include "Pitch.h"
#include "RecipeError.h"

EffectMaker::EffectMaker(const Recipe& recipe) : recipe_(recipe) {}

// Works sample by sample: the envelope and the pitch come from the time since the tone began, the
// partials are summed, and the filtered sum is added at `start`. `freq` and `to` arrive in Hz,
// since WriteAll has already resolved note names.
void EffectMaker::Tone(SoundBuffer& out, const Recipe::Json& layer, double start, double freq, double to,
                       const std::string& where, unsigned seed) const {
    const Recipe& r = recipe_;
    Oscillator::Wave wave;
    if (!Oscillator::ParseWave(r.String(layer, "wave", where, "sine"), wave)) r.Fail(where, "unknown \"wave\"");
    const double duration = r.Number(layer, "duration", where);
    if (duration <= 0) r.Fail(where, "\"duration\" must be positive");
    // Even "attack": 0 leaves a ramp of 0.5 ms, about 22 samples at 44100 Hz, so a tone does not
    // begin with a jump.
    const double attack = std::max(0.0005, r.Number(layer, "attack", where, 0.003));
    const double hold = std::max(0.0, r.Number(layer, "hold", where, 0));
    const double curve = std::max(0.2, r.Number(layer, "curve", where, 2));
    const double gain = r.Number(layer, "gain", where, 0.5);
    const double duty = std::clamp(r.Number(layer, "duty", where, 0.5), 0.05, 0.95);
    // Any value other than "exp" gives the linear sweep.
    const bool expSweep = r.String(layer, "sweep", where, "exp") == "exp";
    double vibRate = 0, vibDepth = 0;
    if (layer.contains("vibrato")) {
        const auto& v = layer["vibrato"];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            r.Fail(where, "\"vibrato\" is [rate, depth]");
        vibRate = v[0].get<double>();
        vibDepth = v[1].get<double>();
    }
    // A plain tone is one partial at ratio 1 and gain 1. "harmonics" replaces this list rather
    // than adding to it, so a recipe that wants the fundamental must list it.
    std::vector<std::pair<double, double>> partials{{1.0, 1.0}};
    if (layer.contains("harmonics")) {
        partials.clear();
        for (auto& h : layer["harmonics"]) {
            if (!h.is_array() || h.size() != 2 || !h[0].is_number() || !h[1].is_number())
                r.Fail(where, "a harmonic is [ratio, gain]");
            partials.push_back({h[0].get<double>(), h[1].get<double>()});
        }
    }
    const double rate = out.SampleRate();
    std::vector<Oscillator> osc;
    // Layers get consecutive seeds, and the factor 31 keeps their partials apart: seed 1 gives 32,
    // 33 and so on, seed 2 starts at 63.
    for (size_t i = 0; i < partials.size(); ++i) osc.emplace_back(wave, rate, duty, seed * 31u + static_cast<unsigned>(i) + 1);
    Filter filter(rate, r.Number(layer, "lowpass", where, 0), r.Number(layer, "highpass", where, 0));
    const long at = static_cast<long>(start * rate);
    const long frames = static_cast<long>(duration * rate);
    for (long f = 0; f < frames; ++f) {
        const double t = f / rate;
        const double u = t / duration;
        double env;
        // Linear rise, flat hold, then a power decay that reaches 0 at `duration`. With "curve" 2
        // the level halfway through the decay is 0.25; a larger curve drops faster.
        if (t < attack) env = t / attack;
        else if (t < attack + hold) env = 1;
        else env = std::pow(std::max(0.0, 1 - (t - attack - hold) / std::max(1e-6, duration - attack - hold)), curve);
        // The exponential sweep covers equal musical intervals in equal times: from 440 to 880 Hz
        // it passes 622 Hz at the midpoint, the linear one 660 Hz. It needs two positive ends for
        // the ratio, so otherwise the linear form is used.
        double hz = expSweep && freq > 0 && to > 0 ? freq * std::pow(to / freq, u) : freq + (to - freq) * u;
        // Depth counts semitones either way, hence the division by 12: depth 1 moves the pitch by
        // about 6 percent.
        if (vibDepth > 0) hz *= std::pow(2.0, vibDepth * std::sin(2 * std::numbers::pi * vibRate * t) / 12);
        double s = 0;
        for (size_t i = 0; i < partials.size(); ++i) {
            // Upper partials of a struck sound die away sooner than the fundamental.
            const double fade = partials.size() > 1 ? std::exp(-t * 3 * (partials[i].first - 1)) : 1.0;
            s += partials[i].second * fade * osc[i].Next(hz * partials[i].first);
        }
        // The envelope is applied after the filter, so the filter's own lag cannot blur the attack
        // or the decay to zero.
        out.Add(at + f, filter.Process(static_cast<float>(s)) * static_cast<float>(gain * env));
    }
}

int EffectMaker::WriteAll(const std::string& outDir) {
    namespace fs = std::filesystem;
    const Recipe& r = recipe_;
    const auto& root = r.Root();
    const int rate = static_cast<int>(r.Number(root, "sampleRate", "", 44100));
    if (rate < 8000 || rate > 96000) r.Fail("", "\"sampleRate\" must be 8000..96000");
    const double defaultPeak = r.Number(root, "peak", "", 0.8);
    fs::create_directories(fs::path(outDir) / "audio");
    std::set<std::string> names;
    int written = 0;
    for (auto& e : r.Array(root, "effects", "")) {
        const std::string name = r.String(e, "name", "an effect");
        const std::string where = "effect '" + name + "'";
        // The name becomes the file name, so a second effect with it would overwrite the first.
        if (!names.insert(name).second) r.Fail(where, "the name is used twice");
        const double length = r.Number(e, "length", where);
        if (length <= 0 || length > 10) r.Fail(where, "\"length\" must be 0..10 seconds");
        const double peak = r.Number(e, "peak", where, defaultPeak);
        if (peak <= 0 || peak >= 1) r.Fail(where, "\"peak\" must be above 0 and below 1");
        SoundBuffer out(std::lround(length * rate), 1, rate, false);
        // Seeds restart for each effect, so changing the layers of one leaves the seeds of the
        // others as they were.
        unsigned seed = 1;
        int index = 0;
        for (auto& layer : r.Array(e, "layers", where)) {
            const std::string here = where + ", layer " + std::to_string(index++);
            const double start = r.Number(layer, "start", here, 0);
            if (layer.contains("drum")) {
                kit_.Hit(out, r.String(layer, "drum", here), static_cast<long>(start * rate), 1.0f, seed++, r, layer, here);
                continue;
            }
            auto noteFreq = [&](const Recipe::Json& n) {
                if (!n.is_string()) r.Fail(here, "a note is a name like \"C5\"");
                auto midi = Pitch::Note(n.get<std::string>());
                if (!midi) r.Fail(here, "'" + n.get<std::string>() + "' is not a note name");
                return Pitch::Frequency(*midi);
            };
            if (layer.contains("notes")) {
                const double step = r.Number(layer, "step", here);
                int k = 0;
                // Starts are spaced by "step" but each note lasts the layer's full "duration", so
                // notes overlap when the duration is longer. With start 0.1 and step 0.05 the
                // third note begins at 0.2 s.
                for (auto& n : r.Array(layer, "notes", here)) {
                    const double f = noteFreq(n);
                    Tone(out, layer, start + step * k++, f, f, here, seed++);
                }
                continue;
            }
            // "note" takes precedence over "freq", and "toNote" over "to". Without a target the
            // pitch stays at `freq`.
            const double freq = layer.contains("note") ? noteFreq(layer["note"]) : r.Number(layer, "freq", here, 0);
            double to = freq;
            if (layer.contains("toNote")) to = noteFreq(layer["toNote"]);
            else to = r.Number(layer, "to", here, freq);
            Tone(out, layer, start, freq, to, here, seed++);
        }
        // The fade comes first so that the peak is measured on what will be written. The silence
        // check must precede Normalise, because a peak of 0 cannot be scaled up to the wanted one.
        out.FadeOutEnd(0.004);
        if (out.Peak() <= 0) r.Fail(where, "the effect is silent");
        out.Normalise(static_cast<float>(peak));
        if (!out.WriteWav((fs::path(outDir) / "audio" / (name + ".wav")).string()))
            throw RecipeError("cannot write effect " + name);
        ++written;
    }
    return written;
}
