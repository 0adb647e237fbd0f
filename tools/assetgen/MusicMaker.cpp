/*
 * Renders the tracks of a music recipe to stereo WAV files. The constructor fills the instruments
 * and the drum kit, which are only read afterwards. WriteAll checks the track names, starts a
 * RenderTrack job for each track and writes the results in recipe order. RenderTrack has ReadPart
 * turn each part's text into events, plays them into a buffer for that part, adds its echo and
 * mixes it into the track. As the jobs run at the same time, RenderTrack and ReadPart must not
 * write to shared members.
 */
#include "MusicMaker.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <set>
#include <sstream>

#include "RecipeError.h"

namespace {
// The language initialises a local static once even if several track threads arrive together, and
// the map is const from then on.
const std::map<std::string, std::string>& DrumNames() {
    static const std::map<std::string, std::string> names = {{"k", "kick"}, {"s", "snare"}, {"h", "hat"}, {"o", "open"},
                                                             {"c", "crash"}, {"t", "tom"},  {"p", "clap"}};
    return names;
}

// Empty pieces are kept: "C4+" yields "C4" and "", so ReadPart gets to see the stray separator.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == by) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    return out;
}
}  // namespace

MusicMaker::MusicMaker(const Recipe& recipe) : recipe_(recipe) {
    const auto& root = recipe.Root();
    if (root.contains("instruments")) {
        if (!root["instruments"].is_object()) recipe.Fail("instruments", "expected an object");
        for (auto& [name, spec] : root["instruments"].items())
            instruments_.emplace(name, Instrument::FromJson(recipe, spec, "instrument '" + name + "'"));
    }
    if (root.contains("kit")) kit_.Load(recipe, root["kit"], "kit");
}

// Walks all bars of the track and emits one event per struck step, numbered from the start of the
// track. `open` outlives the bar loop's turns, so a "-" at the start of a bar ties over the last
// note of the bar before.
std::vector<MusicMaker::Event> MusicMaker::ReadPart(const Recipe::Json& track, const Recipe::Json& part,
                                                    const std::vector<Pitch::Chord>& chords, int bars, int stepsPerBar,
                                                    int octave, const std::string& where) const {
    const Recipe& r = recipe_;
    const auto& list = r.Array(part, "bars", where);
    if (list.empty()) r.Fail(where, "\"bars\" is empty");
    const bool drums = r.Bool(part, "drums", where, false);
    std::vector<Event> events;
    constexpr size_t none = static_cast<size_t>(-1);
    size_t open = none;  // the event a "-" holds
    for (int bar = 0; bar < bars; ++bar) {
        // A shorter list repeats: two entries fill an eight-bar track four times. The chords below
        // cycle in the same way, independently of this list.
        const auto& entry = list[static_cast<size_t>(bar) % list.size()];
        if (!entry.is_string()) r.Fail(where, "a bar is a string");
        std::string text = entry.get<std::string>();
        const std::string barWhere = where + ", bar " + std::to_string(bar + 1);
        // A bar that matches a pattern name is replaced by that pattern's text. This happens once,
        // so a pattern cannot refer to another.
        if (track.contains("patterns") && track["patterns"].contains(text)) {
            if (!track["patterns"][text].is_string()) r.Fail(where, "pattern '" + text + "' must be a string");
            text = track["patterns"][text].get<std::string>();
        }
        // Closing the open event here stops a "-" in a later bar from stretching a note across the
        // rest.
        if (text.empty() || text == "rest") {
            open = none;
            continue;
        }
        std::istringstream in(text);
        std::vector<std::string> tokens;
        for (std::string t; in >> t;) tokens.push_back(t);
        // An exact count is required because the position of a step is computed as bar *
        // stepsPerBar + step.
        if (static_cast<int>(tokens.size()) != stepsPerBar)
            r.Fail(barWhere, "has " + std::to_string(tokens.size()) + " steps, the track's bars have " +
                                 std::to_string(stepsPerBar) + " (\"" + text + "\")");
        const Pitch::Chord& chord = chords[static_cast<size_t>(bar) % chords.size()];
        for (int step = 0; step < stepsPerBar; ++step) {
            std::string tok = tokens[step];
            const long at = static_cast<long>(bar) * stepsPerBar + step;
            if (tok == ".") {
                open = none;
                continue;
            }
            // Lengthens the last struck event by one step. With nothing open, as at the very start
            // or after ".", it acts as a rest.
            if (tok == "-") {
                if (open != none) ++events[open].steps;
                continue;
            }
            Event e;
            e.step = at;
            // The mark is removed before the split, so in "1+3+5!" the accent applies to the whole
            // chord.
            if (tok.back() == '!') {
                e.velocity = 1.0f;
                tok.pop_back();
            } else if (tok.back() == '?') {
                e.velocity = 0.4f;
                tok.pop_back();
            }
            for (const std::string& piece : Split(tok, '+')) {
                const std::string stepWhere = barWhere + ", step " + std::to_string(step + 1);
                if (drums) {
                    auto d = DrumNames().find(piece);
                    if (d == DrumNames().end()) r.Fail(stepWhere, "'" + piece + "' is not a drum (k s h o c t p)");
                    e.drums.push_back(d->second);
                    continue;
                }
                // Note names are tried before chord tones. They are absolute: neither the part's
                // octave nor the current chord moves them.
                if (auto midi = Pitch::Note(piece)) {
                    e.notes.push_back(*midi);
                    continue;
                }
                std::string deg = piece;
                int shift = 0;
                // Each leading "_" lowers the tone by an octave and each "^" raises it, so "__1"
                // is 24 semitones down.
                while (!deg.empty() && (deg[0] == '_' || deg[0] == '^')) {
                    shift += deg[0] == '_' ? -12 : 12;
                    deg.erase(0, 1);
                }
                // Checked first because std::stoi throws on text that does not start with a
                // number, which would bypass the message below.
                const bool digits = !deg.empty() && std::all_of(deg.begin(), deg.end(), ::isdigit);
                auto tone = digits ? Pitch::Degree(chord, std::stoi(deg)) : std::nullopt;
                if (!tone) r.Fail(stepWhere, "'" + piece + "' is neither a note nor a chord tone (1 3 5 7 8 10 12 14)");
                // MIDI numbering puts C4 at 60, hence octave + 1. Octave 4 with root 9 and tone 7
                // gives 60 + 9 + 7 = 76, an E5.
                e.notes.push_back(12 * (octave + 1) + chord.root + *tone + shift);
            }
            events.push_back(e);
            open = events.size() - 1;
        }
    }
    return events;
}

