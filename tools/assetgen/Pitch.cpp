/*
 * Converts note and chord names to semitone numbers, and MIDI numbers to frequencies. Note and
 * ParseChord share PitchClass, which reads a letter with its accidental and moves the index past
 * them. What remains must be exactly one octave digit for a note, or a known quality for a chord.
 * Degree then picks from a parsed chord's tones, relative to its root.
 */
#include "Pitch.h"

#include <cctype>
#include <cmath>

namespace {
std::optional<int> PitchClass(const std::string& s, size_t& at) {
    static const int classes[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (at >= s.size() || s[at] < 'A' || s[at] > 'G') return std::nullopt;
    int pc = classes[s[at] - 'A'];
    ++at;
    if (at < s.size() && s[at] == '#') {
        ++pc;
        ++at;
    } else if (at < s.size() && s[at] == 'b') {
        --pc;
        ++at;
    }
    // Adding 12 keeps the remainder from going negative: Cb is -1 and becomes 11, while B# is 12
    // and becomes 0.
    return (pc + 12) % 12;
}
}  // namespace

std::optional<int> Pitch::Note(const std::string& name) {
    size_t at = 0;
    auto pc = PitchClass(name, at);
    if (!pc || at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return std::nullopt;
    const int octave = name[at] - '0';
    // B#/Cb cross the octave line the way musicians read them.
    int midi = 12 * (octave + 1) + *pc;
    // Cb4 is 60 + 11 - 12 = 59, the same as B3, and B#3 is 48 + 0 + 12 = 60, the same as C4.
    if (name[0] == 'C' && name.size() > 1 && name[1] == 'b') midi -= 12;
    if (name[0] == 'B' && name.size() > 1 && name[1] == '#') midi += 12;
    return midi;
}

double Pitch::Frequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

std::optional<Pitch::Chord> Pitch::ParseChord(const std::string& name) {
    size_t at = 0;
    auto pc = PitchClass(name, at);
    if (!pc) return std::nullopt;
    const std::string q = name.substr(at);
    Chord c;
    c.root = *pc;
    auto set = [&](int a, int b, int d, int e) {
        c.tones[0] = a;
        c.tones[1] = b;
        c.tones[2] = d;
        c.tones[3] = e;
    };
    // A plain major chord still carries a minor seventh, so degree 7 has a value.
    if (q.empty()) set(0, 4, 7, 10);
    else if (q == "m") set(0, 3, 7, 10);
    else if (q == "7") set(0, 4, 7, 10);
    else if (q == "m7") set(0, 3, 7, 10);
    else if (q == "maj7") set(0, 4, 7, 11);
    else if (q == "dim") set(0, 3, 6, 9);
    else if (q == "sus4") set(0, 5, 7, 10);
    else if (q == "5") set(0, 7, 12, 19);
    else return std::nullopt;
    return c;
}

std::optional<int> Pitch::Degree(const Chord& chord, int degree) {
    switch (degree) {
        case 1: return chord.tones[0];
        // Degrees pick a slot, not an interval: in a "5" chord degree 3 is 7 semitones up.
        case 3: return chord.tones[1];
        case 5: return chord.tones[2];
        case 7: return chord.tones[3];
        case 8: return chord.tones[0] + 12;
        case 10: return chord.tones[1] + 12;
        case 12: return chord.tones[2] + 12;
        case 14: return chord.tones[3] + 12;
        default: return std::nullopt;
    }
}
