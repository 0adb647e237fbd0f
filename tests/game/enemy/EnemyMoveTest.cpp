#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CombatArena.h"
#include "engine/core/Guard.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/CameraSaker.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 64;  // 17 ms waits take two frames, 0.5 s exactly 32

class Movement : public combat::Arena {
protected:
    void Step(int frames) {
        for (int k = 0; k < frames; ++k) engine.Frame(kDt);
    }
    /// Runs frames until `n` more physics steps have been taken.
    void PhysicsSteps(int n) {
        // A frame of 1/64 s is shorter than the 0.02 s physics step, so some frames take no step.
        // Counting steps and not frames gives the exact distance, and since a frame takes at most
        // one step, the target isn't overshot.
        long target = PhysicsSystem::Get().StepCount() + n;
        while (PhysicsSystem::Get().StepCount() < target) engine.Frame(kDt);
    }
    /// A pooled copy of `kind` with armour `ac`, switched on at `at`.
    SceneObject& Enemy_(int kind, int ac, Vec3 at) {
        SceneObject& copy = ObjectPooling::GetObject(kind);
        copy.GetComponent<Enemy>()->ac = ac;
        copy.transform().SetPosition(at);
        copy.SetActive(true);
        return copy;
    }
    /// Delivers a contact beginning with `other` to the enemy's movement, as the physics step would.
    void Touch(EnemyMove& move, SceneObject& other) {
        Collision2D contact;
        // The contact carries just the other object. No bodies need to overlap, so no impulse from
        // a collision alters the speed a test has set.
        contact.gameObject = Ref<SceneObject>(&other);
        Component& c = move;
        RunGuarded(&move, "OnCollisionEnter", [&] { c.OnCollisionEnter(contact); });
    }
    RigidBody2D& Body(SceneObject& o) { return *o.GetComponent<RigidBody2D>(); }
};

struct ModeCase {
    const char* what;
    int kind, ac, bossCount;  // bossCount < 0: never set
    float speedTowardBall;    // units per second along the line to the ball (negative: away)
    bool diagonal;            // moves along its random diagonal at ac / 3 per axis instead
};

}  // namespace

TEST_F(Movement, EachKindSteersByItsMode) {
    const ModeCase cases[] = {
        {"kind 0 wanders", 0, 6, 0, 0, true},
        {"kind 1 wanders", 1, 3, 0, 0, true},
        {"kind 3 does not steer", 3, 30, 0, 0, false},
        {"kind 4 chases at (ac - 7) / 3", 4, 13, 0, 2, false},
        {"kind 4 with armour 7 stands still", 4, 7, 0, 0, false},
        {"kind 4 below armour 7 backs away", 4, 4, 0, -1, false},
        {"the boss chases at 25 / 3 from 25 hit points", 5, 0, 10, 25.0f / 3, false},
        {"the boss never set chases at 10 / 3", 5, 0, -1, 10.0f / 3, false},
        {"the boss at 18 hit points chases at 6", 5, 0, 6, 6, false},
    };
    Ball().transform().SetPosition({-20, 0, 0});
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& copy = ObjectPooling::GetObject(c.kind);
        copy.GetComponent<Enemy>()->ac = c.ac;
        // The boss rows give an armour of 0 and still expect movement: the boss's speed follows
        // from its hit points. A count of 6 makes 18 hit points, and 18 / 3 = 6.
        if (c.kind == 5 && c.bossCount >= 0) copy.GetComponent<BossEnemy>()->SetHp(c.bossCount);
        copy.transform().SetPosition({0, 10, 0});
        copy.SetActive(true);
        EnemyMove& move = *copy.GetComponent<EnemyMove>();
        // One step lets the steering take hold, and the random direction is read only after it.
        PhysicsSteps(1);
        Vec3 before = copy.transform().Position();
        Vec2 diagonal = move.randomVector2;
        PhysicsSteps(10);
        Vec3 moved = copy.transform().Position() - before;
        if (c.diagonal) {
            // Armour 6 gives 6 / 3 = 2 units per second, or 0.04 per step of 0.02 s. Ten steps
            // move 0.4 times the diagonal's component on each axis.
            float perStep = c.ac / 3.0f * 0.02f;
            EXPECT_NEAR(moved.x, diagonal.x * perStep * 10, 1e-4);
            EXPECT_NEAR(moved.y, diagonal.y * perStep * 10, 1e-4);
        } else {
            Vec3 toBall = (Ball().transform().Position() - before).Normalized();
            float along = moved.x * toBall.x + moved.y * toBall.y;
            // Ten steps last 0.2 s. Armour 13 gives (13 - 7) / 3 = 2, so 0.4 units toward the
            // ball, and armour 4 gives -0.2, away from it.
            EXPECT_NEAR(along, c.speedTowardBall * 0.2f, 1e-3);
            // The full length must equal the part along the line, which rules out sideways drift.
            EXPECT_NEAR(moved.Length(), std::fabs(c.speedTowardBall) * 0.2f, 1e-3);
        }
        copy.GetComponent<Enemy>()->Die();
    }
}

