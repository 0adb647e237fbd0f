#pragma once
#include <map>
#include <string>

#include "Recipe.h"
#include "SoundBuffer.h"

/// Synthesised drums: "kick", "snare", "hat", "open", "crash", "tom", "clap". Each takes
/// "gain", "decay" (seconds), "pitch" [start, end] Hz where it has a tone, and "pan".
class DrumKit {
public:
    DrumKit();
    /// Overrides from a recipe: {"kick": {"gain": 0.9, "decay": 0.3}, ...}.
    void Load(const Recipe& recipe, const Recipe::Json& kit, const std::string& where);
    bool Has(const std::string& drum) const { return drums_.count(drum) != 0; }
    void Hit(SoundBuffer& out, const std::string& drum, long at, float velocity, unsigned seed) const;
    /// Overrides one hit's settings (sound effects built from a drum).
    void Hit(SoundBuffer& out, const std::string& drum, long at, float velocity, unsigned seed, const Recipe& recipe,
             const Recipe::Json& overrides, const std::string& where) const;

private:
    struct Drum {
        double gain = 0.8, decay = 0.2, pitchFrom = 0, pitchTo = 0, tone = 0.5, pan = 0;
    };
    static void Read(const Recipe& recipe, const Recipe::Json& spec, const std::string& where, Drum& d);
    void Render(SoundBuffer& out, const std::string& drum, const Drum& d, long at, float velocity, unsigned seed) const;
    std::map<std::string, Drum> drums_;
};
