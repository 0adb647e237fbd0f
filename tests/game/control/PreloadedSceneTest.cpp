/*
 * A preloader scene is run for ten frames while the scenes that become active are recorded, and
 * the record is compared with the scenes still loaded at the end. Both results are needed: the
 * first shows the order of the loads, the second which scenes survived them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;

namespace {

// Joined by literal concatenation, so the macro must expand to a string literal.
const std::string kDir = QUORVEL_FIXTURE_DIR "/game/ui/preload/";

struct PreloadRun {
    std::vector<std::string> loaded;  // scene names in the order they became active
    std::vector<std::string> running; // names of the loaded scenes afterwards
};

PreloadRun RunPreloader(const std::string& scene) {
    Log::SetEcho(false);
    SceneManager::SetBuildScenes({kDir + "Preloader.json", kDir + "PreloadTarget.json"});
    PreloadRun r;
    {
        Engine engine;
        EXPECT_TRUE(engine.LoadSceneNow(kDir + scene, LoadSceneMode::Single));
        // Hooked up after the starting scene is loaded, so that scene does not appear in the
        // record.
        engine.onSceneLoaded = [&](Scene& s) { r.loaded.push_back(s.name); };
        for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
        for (Scene* s : engine.LoadedScenes()) r.running.push_back(s->name);
    }
    // The build list is static and outlives the engine, so it is emptied for the tests that
    // follow.
    SceneManager::SetBuildScenes({});
    return r;
}

}  // namespace

// The order shows in the survivors: had the additive load come first, the single load would have
// replaced it and left one scene.
TEST(PreloadedScene, OneNameStartsTwoLoadsSingleFirst) {
    PreloadRun r = RunPreloader("Preloader.json");
    EXPECT_EQ(r.loaded, (std::vector<std::string>{"PreloadTarget", "PreloadTarget"}));
    // Single first: it replaced the preloader's own scene, then the additive copy joined it.
    EXPECT_EQ(r.running, (std::vector<std::string>{"PreloadTarget", "PreloadTarget"}));
}

TEST(PreloadedScene, EmptyListLoadsNothing) {
    PreloadRun r = RunPreloader("EmptyPreloader.json");
    EXPECT_TRUE(r.loaded.empty());
    EXPECT_EQ(r.running, (std::vector<std::string>{"EmptyPreloader"}));
}
