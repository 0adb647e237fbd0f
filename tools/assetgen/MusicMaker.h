#pragma once
#include <map>
#include <string>
#include <vector>

#include "DrumKit.h"
#include "Instrument.h"
#include "Pitch.h"
#include "Recipe.h"
#include "SoundBuffer.h"

/// Synthesises the looping music of a music recipe into audio/NAME.wav (stereo).
///
/// A track: {"name", "bpm", "beatsPerBar" (4), "stepsPerBeat" (4), "bars", "swing" (0..0.5),
/// "chords": one per bar, repeated, "patterns": {name: bar}, "parts": [{"instrument" or "drums":
/// true, "octave", "gain", "pan", "echo": {"beats", "feedback", "mix"}, "bars": [bar or pattern
/// name or "" for a silent bar, repeated]}]}.
/// A bar is one token per step, separated by spaces: "." rest, "-" hold, a note ("E5"), a chord
/// tone of the bar's chord (1 3 5 7 8 10 12 14, "_" an octave down, "^" up), a drum ("k" kick,
/// "s" snare, "h" hat, "o" open hat, "c" crash, "t" tom, "p" clap), several joined by "+", and
/// "!" (accent) or "?" (ghost) at the end.
/// The length is bars * beatsPerBar * 60 / bpm seconds exactly; notes ringing past the end sound
/// again at the beginning, so the loop is seamless.
class MusicMaker {
public:
    explicit MusicMaker(const Recipe& recipe);
    int WriteAll(const std::string& outDir);

private:
    struct Event {
        long step = 0;
        int steps = 1;
        std::vector<double> notes;
        std::vector<std::string> drums;
        float velocity = 0.8f;
    };
    std::vector<Event> ReadPart(const Recipe::Json& track, const Recipe::Json& part, const std::vector<Pitch::Chord>& chords,
                                int bars, int stepsPerBar, int octave, const std::string& where) const;

    SoundBuffer RenderTrack(const Recipe::Json& track, int rate, double defaultPeak) const;

    const Recipe& recipe_;
    std::map<std::string, Instrument> instruments_;
    DrumKit kit_;
};
