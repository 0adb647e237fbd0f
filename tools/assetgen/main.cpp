// assetgen: writes the game's generated sprites, sounds, texts and fonts from the recipes in
// assets/recipes into the build's generated/ folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CharsetMaker.h"
#include "EffectMaker.h"
#include "FontInstaller.h"
#include "MusicMaker.h"
#include "Recipe.h"
#include "RecipeError.h"
#include "SpriteMaker.h"

namespace {
// Only prints, to stderr; callers choose to end with exit code 2.
void Usage() {
    std::fprintf(stderr,
                 "usage: assetgen --recipes DIR --out DIR [--only sprites,effects,music,text,fonts] [--stamp FILE]\n"
                 "                [--depfile FILE] [--sheet FILE]\n"
                 "  Without --only, everything but the fonts is written.\n"
                 "  --depfile (with --stamp) writes the files read, for the build to rerun only when one changes.\n"
                 "  --sheet also writes all sprites side by side on one picture.\n");
}

// Make's rule syntax, as Ninja reads it: "stamp: input input ...", spaces in names escaped.
void WriteDepfile(const std::string& file, const std::string& stamp, const std::vector<std::string>& inputs) {
    auto escaped = [](const std::string& path) {
        std::string s;
        for (char c : path) {
            if (c == ' ' || c == '#') s += '\\';
            if (c == '$') s += '$';
            s += c;
        }
        return s;
    };
    std::ofstream outFile(file);
    // The stamp is the rule's target. With no inputs the line is just its name and a colon.
    outFile << escaped(stamp) << ":";
    for (const auto& in : inputs) outFile << " " << escaped(in);
    outFile << "\n";
}
}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string recipes, out, stamp, depfile, sheet, only = "sprites,effects,music,text";
    for (int i = 1; i < argc; ++i) {
        // Takes the argument after the current option and moves `i` onto it, so the loop doesn't
        // read the value as an option itself. The next argument is taken even if it starts with
        // dashes, and a repeated option keeps its last value.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            into = argv[++i];
        };
        if (!std::strcmp(argv[i], "--recipes")) value(recipes);
        else if (!std::strcmp(argv[i], "--out")) value(out);
        else if (!std::strcmp(argv[i], "--only")) value(only);
        else if (!std::strcmp(argv[i], "--stamp")) value(stamp);
        else if (!std::strcmp(argv[i], "--depfile")) value(depfile);
        else if (!std::strcmp(argv[i], "--sheet")) value(sheet);
        else {
            Usage();
            return 2;
        }
    }
    // A depfile needs the stamp because the stamp is the target its rule names.
    if (recipes.empty() || out.empty() || (!depfile.empty() && stamp.empty())) {
        Usage();
        return 2;
    }
    std::set<std::string> steps;
    // Splits at commas and drops empty pieces: "sprites,,music," gives two steps. An empty list
    // gives none, which together with --sheet draws the sheet alone. Setting `comma` to the length
    // for the last piece pushes `at` past the end and stops the loop.
    for (size_t at = 0; at <= only.size();) {
        size_t comma = only.find(',', at);
        if (comma == std::string::npos) comma = only.size();
        if (comma > at) steps.insert(only.substr(at, comma - at));
        at = comma + 1;
    }
    // Checked before anything is written, so a mistyped step doesn't leave a partial run behind.
    // The set also loses the typed order; steps run in the fixed order below.
    for (auto& s : steps)
        if (s != "sprites" && s != "effects" && s != "music" && s != "text" && s != "fonts") {
            std::fprintf(stderr, "assetgen: unknown step '%s'\n", s.c_str());
            return 2;
        }

    const auto started = std::chrono::steady_clock::now();
    const fs::path dir(recipes);
    std::string summary;
    std::vector<std::string> inputs;  // files read besides the recipes
    try {
        // A sheet needs the sprite recipe even when the sprites step is off. The recipe is
        // declared before the maker, which refers to it and so must be destroyed first.
        if (steps.count("sprites") || !sheet.empty()) {
            Recipe r = Recipe::Read((dir / "sprites.json").string());
            SpriteMaker maker(r);
            if (steps.count("sprites")) summary += std::to_string(maker.WriteAll(out)) + " sprites, ";
            if (!sheet.empty() && !maker.WriteSheet(sheet)) return 1;
        }
        if (steps.count("effects")) {
            Recipe r = Recipe::Read((dir / "effects.json").string());
            summary += std::to_string(EffectMaker(r).WriteAll(out)) + " effects, ";
        }
        if (steps.count("music")) {
            Recipe r = Recipe::Read((dir / "music.json").string());
            summary += std::to_string(MusicMaker(r).WriteAll(out)) + " music tracks, ";
        }
        if (steps.count("text")) {
            Recipe r = Recipe::Read((dir / "text.json").string());
            summary += std::to_string(CharsetMaker(r).WriteAll(out)) + " texts, ";
        }
        if (steps.count("fonts")) {
            Recipe r = Recipe::Read((dir / "fonts.json").string());
            FontInstaller fonts(r);
            fonts.InstallAll(out);
            // The fonts step is the one that fills `inputs`, with its recipe and what the
            // installer reports once InstallAll has run.
            inputs.push_back((dir / "fonts.json").string());
            inputs.insert(inputs.end(), fonts.Inputs().begin(), fonts.Inputs().end());
        }
    } catch (const RecipeError& e) {
        // Returning here skips the stamp and the depfile, though files from earlier steps remain.
        // The second handler takes other standard exceptions, such as a folder that can't be
        // created.
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    // Each part ends in ", ", so the line reads like "12 sprites, 3 effects, in 0.40 s". Fonts add
    // no part, so a run of fonts alone prints nothing.
    if (!summary.empty()) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("assetgen: %sin %.2f s\n", summary.c_str(), seconds);
    }
    // Comes after all steps, so a run that failed in one of them doesn't renew the stamp.
    if (!stamp.empty()) std::ofstream(stamp) << "written by assetgen\n";
    if (!depfile.empty()) WriteDepfile(depfile, stamp, inputs);
    return 0;
}