TEST_F(Movement, KindTwoSpinsAndKicksOnlyWhenSlow) {
    SceneObject& copy = Enemy_(2, 20, {0, 10, 0});
    PhysicsSteps(1);
    // Below speed 2 it was kicked with 800 x mass: 16 units per second after one step.
    float kicked = Body(copy).Speed();
    // 800 over a step of 0.02 s adds 16 to the speed. A kick along one axis gives 16, and one
    // along both gives 16 times the root of 2, about 22.6.
    EXPECT_TRUE(std::fabs(kicked - 16) < 0.01f || std::fabs(kicked - 16 * std::sqrt(2.0f)) < 0.01f) << kicked;

    Body(copy).SetVelocity({2, 0});
    float turned = copy.transform().Rotation();
    PhysicsSteps(3);
    EXPECT_FLOAT_EQ(Body(copy).Velocity().x, 2);  // exactly 2 is not below 2: no kick
    EXPECT_FLOAT_EQ(Body(copy).Velocity().y, 0);
    // Three steps of 20 degrees make 60. Adding 720 keeps the value positive if the angle wrapped
    // in between: from 350 to 50 is -300, then 420, which leaves 60.
    EXPECT_NEAR(std::fmod(copy.transform().Rotation() - turned + 720, 360), 60, 1e-3);
}

TEST_F(Movement, KindTwoKicksTowardTheBallOneTimeInThree) {
    // The ball rests at the origin, straight below the enemy; its own diagonal points up and right.
    SceneObject& copy = Enemy_(2, 20, {0, 10, 0});
    int towardBall = 0, diagonal = 0;
    const int trials = 150;
    for (int k = 0; k < trials; ++k) {
        copy.transform().SetPosition({0, 10, 0});
        Body(copy).SetVelocity({0, 0});
        copy.GetComponent<EnemyMove>()->randomVector2 = {1, 1};
        PhysicsSteps(1);
        Vec2 v = Body(copy).Velocity();
        if (std::fabs(v.x) < 1e-3f && v.y < -1) ++towardBall;
        if (v.x > 1 && std::fabs(v.x - v.y) < 1e-3f) ++diagonal;
    }
    EXPECT_EQ(towardBall + diagonal, trials);
    EXPECT_GT(towardBall, trials / 3 - 25);
    EXPECT_LT(towardBall, trials / 3 + 25);
}

TEST_F(Movement, AContinuingContactWithAWallKeepsDrawingNewDiagonals) {
    // Pressed against the wall (x = 30) by the physics world, the contact goes on every step.
    SceneObject& copy = Enemy_(0, 5, {28.9f, 0, 0});
    EnemyMove& move = *copy.GetComponent<EnemyMove>();
    move.isDead = true;  // no steering of its own: only the contact changes the diagonal
    for (int f = 0; f < 20; ++f) {
        Body(copy).SetVelocity({3, 0});
        Step(1);
    }
    int changes = 0;
    Vec2 last = move.randomVector2;
    for (int f = 0; f < 64; ++f) {
        Body(copy).SetVelocity({3, 0});
        Step(1);
        if (move.randomVector2 != last) ++changes;
        last = move.randomVector2;
    }
    EXPECT_GT(changes, 15);
}

