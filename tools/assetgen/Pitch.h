#pragma once
#include <optional>
#include <string>
#include <vector>

/// Note and chord names of the music recipes.
class Pitch {
public:
    /// "A4", "C#5", "Bb3" -> MIDI note number (A4 = 69); nothing when it is not a note name.
    static std::optional<int> Note(const std::string& name);
    /// Frequency in Hz of a MIDI note number (may be fractional).
    static double Frequency(double midi);
    /// "Am", "F", "G7", "Cmaj7", "Bdim", "Dsus4", "E5" -> pitch class of the root (C = 0) and the
    /// chord's four tones in semitones above it; nothing when it is not a chord name.
    struct Chord {
        int root = 0;
        int tones[4] = {0, 4, 7, 10};
    };
    static std::optional<Chord> ParseChord(const std::string& name);
    /// A chord tone by degree: 1, 3, 5, 7 and an octave higher 8, 10, 12, 14; nothing otherwise.
    static std::optional<int> Degree(const Chord& chord, int degree);
};
