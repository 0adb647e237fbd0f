// quorvel-sim: runs the build's scenes with no window and no sound device, as fast as the CPU allows.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunOptions.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/data/Assets.h"
#include "engine/input/InputSystem.h"
#include "app/sim/Bot.h"

int main(int argc, char** argv) {
    CLI::App app{"Quorvel headless driver: runs the game's scenes without a window"};
    std::string scene;
    double duration = 10;
    float frameDt = 1.0f / 60.0f;
    unsigned seed = 1;
    std::string trace;
    std::string assetsDir;
    auto& run = engine::RunOptions::Get();
    app.add_option("--scene", scene, "scene name or file to start with (default: the build's first scene)");
    app.add_option("--duration", duration, "seconds of unscaled time to run")->check(CLI::NonNegativeNumber);
    app.add_option("--frame-dt", frameDt, "fixed frame time in seconds")->check(CLI::Range(0.0001, 1.0 / 3.0));
    app.add_option("--seed", seed, "random seed");
    app.add_option("--trace", trace, "write a JSON-lines trace of the run to this file");
    app.add_option("--input", run.inputFile, "replay timed input events from this JSON-lines file");
    app.add_option("--screenshot", run.screenshotPath, "write a PNG of the picture to this file");
    app.add_option("--at", run.screenshotAt, "unscaled second at which to take the screenshot");
    app.add_option("--store-config", run.storeConfig, "local store settings file");
    app.add_option("--assets", assetsDir, "extra asset folder searched first");
    bool bot = false;
    app.add_flag("--bot", bot, "let a simple built-in player play: menus, steering through the gamepad stick, skills");
    int games = 0;
    app.add_option("--games", games, "with --bot: stop once this many games have ended and the menu is back")
        ->check(CLI::NonNegativeNumber);
    CLI11_PARSE(app, argc, argv);
    // A screenshot later than the run's end would never be taken: run until its moment.
    if (!run.screenshotPath.empty() && run.screenshotAt > duration) duration = run.screenshotAt;

    if (!trace.empty() && !engine::Trace::Open(trace)) {
        std::fprintf(stderr, "cannot write trace file %s\n", trace.c_str());
        return 2;
    }
    int traceSink = engine::Log::AddSink([](engine::LogLevel level, const std::string& text) {
        engine::Trace::Event("log", {{"level", engine::LogLevelName(level)}, {"text", text}});
    });
    if (!assetsDir.empty()) engine::Assets::AddSearchDir(assetsDir);
    engine::Random::Seed(seed);

    int status = 0;
    {
        engine::Engine engine({.headless = true});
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
                } else {
                    engine.RunFor(duration, frameDt);
                }
                // A broken input file is bad data too.
                if (auto* input = engine::InputSystem::Current(); input && input->replayFailed()) status = 2;
            }
        }
    }
    engine::Log::RemoveSink(traceSink);
    engine::Trace::Close();
    return status;
}
