/*
 * Checks the combat rule that weighs an attack value against armour, and what follows from it: hit
 * points, kill count, sounds, effects, camera shake and the spark on the ball. Some tests call
 * PlayerAttackResult with chosen numbers, while others drive the ball into a boss or a wall and
 * let the physics contact start the rule. The arena supplies the scene and the spawned enemies.
 * The recorder is emptied with Take() before a measured action, so the sounds read afterwards
 * belong to that action alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../enemy/CombatArena.h"
#include "engine/core/Guard.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/camera/CameraSaker.h"

using namespace engine;

namespace {

class Combat : public combat::Arena {
protected:
    SceneObject& Fx() { return Find("EffectsController"); }
    // Kill effects are children of the shared effects object, so they outlive the enemy and add up
    // during a test. Collision effects are children of the object that was hit.
    int KillEffects() { return CountChildren(Fx(), "KillEffect(Clone)"); }
    static int CollisionEffects(SceneObject& on) { return CountChildren(on, "CollisionEffect(Clone)"); }
    /// Drives the ball at `velocity` for up to `seconds`, keeping that velocity each frame until `done`.
    template <class Done>
    void Drive(Vec2 velocity, double seconds, Done done) {
        auto* body = Ball().GetComponent<RigidBody2D>();
        // The condition is tested before each frame, so the ball gets no further push once it
        // holds. Two seconds allow at most 120 frames, and the velocity is written again each time
        // so that contacts and drag can't slow the approach.
        for (int f = 0; f < static_cast<int>(seconds * 60) && !done(); ++f) {
            body->SetVelocity(velocity);
            engine.Frame(kFrame);
        }
    }
    /// Sets the ball's measured speed (its attack value) through one physics step at `speed`.
    void SetBallSpeed(float speed) {
        auto* body = Ball().GetComponent<RigidBody2D>();
        long steps = PhysicsSystem::Get().StepCount();
        // Counts physics steps and not frames, since a frame may pass without a step. Speed and
        // position are written again before each frame, so the ball neither slows down nor drifts
        // into something during the wait.
        while (PhysicsSystem::Get().StepCount() < steps + 2) {
            body->SetVelocity({speed, 0});
            Ball().transform().SetPosition({0, 0, 0});
            engine.Frame(kFrame);
        }
    }
    combat::TraceRecorder trace;
};

struct EnemyCase {
    int attack, armour;
    bool killed;
    const char* sound;  // "" for none
    int hpAfter;        // from 10
};

}  // namespace

// An attack wins only when it is strictly greater: 21 against 20 kills, 20 against 20 costs a hit
// point. What a lost contact does depends on the armour: 10 and 20 give PlayerHit, 30 gives
// WallHit, and 0, 15 and 25 do nothing at all.
TEST_F(Combat, OrdinaryEnemyTable) {
    const EnemyCase cases[] = {
        {21, 20, true, "EnemyHit", 10}, {20, 20, false, "PlayerHit", 9}, {11, 10, true, "EnemyHit", 10},
        {10, 10, false, "PlayerHit", 9}, {5, 30, false, "WallHit", 9},  {31, 30, true, "EnemyHit", 10},
        {5, 15, false, "", 10},         {5, 25, false, "", 10},         {0, 0, false, "", 10},
        {1, 0, true, "EnemyHit", 10},   {3, -1, true, "EnemyHit", 10},
    };
    int kills = 0;
    for (const EnemyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.attack) + " against " + std::to_string(c.armour));
        // Reset for each row because hpAfter is counted from 10; otherwise the losses of earlier
        // rows would add up.
        ThePlayer().playerHp = 10;
        SceneObject& copy = Spawn(0, {20, 20, 0});
        Ref<Enemy> enemy(copy.GetComponent<Enemy>());
        enemy->ac = c.armour;
        // The grade is what a kill adds to the counter, so the five winning rows show 7, 14, 21,
        // 28 and 35.
        enemy->grade = 7;
        trace.Take();
        // Taken before the attack because effects of earlier rows may still be present; only the
        // difference is checked.
        int killEffects = KillEffects();
        std::string countBefore = TextOf("KillCountText");

        Atk().PlayerAttackResult(c.attack, c.armour, Player::GetInstance(), enemy);

        EXPECT_EQ(copy.activeSelf(), !c.killed);
        EXPECT_EQ(ThePlayer().GetPlayerHp(), c.hpAfter);
        std::vector<std::string> sounds = trace.Sounds();
        if (*c.sound)
            EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
        else
            EXPECT_TRUE(sounds.empty());
        if (c.killed) {
            kills += 7;
            EXPECT_EQ(TextOf("KillCountText"), std::to_string(kills));
            EXPECT_EQ(KillEffects(), killEffects + 1);
            EXPECT_EQ(CollisionEffects(copy), 0);
        } else {
            EXPECT_EQ(TextOf("KillCountText"), countBefore);
            EXPECT_EQ(KillEffects(), killEffects);
            EXPECT_EQ(CollisionEffects(copy), c.hpAfter < 10 ? 1 : 0);
            // A killed enemy has already switched itself off. A survivor is removed by hand so
            // that it does not stay in the scene for the next row.
            enemy->Die();
        }
    }
}

TEST_F(Combat, LosingAtOneHitPointShowsTheGameOverPanel) {
    // One lost contact takes the last hit point, so the panel must appear at exactly 0.
    ThePlayer().playerHp = 1;
    SceneObject& copy = Spawn(1, {20, 20, 0});
    Atk().PlayerAttackResult(10, 10, Player::GetInstance(), Ref<Enemy>(copy.GetComponent<Enemy>()));
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 0);
    EXPECT_TRUE(Find("GameOverPanel").activeSelf());
}

TEST_F(Combat, MagicPotionKillsHealInsteadOfCounting) {
    Atk().SetPlayerIsMagicPotion(true);
    // Pairs of hit points before and after a kill. The potion heals one point up to 100 and does
    // not revive from 0.
    const int cases[][2] = {{5, 6}, {99, 100}, {100, 100}, {0, 0}};
    for (auto& c : cases) {
        ThePlayer().playerHp = c[0];
        SceneObject& copy = Spawn(0, {20, 20, 0});
        trace.Take();
        Atk().PlayerAttackResult(30, 5, Player::GetInstance(), Ref<Enemy>(copy.GetComponent<Enemy>()));
        EXPECT_EQ(ThePlayer().GetPlayerHp(), c[1]) << "from " << c[0];
        EXPECT_FALSE(copy.activeSelf());
        EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"EnemyHit"});
    }
    EXPECT_EQ(TextOf("KillCountText"), "击杀");  // never counted
    EXPECT_EQ(ThePlayer().i, 0);                 // so no level either
    // Four kills leave four effects: the potion replaces the counting, not the visible kill.
    EXPECT_EQ(KillEffects(), 4);
    // With the potion off the same kill counts as 1, so the four kills before it were not merely
    // postponed.
    Atk().SetPlayerIsMagicPotion(false);
    Atk().PlayerAttackResult(30, 5, Player::GetInstance(), Ref<Enemy>(Spawn(0, {20, 20, 0}).GetComponent<Enemy>()));
    EXPECT_EQ(TextOf("KillCountText"), "1");
}

TEST_F(Combat, BossNeedsMoreThanItsArmourAndAtLeastEight) {
    SceneObject& boss = Spawn(5, {0, 30, 0});
    Ref<BossEnemy> record(boss.GetComponent<BossEnemy>());
    record->SetHp(10);  // 30 hit points, armour 25
    // A hit needs both conditions: 7 against 5 beats the armour but stays below eight and fails,
    // while 8 against 5 succeeds. The armour passed in decides, not the boss's own 25.
    struct BossCase {
        int attack, armour;
        bool hit;
    } cases[] = {{25, 25, false}, {26, 25, true}, {11, 10, true}, {10, 10, false}, {7, 5, false}, {8, 5, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.attack) + " against " + std::to_string(c.armour));
        // Read again for each case because hits accumulate: the three winning cases take the boss
        // from 30 to 27.
        int bossHp = record->GetHp();
        ThePlayer().playerHp = 10;
        trace.Take();
        Atk().PlayerAttackResult(c.attack, c.armour, Player::GetInstance(), record);
        EXPECT_EQ(record->GetHp(), c.hit ? bossHp - 1 : bossHp);
        EXPECT_EQ(ThePlayer().GetPlayerHp(), c.hit ? 10 : 9);
        std::vector<std::string> sounds = trace.Sounds();
        EXPECT_EQ(sounds, c.hit ? std::vector<std::string>{} : std::vector<std::string>{"BossHit"});
    }
}

TEST_F(Combat, EveryBossContactShakesTheCameraWonOrLost) {
    const CameraSaker& saker = *CameraSaker::GetCameraSaker();
    SceneObject& boss = Spawn(5, {3, 0, 0});
    Ref<BossEnemy> record(boss.GetComponent<BossEnemy>());
    record->SetHp(10);  // armour 25: a slow ball loses
    // Looks for the boss amount 1.5 in particular, since a wall contact also files a request, with
    // amount 1.
    auto shaken = [&] {
        for (auto& r : saker.Requests())
            if (r.ShakeAmount == 1.5f) return true;
        return false;
    };
    Drive({5, 0}, 2, shaken);
    ASSERT_TRUE(shaken());
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 9);
    EXPECT_EQ(record->GetHp(), 30);

    // Let the shake fade, then win a contact.
    Ball().transform().SetPosition({-6, 0, 0});
    Ball().GetComponent<RigidBody2D>()->SetVelocity({0, 0});
    Seconds(1);
    // The old request must be gone first. If it were still listed, Drive would stop before its
    // first frame and the second contact would never happen.
    ASSERT_FALSE(shaken());
    // Speed 40 beats armour 25 and is at least eight, so the boss loses one point and the ball
    // stays at 9.
    Drive({40, 0}, 2, shaken);
    ASSERT_TRUE(shaken());
    EXPECT_EQ(record->GetHp(), 29);
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 9);
}

TEST_F(Combat, WallContactShakesPlacesAnEffectOnTheBallAndSoundsAtAnySpeed) {
    const CameraSaker& saker = *CameraSaker::GetCameraSaker();
    Ball().transform().SetPosition({27, 0, 0});
    trace.Take();
    // At speed 1 the ball covers at most 3 units in this time, so it starts close to the wall at x
    // = 27.
    Drive({1, 0}, 3, [&] { return !saker.Requests().empty(); });
    ASSERT_EQ(saker.Requests().size(), 1u);
    EXPECT_FLOAT_EQ(saker.Requests()[0].ShakeAmount, 1.0f);
    EXPECT_EQ(CollisionEffects(Ball()), 1);
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"WallHit"});
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 10);
}

TEST_F(Combat, AContactWithAnEnemyWithoutItsRecordEndsWithAnErrorAndNoEffect) {
    allowErrors = true;
    SceneObject& stranger = SceneObject::Create("Stranger");
    // The tag makes the handler treat the object as an enemy, although it has no Enemy component
    // to read the armour from.
    stranger.tag = "Enemy";
    Collision2D contact;
    contact.gameObject = Ref<SceneObject>(&stranger);
    Component& atk = Atk();
    log.Clear();
    // Called by hand inside the guard, which turns the exception into one logged error. The log is
    // cleared just before, so the count covers this call only.
    RunGuarded(&atk, "OnCollisionEnter", [&] { atk.OnCollisionEnter(contact); });
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ThePlayer().GetPlayerHp(), 10);
    EXPECT_EQ(TextOf("KillCountText"), "击杀");
}

TEST_F(Combat, StarsparkComesOnAboveTwentyAndGoesOffBelow) {
    SceneObject& spark = Find("Starspark");
    Transform& effect = Find("Fireball").transform();
    struct Step {
        float speed;
        bool on;
        float scale;
    } steps[] = {{19.5f, false, 1}, {20.5f, false, 1}, {21.5f, true, 1}, {20.2f, true, 1},
                 {19.9f, false, 1}, {20.0f, false, 1}, {120.5f, true, 0}, {20.9f, true, 0}, {5, false, 1}};
    for (auto& s : steps) {
        SetBallSpeed(s.speed);
        EXPECT_EQ(spark.activeSelf(), s.on) << "at speed " << s.speed;
        EXPECT_FLOAT_EQ(effect.LocalScale().x, s.scale) << "at speed " << s.speed;
    }
}