// Seeds start afresh in every call and come only from the order of parts and events, so the result
// does not depend on which track's thread runs first.
SoundBuffer MusicMaker::RenderTrack(const Recipe::Json& track, int rate, double defaultPeak) const {
    const Recipe& r = recipe_;
    const std::string name = r.String(track, "name", "a track");
    const std::string where = "track '" + name + "'";
    const double bpm = r.Number(track, "bpm", where);
    const int beatsPerBar = static_cast<int>(r.Number(track, "beatsPerBar", where, 4));
    const int stepsPerBeat = static_cast<int>(r.Number(track, "stepsPerBeat", where, 4));
    const int bars = static_cast<int>(r.Number(track, "bars", where));
    if (bpm < 30 || bpm > 300 || beatsPerBar < 1 || stepsPerBeat < 1 || bars < 1)
        r.Fail(where, "bpm 30..300 and positive bars, beatsPerBar and stepsPerBeat");
    const double peak = r.Number(track, "peak", where, defaultPeak);
    if (peak <= 0 || peak >= 1) r.Fail(where, "\"peak\" must be above 0 and below 1");
    const double swing = std::clamp(r.Number(track, "swing", where, 0), 0.0, 0.5);
    // At 120 bpm with 4 steps per beat a step lasts 0.125 s, and 8 bars of 4 beats make 16 s.
    const double stepSeconds = 60.0 / bpm / stepsPerBeat;
    const double seconds = bars * beatsPerBar * 60.0 / bpm;
    const int stepsPerBar = beatsPerBar * stepsPerBeat;

    std::vector<Pitch::Chord> chords;
    for (auto& c : r.Array(track, "chords", where)) {
        if (!c.is_string()) r.Fail(where, "a chord is a name like \"Am\"");
        auto chord = Pitch::ParseChord(c.get<std::string>());
        if (!chord) r.Fail(where, "'" + c.get<std::string>() + "' is not a chord name");
        chords.push_back(*chord);
    }
    if (chords.empty()) r.Fail(where, "\"chords\" is empty");

    SoundBuffer mix(std::lround(seconds * rate), 2, rate, true);
    unsigned seed = 1;
    int index = 0;
    for (auto& part : r.Array(track, "parts", where)) {
        const std::string partWhere = where + ", part " + std::to_string(index++);
        const bool drums = r.Bool(part, "drums", partWhere, false);
        const Instrument* inst = nullptr;
        if (!drums) {
            const std::string iname = r.String(part, "instrument", partWhere);
            auto it = instruments_.find(iname);
            if (it == instruments_.end()) r.Fail(partWhere, "unknown instrument '" + iname + "'");
            inst = &it->second;
        }
        const int octave = static_cast<int>(r.Number(part, "octave", partWhere, 4));
        const float gain = static_cast<float>(r.Number(part, "gain", partWhere, 1));
        const float pan = static_cast<float>(r.Number(part, "pan", partWhere, inst ? inst->Pan() : 0));
        // A buffer per part confines the echo to that part.
        SoundBuffer buffer(mix.Frames(), 2, rate, true);
        for (const Event& e : ReadPart(track, part, chords, bars, stepsPerBar, octave, partWhere)) {
            // Swing holds back every second step.
            const double start = (static_cast<double>(e.step) + ((e.step % 2) ? swing : 0.0)) * stepSeconds;
            // With swing 0.5 and steps of 0.125 s, step 3 moves from 0.375 to 0.4375 s. Each start
            // is computed from the step number, so rounding errors do not add up over the track.
            const long at = std::lround(start * rate);
            // Steps vary a little in strength so repeated hits do not sound machine-stamped.
            const float human = 1.0f - 0.08f * static_cast<float>((seed * 2654435761u >> 16) % 100) / 100.0f;
            // `human` lies between 0.9208 and 1 and is derived from the seed, so the same recipe
            // gives the same strengths on every run.
            const float velocity = e.velocity * human;
            for (const std::string& d : e.drums) kit_.Hit(buffer, d, at, velocity, seed++);
            // Drum parts have no instrument, but ReadPart gives their events no notes, so `inst`
            // is not touched for them. Chord notes share the strength by the square root of their
            // number, four notes getting half each. The gate shortens the hold: 4 steps of 0.125 s
            // at 0.9 are held 0.45 s.
            for (double n : e.notes)
                inst->Play(buffer, at, e.steps * stepSeconds * inst->Gate(), n,
                           velocity / std::sqrt(static_cast<float>(e.notes.size())), pan, seed++);
            ++seed;
        }
        // The delay is given in beats so that it follows the tempo: 0.75 beats at 120 bpm are
        // 0.375 s.
        if (part.contains("echo")) {
            const auto& echo = part["echo"];
            const double beats = r.Number(echo, "beats", partWhere, 0.75);
            buffer.Echo(std::lround(beats * 60.0 / bpm * rate),
                        static_cast<float>(r.Number(echo, "feedback", partWhere, 0.35)),
                        static_cast<float>(r.Number(echo, "mix", partWhere, 0.3)));
        }
        // The part's gain is applied after the echo, so it scales the notes and their repeats
        // alike.
        mix.Mix(buffer, gain);
    }
    // Scaling comes after all parts are in, so their gains set only the balance between them,
    // while "peak" sets the final level.
    if (mix.Peak() <= 0) r.Fail(where, "the track is silent");
    mix.Normalise(static_cast<float>(peak));
    return mix;
}