TEST_F(Movement, TheFreezeSwitchStopsTheSteering) {
    Ball().transform().SetPosition({-20, 0, 0});
    SceneObject& copy = Enemy_(4, 13, {0, 10, 0});
    EnemyMove& move = *copy.GetComponent<EnemyMove>();
    PhysicsSteps(1);
    move.SetIsStop(true);
    Vec3 at = copy.transform().Position();
    PhysicsSteps(5);
    // Compared exactly: a frozen enemy may not creep on with speed left from the step before.
    EXPECT_EQ(copy.transform().Position(), at);
    move.SetIsStop(false);
    PhysicsSteps(5);
    EXPECT_NE(copy.transform().Position(), at);
}

TEST_F(Movement, KnockBackBrakesAfterHalfASecondInCutsOfTheDamping) {
    // Each cut takes 0.3 off the speed, and a result of 0.1 or less becomes 0 in the same cut.
    // From 2.0 that takes seven cuts, the last one from 0.2.
    struct Case {
        float speed;
        std::vector<float> cuts;  // speeds after each cut, the last one 0
    } cases[] = {
        {0.35f, {0}},  // 0.35 - 0.3 = 0.05 <= 0.1: zeroed in the same cut
        {0.2f, {0}},   // below 0.3: zeroed at once
        {2.0f, {1.7f, 1.4f, 1.1f, 0.8f, 0.5f, 0.2f, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        // Kind 3 doesn't steer, so nothing but the braking changes the speed given here.
        SceneObject& copy = Enemy_(3, 30, {0, 10, 0});
        EnemyMove& move = *copy.GetComponent<EnemyMove>();
        Body(copy).SetVelocity({c.speed, 0});
        Touch(move, Ball());
        EXPECT_TRUE(move.isBeHit);
        // One frame short of the half second: the speed is untouched and the flag still set.
        Step(31);
        EXPECT_FLOAT_EQ(Body(copy).Speed(), c.speed);
        EXPECT_TRUE(move.isBeHit);
        std::vector<float> seen;
        float last = c.speed;
        int frames = 0;
        // Only changes of speed are recorded, because most waits span two frames. The limit of 200
        // ends the loop if the flag is never cleared.
        while (move.isBeHit && frames < 200) {
            Step(1);
            ++frames;
            float now = Body(copy).Speed();
            if (now != last) seen.push_back(now);
            last = now;
        }
        ASSERT_EQ(seen.size(), c.cuts.size());
        for (size_t k = 0; k < seen.size(); ++k) EXPECT_NEAR(seen[k], c.cuts[k], 1e-5) << k;
        // The first cut falls on the next frame and each later one two frames on, so seven cuts
        // end at frame 1 + 2 * 6 = 13.
        EXPECT_EQ(frames, 1 + 2 * static_cast<int>(c.cuts.size() - 1));  // a cut every 17 ms: two frames
        copy.GetComponent<Enemy>()->Die();
    }
}

TEST_F(Movement, TwoKnockBacksRunTwoRoutinesAndTheFirstToEndClearsTheFlag) {
    SceneObject& copy = Enemy_(3, 30, {0, 10, 0});
    EnemyMove& move = *copy.GetComponent<EnemyMove>();
    Body(copy).SetVelocity({0.2f, 0});
    Touch(move, Ball());
    Step(13);  // 0.2 s
    Touch(move, Ball());
    // 13 + 19 = 32 frames since the first contact. Its routine zeroes the 0.2 and clears the flag,
    // although the second contact is only 19 frames old.
    Step(19);  // the first routine's 0.5 s
    EXPECT_FALSE(move.isBeHit);
    EXPECT_FLOAT_EQ(Body(copy).Speed(), 0);
    Body(copy).SetVelocity({1, 0});
    // Frame 44 overall. The second routine began at frame 13 and so acts at 13 + 32 = 45, one
    // frame from now.
    Step(12);
    EXPECT_FLOAT_EQ(Body(copy).Speed(), 1);
    Step(1);  // the second routine's 0.5 s: it brakes the free enemy too
    EXPECT_NEAR(Body(copy).Speed(), 0.7f, 1e-5);
    EXPECT_FALSE(move.isBeHit);
}

TEST_F(Movement, OnlyTheBallAndKnockBackEnemiesKnockBack) {
    SceneObject& zamt = Enemy_(4, 15, {20, 20, 0});
    SceneObject& plain = Enemy_(0, 5, {-20, 20, 0});
    SceneObject& boss = Enemy_(5, 0, {-20, -20, 0});
    struct Case {
        SceneObject* other;
        bool knocked;
    } cases[] = {{&Ball(), true}, {&zamt, true}, {&plain, false}, {&Find("Wall"), false}, {&boss, false}};
    for (auto& c : cases) {
        // A fresh copy for each case, because the flag from an earlier contact would still be set.
        // No frame runs in this loop, so Touch is the only source of contacts.
        SceneObject& copy = Enemy_(1, 5, {0, -20, 0});
        EnemyMove& move = *copy.GetComponent<EnemyMove>();
        Touch(move, *c.other);
        EXPECT_EQ(move.isBeHit, c.knocked) << c.other->tag;
        copy.GetComponent<Enemy>()->Die();
    }
}

TEST_F(Movement, CullingHidesTheSpriteBeyondTwiceTheLensPlusOne) {
    // Lens 5: L = 11 from the ball at the origin.
    struct Case {
        float x;
        bool startOn;
        // At exactly 11 the sprite keeps whatever state it had, so that distance appears twice
        // with opposite starts. Beyond it the sprite is hidden, within it shown.
        bool on;
    } cases[] = {{11, true, true}, {11, false, false}, {11.01f, true, false}, {10.99f, false, true}};
    for (auto& c : cases) {
        SceneObject& copy = Enemy_(3, 30, {c.x, 0, 0});
        SpriteRenderer& sprite = *copy.GetComponent<SpriteRenderer>();
        // Set after switching on, so the enemy starts from the state the case asks for.
        sprite.SetEnabled(c.startOn);
        Step(4);
        EXPECT_FLOAT_EQ(copy.GetComponent<EnemyMove>()->distance, c.x);
        EXPECT_EQ(sprite.enabled(), c.on) << "at " << c.x;
        copy.GetComponent<Enemy>()->Die();
    }
    // A wider lens widens the culling distance.
    SceneObject& far = Enemy_(3, 30, {12, 0, 0});
    Step(2);
    EXPECT_FALSE(far.GetComponent<SpriteRenderer>()->enabled());
    CameraSaker::GetCameraSaker()->CameraExpand(1);
    // Gives the lens about two seconds to widen. It has to pass 5.5 for the sprite to return,
    // since 2 * 5.5 + 1 = 12.
    Step(130);
    EXPECT_TRUE(far.GetComponent<SpriteRenderer>()->enabled());
}

TEST_F(Movement, SatellitesHoldTheirOrbitRadiusWhateverPushesThem) {
    Ball().transform().SetPosition({-1000, 0, 0});
    SceneObject& boss = Enemy_(5, 0, {0, 0, 0});
    Step(20);  // the first satellite comes 0.3 s after the boss
    ASSERT_EQ(CountChildren(boss, "0(Clone)"), 1);
    SceneObject& satellite = boss.transform().GetChild(0)->gameObject();
    EnemyMove& move = *satellite.GetComponent<EnemyMove>();
    EXPECT_TRUE(move.isBossPrefab);
    EXPECT_EQ(move.Radius(), 7);
    EXPECT_FLOAT_EQ(Body(satellite).mass, 1000);

    auto angle = [&] {
        // Measured from the boss's current position, so its own movement doesn't count as
        // orbiting.
        Vec3 d = satellite.transform().Position() - boss.transform().Position();
        return std::atan2(d.y, d.x) * kRadToDeg;
    };
    auto radius = [&] { return (satellite.transform().Position() - boss.transform().Position()).Length(); };
    PhysicsSteps(1);
    float a0 = angle();
    PhysicsSteps(10);
    EXPECT_NEAR(radius(), 7, 1e-3);
    // One degree per physics step.
    EXPECT_NEAR(angle() - a0, 10, 0.05);

    // Knocked back and frozen, it still orbits; pushed off its ring, it is put back on its ray.
    move.isBeHit = true;
    move.SetIsStop(true);
    // Straight above the boss, at 90 degrees and distance 3. One step puts it back at 7 and turns
    // it on to 91, so the ray it was pushed to is kept and only the distance is corrected.
    satellite.transform().SetPosition(boss.transform().Position() + Vec3(0, 3, 0));
    PhysicsSteps(1);
    EXPECT_NEAR(radius(), 7, 1e-3);
    EXPECT_NEAR(angle(), 91, 0.5);
}
