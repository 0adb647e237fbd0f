// A whole game of "SampleScene" (430 s of game time: every stage up to the boss) simulated headless
// with the built-in bot at 60 frames a second; prints the wall-clock time and how many seconds of
// game time pass per wall-clock second (target: at least 100).
#include <chrono>
#include <cstdio>
#include <string>

// The bot is part of quorvel-sim; its one source file is built into this program as well.
#include "app/sim/Bot.cpp"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

constexpr double kGameSeconds = 430;
constexpr float kFrame = 1.0f / 60;
constexpr double kTargetRatio = 100;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    unsigned seed = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 1;
    engine::Log::SetEcho(false);
    engine::Random::Seed(seed);

    const auto start = std::chrono::steady_clock::now();
    engine::Engine engine({.headless = true});
    engine::SceneManager::LoadBuildSettings("build.json");
    if (!engine.LoadSceneNow(engine::SceneManager::PathFor("SampleScene"), engine::LoadSceneMode::Single)) {
        std::printf("bot_game: SampleScene could not be loaded\n");
        return 2;
    }
    const auto loaded = std::chrono::steady_clock::now();
    sim::Bot bot(engine);
    bot.RunFor(kGameSeconds, kFrame);
    const auto end = std::chrono::steady_clock::now();

    const double wall = Seconds(end - start);
    const double run = Seconds(end - loaded);
    const double gameTime = engine::Time::time();
    const double ratio = gameTime / wall;
    std::printf("bot_game: seed %u, %.0f s of unscaled time at %.0f frames a second\n", seed, kGameSeconds, 1 / kFrame);
    std::printf("bot_game: %s", bot.Summary().c_str());
    std::printf("bot_game: scene load            %8.3f s wall\n", Seconds(loaded - start));
    std::printf("bot_game: game frames           %8.3f s wall\n", run);
    std::printf("bot_game: whole game            %8.3f s wall for %.1f s of game time\n", wall, gameTime);
    std::printf("bot_game: game time / wall time %8.1f x (target >= %.0f x: %s)\n", ratio, kTargetRatio,
                ratio >= kTargetRatio ? "met" : "NOT met");
    return 0;
}
