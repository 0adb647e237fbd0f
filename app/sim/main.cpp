// quorvel-sim: runs the build's scenes with no window and no sound device, as fast as the CPU allows.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunOptions.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/data/Assets.h"
#include "engine/data/DataDirs.h"
#include "engine/input/InputSystem.h"
#include "app/sim/Bot.h"

namespace {

// Exit statuses besides 2 (the data could not be read) and CLI11's own for a bad command line.
constexpr int kOutputFailed = 3;   // the trace or the screenshot could not be written
constexpr int kGamesUnplayed = 4;  // --games: fewer games ended than asked for

// Longest run of one game with --games and no --duration, in unscaled seconds: a whole game
// (the stages and the boss: the bot's games last about 750 s) and the menus around it, with room to spare.
constexpr double kSecondsPerGame = 1800;
// Latest screenshot moment, in unscaled seconds: a screenshot stretches the run up to it.
constexpr double kLatestScreenshot = 3600;
// Most games one run plays, and the longest run, in unscaled seconds (a week).
constexpr int kMostGames = 10000;
constexpr double kLongestRun = 7 * 24 * 3600;

// CLI11's range checks let NaN through (every comparison with it is false): refuse it, and the
// infinities, before them.
const CLI::Validator kFinite(
    [](std::string& text) {
        double v = 0;
        if (CLI::detail::lexical_cast(text, v) && std::isfinite(v)) return std::string();
        return "must be a finite number, not '" + engine::Excerpt(text, 32) + "'";
    },
    "FINITE");

// A number from `low` to `high`, both written plainly in the message (CLI11's own range check
// prints a double's limits with every digit).
CLI::Validator Within(double low, double high) {
    const std::string range = fmt::format("{0:g} to {1:g}", low, high);
    return CLI::Validator(
        [=](std::string& text) {
            double v = 0;
            if (CLI::detail::lexical_cast(text, v) && v >= low && v <= high) return std::string();
            return "must be from " + range + ", not '" + engine::Excerpt(text, 32) + "'";
        },
        "[" + range + "]");
}

// Why the screenshot cannot be written to `file` at all ("" when it may be).
std::string ScreenshotTargetProblem(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path(file);
    if (fs::is_directory(path, ec)) return "it is a folder";
    fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) return "the folder " + folder.string() + " does not exist";
    return {};
}

