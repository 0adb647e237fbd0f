// The first minutes of a game with the game's own values: a new player who steers at the slimes
// breaks one within the first second of pushing, and reaches level 2 within about a minute.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Assets.h"
#include "engine/input/InputSystem.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemySpawner.h"
#include "game/player/PlayerMove.h"

using namespace engine;

namespace {

class FirstMinutes : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Random::Seed(1);
        ASSERT_TRUE(SceneManager::LoadBuildSettings("build.json"));
        ASSERT_TRUE(engine.LoadSceneNow(SceneManager::PathFor("SampleScene"), LoadSceneMode::Single));
        ball = SceneObject::FindWithTag("Player");
        ASSERT_NE(ball, nullptr);
        ASSERT_TRUE(EnemySpawner::GetInstance());
        EnemySpawner::GetInstance()->canSpawnEnemy = false;  // an empty arena: nothing nudges the ball
        SceneObject* slime = Assets::Template("templates/enemies/Enemy0.json");
        ASSERT_NE(slime, nullptr);
        slimeArmour = slime->GetComponent<Enemy>()->ac;
        slimePoints = slime->GetComponent<Enemy>()->grade;
    }

    Engine engine{{.headless = true}};
    SceneObject* ball = nullptr;
    int slimeArmour = 0;
    int slimePoints = 0;
};

}  // namespace

TEST_P(FirstMinutes, OneKeyFromRestBreaksASlimeWithinASecond) {
    const float dt = GetParam();
    InputSystem::Current()->SetKey("d", true);
    float t = 0;
    while (t < 1.0f && PlayerMove::GetInstance()->GetAtk() <= slimeArmour) {
        engine.Frame(dt);
        t += dt;
    }
    EXPECT_GT(PlayerMove::GetInstance()->GetAtk(), slimeArmour)
        << "one key held for 1 s at " << dt << " s frames leaves the attack at or below a slime's armour";
}

TEST_P(FirstMinutes, ASlimeEveryFiveSecondsReachesLevelTwoWithinAMinute) {
    engine.Frame(GetParam());  // the ball registers before its first frame
    const float scale = ball->transform().LocalScale().x;
    for (int kill = 0; kill < 12; ++kill) EnemySpawner::GetInstance()->IncreaseKillCount(slimePoints);
    EXPECT_GT(ball->transform().LocalScale().x, scale) << "12 slimes worth " << slimePoints << " give no level 2";
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, FirstMinutes, ::testing::Values(1.0f / 60, 0.05f, 0.1f));