int MusicMaker::WriteAll(const std::string& outDir) {
    namespace fs = std::filesystem;
    const Recipe& r = recipe_;
    const auto& root = r.Root();
    const int rate = static_cast<int>(r.Number(root, "sampleRate", "", 44100));
    if (rate < 8000 || rate > 96000) r.Fail("", "\"sampleRate\" must be 8000..96000");
    const double defaultPeak = r.Number(root, "peak", "", 0.85);
    fs::create_directories(fs::path(outDir) / "audio");
    // All names are checked before any rendering starts. They double as file names, so a repeated
    // one would overwrite an earlier track.
    std::set<std::string> names;
    std::vector<std::string> order;
    for (auto& track : r.Array(root, "tracks", "")) {
        const std::string name = r.String(track, "name", "a track");
        if (!names.insert(name).second) r.Fail("track '" + name + "'", "the name is used twice");
        order.push_back(name);
    }
    // Tracks are independent: render them side by side.
    std::vector<std::future<SoundBuffer>> jobs;
    // std::launch::async makes each job run on its own thread rather than wait for get(). `track`
    // is captured by reference to the recipe's element, so the recipe must stay alive and
    // unchanged until the jobs end.
    for (auto& track : root["tracks"])
        jobs.push_back(std::async(std::launch::async, [&, rate, defaultPeak] { return RenderTrack(track, rate, defaultPeak); }));
    int written = 0;
    // jobs[i] and order[i] belong to the same track. An exception from a job is rethrown by get(),
    // and the destructors of the remaining futures then wait for their threads to finish.
    for (size_t i = 0; i < jobs.size(); ++i) {
        SoundBuffer mix = jobs[i].get();
        if (!mix.WriteWav((fs::path(outDir) / "audio" / (order[i] + ".wav")).string()))
            throw RecipeError("cannot write music " + order[i]);
        ++written;
    }
    return written;
}