// Why a --scene given as a path that exists cannot be read as a scene file ("" when it can, or when
// it names no file here: then it is looked up among the assets). A device or a pipe is never read.
std::string SceneFileProblem(const std::string& scene) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(scene, ec);
    if (!fs::exists(status)) return {};
    if (fs::is_directory(status)) return "it is a folder, not a file";
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    if (!std::ifstream(scene, std::ios::binary)) return "it cannot be read";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quorvel headless driver: runs the game's scenes without a window"};
    app.footer(
        "Exit status: 0 when the run ended by itself, by the game quitting or once --games were played;\n"
        "2 when a scene, the build list or the --input file could not be read; 3 when the --trace or\n"
        "--screenshot file could not be written; 4 when fewer games than --games ended; other non-zero\n"
        "values for a bad command line. Without --duration, --games N runs for at most N x 1800 s.\n"
        "\n"
        "Positions in --input files count x from the left and y from the bottom edge, while a\n"
        "screenshot's rows count from the top: a point at column X and row R of a screenshot is\n"
        "{\"x\": X, \"y\": HEIGHT - R}. The start button at (640, 395) of a 1280 x 720 screenshot of the\n"
        "menu is clicked by the line {\"t\":2.5,\"click\":{\"x\":640,\"y\":325}}.");
    std::string scene;
    double duration = 10;
    float frameDt = 1.0f / 60.0f;
    unsigned seed = 1;
    std::string trace;
    std::string assetsDir;
    auto& run = engine::RunOptions::Get();
    app.add_option("--scene", scene, "scene name or file to start with (default: the build's first scene)");
    CLI::Option* durationOption =
        app.add_option("--duration", duration, "seconds of unscaled time to run (0 to 604800, default 10)")
            ->check(kFinite)
            ->check(Within(0, kLongestRun));
    app.add_option("--frame-dt", frameDt, "fixed frame time in seconds, above 0 and at most 1/3")
        ->check(kFinite)
        ->check(Within(0.0001, 1.0 / 3.0));
    app.add_option("--seed", seed, "random seed (0 to 4294967295)");
    app.add_option("--trace", trace, "write a JSON-lines trace of the run to this file");
    app.add_option("--input", run.inputFile,
                   "replay timed input events from this JSON-lines file (at most 16 MiB); pointer, click\n"
                   "and touch positions are pixels with y from the BOTTOM edge (see below)");
    app.add_option("--screenshot", run.screenshotPath, "write a PNG of the picture to this file");
    app.add_option("--at", run.screenshotAt,
                   "unscaled second at which to take the screenshot (0 to 3600; a later moment than\n"
                   "--duration lengthens the run up to it)")
        ->check(kFinite)
        ->check(Within(0, kLatestScreenshot));
    app.add_option("--store-config", run.storeConfig, "local store settings file");
    app.add_option("--assets", assetsDir, "extra asset folder searched first");
    bool bot = false;
    CLI::Option* botOption =
        app.add_flag("--bot", bot, "let a simple built-in player play: menus, steering through the gamepad stick, skills");
    std::pair<int, int> screen{1280, 720};
    app.add_option("--screen", screen, "screen size in pixels reported to the game: WIDTH HEIGHT")
        ->check(CLI::Range(1, 8192));
    int games = 0;
    app.add_option("--games", games,
                   "with --bot: stop once this many games (0 to 10000) have ended and the menu is back;\n"
                   "without --duration the run lasts until then (at most 1800 s a game)")
        ->check(Within(0, kMostGames))
        ->needs(botOption);
    CLI11_PARSE(app, argc, argv);
    if (games > 0 && durationOption->count() == 0) duration = games * kSecondsPerGame;
    // A screenshot later than the run's end would never be taken: run until its moment.
    if (!run.screenshotPath.empty() && run.screenshotAt > duration) duration = run.screenshotAt;
    if (!run.screenshotPath.empty()) {
        if (std::string problem = ScreenshotTargetProblem(run.screenshotPath); !problem.empty()) {
            std::fprintf(stderr, "Screenshot %s cannot be written: %s\n", run.screenshotPath.c_str(), problem.c_str());
            return kOutputFailed;
        }
    }

    if (!trace.empty() && !engine::Trace::Open(trace)) {
        std::fprintf(stderr, "Trace file %s %s\n", trace.c_str(), engine::Trace::Error().c_str());
        return kOutputFailed;
    }
    int traceSink = engine::Log::AddSink([](engine::LogLevel level, const std::string& text) {
        engine::Trace::Event("log", {{"level", engine::LogLevelName(level)}, {"text", text}});
    });
    if (!assetsDir.empty()) engine::Assets::AddSearchDir(assetsDir);
    engine::Random::Seed(seed);

    int status = 0;
    if (const std::string& problem = engine::DataDirs::Problem(); !problem.empty()) {
        engine::Log::Error("{0}", problem);
        status = 2;
    } else if (std::string why = SceneFileProblem(scene); !why.empty()) {
        engine::Log::Error("Scene file {0} cannot be used: {1}", engine::Excerpt(scene, 200), why);
        status = 2;
    }
    if (status == 0) {
        engine::Engine engine({.headless = true, .screenWidth = screen.first, .screenHeight = screen.second});
        bool haveBuild = engine::SceneManager::LoadBuildSettings("build.json");
        std::string first = scene;
        if (first.empty()) {
            if (!haveBuild || engine::SceneManager::BuildScenes().empty()) {
                engine::Log::Error("No scene given and no build scenes in build.json");
                status = 2;
            } else {
                first = engine::SceneManager::BuildScenes().front();
            }
        }
        if (status == 0) {
            if (!engine.LoadSceneNow(engine::SceneManager::PathFor(first), engine::LoadSceneMode::Single)) {
                status = 2;
            } else {
                if (bot) {
                    sim::Bot player(engine);
                    player.RunFor(duration, frameDt, games);
                    std::fputs(player.Summary().c_str(), stdout);
                    if (player.GamesEnded() < games) {
                        engine::Log::Error("{0} of {1} games ended within {2:g} s", player.GamesEnded(), games,
                                           duration);
                        status = kGamesUnplayed;
                    }
                } else {
                    engine.RunFor(duration, frameDt);
                }
                // A broken input file is bad data too.
                if (auto* input = engine::InputSystem::Current(); input && input->replayFailed()) status = 2;
                // So is a scene that failed to load during the run.
                if (engine.FailedLoadCount() > 0) status = 2;
            }
        }
    }
    // The render system has said why a screenshot was not written (or not taken in time).
    if (status == 0 && !run.screenshotPath.empty() && !run.screenshotWritten) status = kOutputFailed;
    engine::Log::RemoveSink(traceSink);
    // A lost trace line has been logged by the trace itself; the incomplete file is not left behind.
    if (!engine::Trace::Close()) {
        if (status == 0) status = kOutputFailed;
        std::error_code ec;
        if (std::filesystem::is_regular_file(trace, ec) && std::filesystem::remove(trace, ec))
            std::fprintf(stderr, "Trace file %s removed: it was incomplete\n", trace.c_str());
    }
    engine::Log::Flush();
    return status;
}
