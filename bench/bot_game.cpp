// A whole game simulated headless with the built-in bot at 60 frames a second: from the build's
// first scene (sign-in, menu) through "SampleScene" to a game over or a win and back to the menu.
// Prints the wall-clock time, how many seconds of the game's own time pass per wall-clock second
// (target: at least 100) and the peak resident memory of the program (target: under 200 MB).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

// The bot is part of quorvel-sim; its one source file is built into this program as well.
#include "app/sim/Bot.cpp"
#include "bench/BenchReport.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"

namespace {

constexpr double kLimitSeconds = 1800;  // a game lasts about 700 s; the run stops at its end
constexpr float kFrame = 1.0f / 60;
constexpr double kTargetRatio = 100;
constexpr double kTargetPeakMb = 200;

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

}  // namespace

int main(int argc, char** argv) {
    unsigned seed = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 1;
    engine::Log::SetEcho(false);
    engine::Random::Seed(seed);

    const auto start = std::chrono::steady_clock::now();
    engine::Engine engine({.headless = true});
    if (!engine::SceneManager::LoadBuildSettings("build.json") || engine::SceneManager::BuildScenes().empty() ||
        !engine.LoadSceneNow(engine::SceneManager::BuildScenes().front(), engine::LoadSceneMode::Single)) {
        std::printf("bot_game: the build's first scene could not be loaded\n");
        return 2;
    }
    const auto loaded = std::chrono::steady_clock::now();
    sim::Bot bot(engine);
    bot.RunFor(kLimitSeconds, kFrame, 1);
    const auto end = std::chrono::steady_clock::now();

    const bool whole = !bot.Games().empty() && bot.Games().front().outcome != sim::Bot::Game::Outcome::Running;
    const double wall = Seconds(end - start);
    const double played = engine::Time::unscaledTime();
    const double ratio = played / wall;
    const double peak = PeakResidentMb();
    std::printf("bot_game: seed %u, %.0f frames a second\n", seed, 1 / kFrame);
    std::printf("bot_game: %s", bot.Summary().c_str());
    if (!whole) std::printf("bot_game: the game did not end within %.0f s\n", kLimitSeconds);
    std::printf("bot_game: first scene load       %8.3f s wall\n", Seconds(loaded - start));
    std::printf("bot_game: whole game             %8.3f s wall for %.1f s of game time (%.1f s scaled)\n", wall,
                played, engine::Time::time());
    std::printf("bot_game: game time / wall time  %8.1f x (target >= %.0f x: %s)\n", ratio, kTargetRatio,
                ratio >= kTargetRatio ? "met" : "NOT met");
    std::printf("bot_game: peak resident memory   %8.1f MB (target < %.0f MB: %s)\n", peak, kTargetPeakMb,
                peak < kTargetPeakMb ? "met" : "NOT met");
    bench::Report("Whole bot game, game time / wall time", ratio, "x", ">= 100 x", whole && ratio >= kTargetRatio);
    bench::Report("Whole bot game, peak resident memory", peak, "MB", "< 200 MB", whole && peak < kTargetPeakMb);
    return whole ? 0 : 1;
}
