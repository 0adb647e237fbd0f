/*
 * Checks the Player's level table, level-up effects, hit points and start-up. The PlayerLevels
 * tests run in the combat arena and call the player's methods directly with chosen kill totals,
 * then read the results from the places a level-up writes to: the body's mass, the controller's
 * force, the ball's scale, the camera and the popup text. The PlayerStart tests build a bare ball
 * instead, because they need the state before and after the first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../enemy/CombatArena.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "game/camera/CameraSaker.h"
#include "game/input/ControllerManager.h"

using namespace engine;

namespace {

class PlayerLevels : public combat::Arena {
protected:
    float Mass() { return Ball().GetComponent<RigidBody2D>()->mass; }
    // The input force lives on the ControllerManager singleton, not on the player, so a test that
    // changes levels has to reset it there too.
    float Force() { return ControllerManager::GetInstance()->speed; }
    float Scale() { return Ball().transform().LocalScale().x; }
};

struct LevelCase {
    const char* what;
    std::vector<int> killCounts;  // running totals passed to the level check, in order
    int level;                    // level reached (0: none)
};

// Mass, input force and scale per level; level 0 keeps the scene's values (4, 8, 1).
struct LevelEffect {
    float mass, force, scale;
};
// Indexed by LevelCase::level, so the rows must stay in the order of levels 0 to 5.
const LevelEffect kEffects[6] = {{4, 8, 1}, {3, 10, 1}, {2.5f, 12, 1.2f}, {2, 15, 1.5f}, {1.5f, 17, 1.8f}, {1, 20, 2.1f}};

}  // namespace


// A row applies when the count is strictly above its threshold, and one call applies at most one
// row. In {40, 210} the 40 gives level 1; 210 is above both 50 and 200 but gives level 2 alone,
// and it takes a further call with 211 to reach level 3.
TEST_F(PlayerLevels, LevelTableAppliesOneRowPerCheck) {
    const LevelCase cases[] = {
        {"a kill worth 0 at count 0 applies nothing", {0}, 0},
        {"a negative count applies nothing", {-5}, 0},
        {"the first counted kill applies level 1", {1}, 1},
        {"50 gives no level 2", {5, 50}, 1},
        {"51 gives level 2", {5, 51}, 2},
        {"40 then 210 applies level 2 only", {40, 210}, 2},
        {"the next count above 200 applies level 3", {40, 210, 211}, 3},
        {"200 gives no level 3", {1, 51, 200}, 2},
        {"401 gives level 4, 651 level 5", {1, 51, 201, 401, 651}, 5},
        {"650 gives no level 5", {1, 51, 201, 401, 650}, 4},
        {"nothing after level 5", {1, 51, 201, 401, 651, 100000, 200000}, 5},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to a fresh ball: the check reads only the row index and the threshold.
        ThePlayer().i = 0;
        // The threshold the next count must exceed; 0 lets a count of 1 through and stops 0 and
        // -5.
        ThePlayer().playerLevelMax = 0;
        Ball().GetComponent<RigidBody2D>()->mass = kEffects[0].mass;
        ControllerManager::GetInstance()->speed = kEffects[0].force;
        Ball().transform().SetLocalScale({1, 1, 1});
        // Totals go straight into the check, so no enemy has to be killed and jumps such as 651 to
        // 100000 can be tried.
        for (int count : c.killCounts) ThePlayer().PlayerLevel(count);
        EXPECT_EQ(ThePlayer().i, c.level);
        EXPECT_FLOAT_EQ(Mass(), kEffects[c.level].mass);
        EXPECT_FLOAT_EQ(Force(), kEffects[c.level].force);
        EXPECT_FLOAT_EQ(Scale(), kEffects[c.level].scale);
    }
}

TEST_F(PlayerLevels, LevelTwoWidensTheCameraAndGrantsItsBonusWhenThePopupEnds) {
    CameraSaker& saker = *CameraSaker::GetCameraSaker();
    ThePlayer().PlayerLevel(1);
    EXPECT_FALSE(Find("HpAddText").activeSelf());  // level 1 shows nothing
    ThePlayer().PlayerLevel(51);
    EXPECT_TRUE(Find("HpAddText").activeSelf());
    EXPECT_EQ(TextOf("HpAddText"), "+15");
    // 10 now and 25 after the wait: the text announces the 15 points before they are added.
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 10);  // granted only at the popup's end
    // Long enough for both the camera's widening and the popup to finish.
    Seconds(3);
    EXPECT_NEAR(saker.GetCameraExpand(), 6.0f, 1e-4);
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 25);
    EXPECT_EQ(HpDisplay().hpMax, 25);
    EXPECT_FALSE(Find("HpAddText").activeSelf());
}

// Shows the order inside a level-up: row index, threshold, mass, force and scale are written
// before the camera shake object is needed, and the popup comes after it.
TEST_F(PlayerLevels, ALevelUpStopsAtAMissingSingletonKeepingTheStepsBefore) {
    ThePlayer().PlayerLevel(1);
    allowErrors = true;
    Destroy(Find("CameraShakeRequester"));
    Frames(1);
    log.Clear();
    // The guard of a contact handler would catch this; here the fault reaches the caller.
    EXPECT_THROW(ThePlayer().PlayerLevel(51), MissingReference);
    // The row counts as used although its later steps did not run: with the threshold now at 200,
    // another call with 51 would apply nothing.
    EXPECT_EQ(ThePlayer().i, 2);
    EXPECT_EQ(ThePlayer().playerLevelMax, 200);
    EXPECT_FLOAT_EQ(Mass(), 2.5f);
    EXPECT_FLOAT_EQ(Force(), 12.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.2f);
    EXPECT_FALSE(Find("HpAddText").activeSelf());
}

TEST_F(PlayerLevels, BeHarmedCallsGameOverAtZeroAndAgainBelow) {
    SceneObject& over = Find("GameOverPanel");
    // Nine hits of one point take 10 down to 1, the last value at which the game goes on.
    for (int k = 0; k < 9; ++k) ThePlayer().BeHarmed();
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 1);
    EXPECT_FALSE(over.activeSelf());
    ThePlayer().BeHarmed();
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 0);
    EXPECT_TRUE(over.activeSelf());
    // Hidden by hand, so that seeing it again proves the next hit ends the game once more. Hit
    // points are not held at 0, and the test for game over covers negative values.
    over.SetActive(false);
    ThePlayer().BeHarmed();
    EXPECT_EQ(ThePlayer().GetPlayerHp(), -1);
    EXPECT_TRUE(over.activeSelf());
    EXPECT_FALSE(Find("WinPanel").activeSelf());
}

// Both ends count: 1 becomes 2 and 99 becomes 100. At 0 or below nothing is revived, and 125,
// which a bonus can reach, is neither raised nor cut back to 100.
TEST_F(PlayerLevels, RecoverHpOnlyBetweenOneAndNinetyNine) {
    const int cases[][2] = {{-3, -3}, {0, 0}, {1, 2}, {50, 51}, {99, 100}, {100, 100}, {125, 125}};
    for (auto& c : cases) {
        ThePlayer().playerHp = c[0];
        ThePlayer().RecoverHp();
        EXPECT_EQ(ThePlayer().GetPlayerHp(), c[1]) << "from " << c[0];
    }
}

// Unlike RecoverHp(), which stops at 100, a bonus is added in full: 95 + 30 = 125.
TEST_F(PlayerLevels, HpAddHasNoCap) {
    ThePlayer().playerHp = 95;
    ThePlayer().HpAdd(30);
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 125);
}

TEST(PlayerStart, StartRegistersSetsTenHitPointsAndTheMaterialsBounciness) {
    Log::SetEcho(false);
    Engine engine;
    SceneObject& ball = SceneObject::Create("Ball");
    ball.AddComponent<RigidBody2D>();
    Player& player = ball.AddComponent<Player>();
    // Assigned before the first frame, because the start-up writes the bounciness into it.
    player.material = PhysicsMaterial2D::Create(0.9f);
    // Stale values planted on purpose; the zeros at the end show that the start-up resets both
    // fields.
    player.playerLevelMax = 7;
    player.i = 3;
    EXPECT_FALSE(Player::GetInstance());  // not when created: before the first frame
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Player::GetInstance().Get(), &player);
    EXPECT_EQ(player.GetPlayerHp(), 10);
    EXPECT_FLOAT_EQ(player.material->bounciness, 0.3f);
    EXPECT_EQ(player.i, 0);
    EXPECT_EQ(player.playerLevelMax, 0);
}

// The start-up registers the instance and fetches the body before it touches the material, so both
// are set when it breaks off. The hit points come later and keep their 0.
TEST(PlayerStart, WithoutAMaterialTheStartStopsAndTheHitPointsStayZero) {
    Log::SetEcho(false);
    LogCapture log;
    Engine engine;
    SceneObject& ball = SceneObject::Create("Ball");
    ball.AddComponent<RigidBody2D>();
    Player& player = ball.AddComponent<Player>();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Player::GetInstance().Get(), &player);
    EXPECT_EQ(player.rb.Get(), ball.GetComponent<RigidBody2D>());
    EXPECT_EQ(player.GetPlayerHp(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
