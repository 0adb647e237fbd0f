// quorvel: the game in a window, in real time.
#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdio>
#include <string>

#include "engine/core/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunOptions.h"
#include "engine/runtime/SceneManager.h"
#include "engine/data/Assets.h"
#include "engine/data/DataDirs.h"
#include "engine/render/RenderSystem.h"

namespace {

// Its result is main's exit status: 1 means no display or window, while 2 is used for bad data
// folders or a scene that can't be started.
int NoDisplay(const std::string& why) {
    std::fprintf(stderr, "quorvel: %s; to run the game without a window use quorvel-sim (see quorvel-sim --help)\n",
                 why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quorvel: the game in a window"};
    std::string scene;
    std::string assetsDir;
    // The options below bind to this shared object's fields, so parsing writes straight into it;
    // that has to happen before the engine is built.
    auto& run = engine::RunOptions::Get();
    app.add_flag("--windowed", run.windowed, "play in a window instead of full screen");
    app.add_option("--scene", scene, "scene name or file to start with (default: the build's first scene)");
    app.add_option("--assets", assetsDir, "extra asset folder searched first");
    app.add_option("--store-config", run.storeConfig, "local store settings file");
    // Returns from main by itself on --help or a bad argument, with CLI11's own exit code.
    CLI11_PARSE(app, argc, argv);
    if (const std::string& problem = engine::DataDirs::Problem(); !problem.empty()) {
        engine::Log::Error("{0}", problem);
        return 2;
    }

    std::string why;
    if (!engine::RenderSystem::DisplayAvailable(&why)) return NoDisplay(why);
    if (!assetsDir.empty()) engine::Assets::AddSearchDir(assetsDir);

    {
        // The enclosing block destroys the engine before main returns; `render` belongs to it and
        // must not be used outside.
        engine::Engine engine({.headless = false});
        auto* render = engine.GetSystem<engine::RenderSystem>();
        if (!render || !render->HasWindow()) return NoDisplay("no window could be opened");

        // A failed load matters only without --scene, since a given scene skips the build list.
        bool haveBuild = engine::SceneManager::LoadBuildSettings("build.json");
        std::string first = scene;
        if (first.empty()) {
            if (!haveBuild || engine::SceneManager::BuildScenes().empty()) {
                engine::Log::Error("No scene given and no build scenes in build.json");
                return 2;
            }
            first = engine::SceneManager::BuildScenes().front();
        }
        if (!engine.LoadSceneNow(engine::SceneManager::PathFor(first), engine::LoadSceneMode::Single)) return 2;

        // Real time: each frame advances by the time the last one took (the engine caps long ones).
        // Presents wait for the display's refresh; the target frame rate, when lower, caps it.
        Uint64 freq = SDL_GetPerformanceFrequency();
        // Read after the scene has loaded, so loading time doesn't count toward the first measured
        // frame.
        Uint64 last = SDL_GetPerformanceCounter();
        float dt = 1.0f / 60.0f;
        while (!engine::Application::IsQuitting()) {
            engine.Frame(dt);
            render->PaceFrame();
            // Read after PaceFrame, so dt includes the wait: 20,000 ticks at 1,000,000 a second
            // give 0.02 s. Reusing `now` as the next start leaves no gap between frames.
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
            last = now;
        }
    }
    return 0;
}
