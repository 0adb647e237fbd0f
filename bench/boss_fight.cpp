// The heaviest moment of a game: the boss in "SampleScene" with all 160 satellites of its three
// waves summoned and orbiting (rings of 7, 10, 13 and 17 units, crowded enough to touch), beside 40
// enemies still wandering the arena. Every frame of a 120 fps phone is timed headless, which leaves
// the game's own code, the routines and the physics (nothing is drawn).
// Target: 99th percentile frame under 2 ms (a 120 fps frame is 8.33 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchReport.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/control/ObjectPooling.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/EnemyMove.h"
#include "game/enemy/EnemySpawner.h"
#include "game/player/Player.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kPhoneFrame = 1.0f / 120;
constexpr int kMeasuredFrames = 2400;  // 20 s of play
constexpr double kTargetP99Ms = 2.0;

int Satellites(engine::SceneObject& boss) {
    int n = 0;
    for (engine::Transform* t : boss.transform().Children())
        if (t->gameObject().activeSelf() && t->gameObject().GetComponent<EnemyMove>()) ++n;
    return n;
}

int ActiveInPool() {
    int n = 0;
    for (engine::Transform* t : ObjectPooling::GetObjectPooling()->transform().Children())
        if (t->gameObject().activeSelf()) ++n;
    return n;
}

}  // namespace

int main() {
    engine::Log::SetEcho(false);
    engine::Random::Seed(1);
    engine::Engine engine({.headless = true});
    if (!engine::SceneManager::LoadBuildSettings("build.json") ||
        !engine.LoadSceneNow(engine::SceneManager::PathFor("SampleScene"), engine::LoadSceneMode::Single)) {
        std::printf("boss_fight: SampleScene could not be loaded\n");
        return 1;
    }
    // The stages stay shut: the fight is set up directly.
    EnemySpawner::GetInstance()->canSpawnEnemy = false;
    engine.Frame(1.0f / 60);
    Player& player = *Player::GetInstance();
    engine::SceneObject& ball = player.gameObject();
    ball.transform().SetPosition({-40, 25, 0});  // a corner, out of the satellites' reach

    // Enemies still in play: kinds 0, 1, 2 and 4 at spawn points.
    for (int k = 0; k < 40; ++k) {
        const int kinds[] = {0, 1, 2, 4};
        engine::SceneObject& e = ObjectPooling::GetObject(kinds[k % 4]);
        e.transform().SetPosition(EnemySpawner::GetInstance()->RandomPosstion());
        e.SetActive(true);
    }

    // The boss at the centre, brought past both thresholds at once: its enable wave (80
    // satellites) and two threshold waves (40 each) run side by side.
    engine::SceneObject& boss = ObjectPooling::GetObject(5);
    boss.GetComponent<BossEnemy>()->SetHp(0);  // 15 hit points
    boss.GetComponent<EnemyMove>()->isDead = true;  // holds the centre instead of chasing the ball
    boss.transform().SetPosition({0, 0, 0});
    boss.SetActive(true);
    for (int hit = 0; hit < 10; ++hit) boss.GetComponent<BossEnemy>()->UnderAttack();

    // 91 s: every wave has summoned its last satellite.
    for (int f = 0; f < 91 * 60; ++f) {
        player.playerHp = 1000;  // the fight must not end in a game over while it is measured
        engine.Frame(1.0f / 60);
    }
    const int summoned = Satellites(boss);

    std::vector<double> ms, withStep;
    ms.reserve(kMeasuredFrames);
    const long stepsBefore = engine::PhysicsSystem::Get().StepCount();
    int touchingMax = 0;
    for (int f = 0; f < kMeasuredFrames; ++f) {
        player.playerHp = 1000;
        const long before = engine::PhysicsSystem::Get().StepCount();
        auto start = Clock::now();
        engine.Frame(kPhoneFrame);
        auto end = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (engine::PhysicsSystem::Get().StepCount() != before) withStep.push_back(ms.back());
        touchingMax = std::max(touchingMax, engine::PhysicsSystem::Get().TouchingPairCount());
    }
    const long steps = engine::PhysicsSystem::Get().StepCount() - stepsBefore;

    std::sort(ms.begin(), ms.end());
    std::sort(withStep.begin(), withStep.end());
    const double median = ms[ms.size() / 2];
    const double p99 = ms[static_cast<size_t>(ms.size() * 0.99)];
    std::printf("boss fight: %d satellites orbiting, %d pooled enemies active, %d bodies, up to %d touching pairs\n",
                summoned, ActiveInPool(), engine::PhysicsSystem::Get().BodyCount(), touchingMax);
    std::printf("boss fight: %d frames of 1/120 s, %ld physics steps\n", kMeasuredFrames, steps);
    std::printf("boss fight frame (game code + physics): median %.3f ms\n", median);
    if (!withStep.empty())
        std::printf("boss fight frame with a physics step: median %.3f ms\n", withStep[withStep.size() / 2]);
    std::printf("boss fight frame (game code + physics): 99th percentile %.3f ms (target < %.1f ms: %.2f x target)\n",
                p99, kTargetP99Ms, p99 / kTargetP99Ms);
    std::printf("boss fight frame (game code + physics): worst %.3f ms\n", ms.back());
    bench::Report("Boss fight frame, game code + physics: median", median, "ms");
    bench::Report("Boss fight frame, game code + physics: 99th percentile", p99, "ms", "< 2 ms", p99 < kTargetP99Ms);
    return 0;
}
