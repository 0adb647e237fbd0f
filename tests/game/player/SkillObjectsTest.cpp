/*
 * Tests three skill objects in the skills arena: orbs circling the ball, a bullet that charges
 * before it fires, and a field that freezes enemies. A skill begins when its object is switched on
 * and is cleaned up when it is switched off, so the tests toggle objects, let frames pass and read
 * the scene. Delays are checked from both sides, just before and just after they end. Enemies come
 * from a pool, so tests that run several cases clear each one away before the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/EnemyMove.h"
#include "game/player/Amulet.h"
#include "game/player/AmuletAte.h"
#include "game/player/GiantBullet.h"
#include "tests/game/player/SkillsArena.h"

using namespace engine;

namespace {

// ---- guardian orbs -------------------------------------------------------------------------------

class GuardianOrbs : public skills::Arena {
protected:
    SceneObject& Orbs() { return Find("Amulet"); }
    Amulet& TheAmulet() { return Get<Amulet>("Amulet"); }
    // Returns an empty list when there is no group. The pointers belong to the scene and the group
    // dies at switch-off, so fetch the list again after such a change.
    std::vector<SceneObject*> OrbsInGroup() {
        std::vector<SceneObject*> out;
        if (SceneObject* group = TheAmulet().Group().Get())
            for (Transform* c : group->transform().Children()) out.push_back(&c->gameObject());
        return out;
    }
};

TEST_F(GuardianOrbs, ThreeOrbsStandAroundTheBallHalfASecondAfterSwitchOn) {
    Ball().transform().SetPosition({2, 3, 0});
    Orbs().SetActive(true);
    // 0.45 s and then 0.1 s more put the two looks on either side of the half-second delay.
    Seconds(0.45);
    EXPECT_TRUE(OrbsInGroup().empty());
    Seconds(0.1);
    auto orbs = OrbsInGroup();
    ASSERT_EQ(orbs.size(), 3u);
    // Radius 1.5 around (2, 3), 120 degrees apart, starting straight above. The second orb is at 2
    // + 1.5 x sin 120 = 3.299 and 3 + 1.5 x cos 120 = 2.25.
    const Vec2 expected[3] = {{2, 4.5f}, {3.299f, 2.25f}, {0.701f, 2.25f}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(orbs[k]->activeSelf());
        EXPECT_NEAR(orbs[k]->transform().Position().x, expected[k].x, 5e-4);
        EXPECT_NEAR(orbs[k]->transform().Position().y, expected[k].y, 5e-4);
        ASSERT_TRUE(orbs[k]->GetComponent<AmuletAte>()->GetPlayer());
        EXPECT_EQ(orbs[k]->GetComponent<AmuletAte>()->GetPlayer().Get(), Player::GetInstance().Get());
    }
}

TEST_F(GuardianOrbs, OrbsFollowTheBallAndTurnWithIt) {
    Orbs().SetActive(true);
    Seconds(0.6);
    Ball().transform().SetPosition({-4, 1, 0});
    Ball().transform().SetRotation(90);
    Frames(1);
    auto orbs = OrbsInGroup();
    ASSERT_EQ(orbs.size(), 3u);
    // The first orb, straight above at rotation 0, stands to the left after a quarter turn.
    EXPECT_NEAR(orbs[0]->transform().Position().x, -5.5f, 1e-3);
    EXPECT_NEAR(orbs[0]->transform().Position().y, 1.0f, 1e-3);
}

TEST_F(GuardianOrbs, SwitchingOffAndOnWithinTheHalfSecondEndsWithSixOrbsInTheNewGroup) {
    Orbs().SetActive(true);
    Seconds(0.2);
    Orbs().SetActive(false);
    // Switching off does not cancel the wait already running. Both waits end while the object is
    // on, and each puts three orbs into the group that exists by then.
    Orbs().SetActive(true);
    Seconds(0.7);
    EXPECT_EQ(OrbsInGroup().size(), 6u);
    EXPECT_EQ(Count("AmuletBox(Clone)"), 1);  // the first group went with the switch-off
    EXPECT_EQ(Count("Orb(Clone)"), 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GuardianOrbs, SwitchedOffDuringTheWaitPlacesNothingAndTouchesNothingDestroyed) {
    Orbs().SetActive(true);
    Seconds(0.2);
    Orbs().SetActive(false);
    // Runs well past the half second, so the pending wait gets its chance to act on the destroyed
    // group.
    Seconds(1);
    EXPECT_EQ(Count("AmuletBox(Clone)"), 0);
    EXPECT_EQ(Count("Orb(Clone)"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GuardianOrbs, SwitchOffDestroysTheGroupAndItsOrbs) {
    Orbs().SetActive(true);
    Seconds(0.6);
    // Without orbs here, the zero below would prove nothing.
    ASSERT_EQ(Count("Orb(Clone)"), 3);
    Orbs().SetActive(false);
    Frames(1);
    EXPECT_EQ(Count("Orb(Clone)"), 0);
    EXPECT_FALSE(TheAmulet().Group());
}

struct OrbContactCase {
    const char* what;
    int kind;
    // Written as if the case began with 10 hit points; the test uses just the loss, so 9 means one
    // point lost.
    int hpAfter;
    std::vector<std::string> sounds;
    bool enemyStaysActive;
};

TEST_F(GuardianOrbs, AnOrbMeetsTheBallsCombatRuleWithTheBallsAttackValue) {
    // The ball rests at the origin (attack value 0); the first orb stands at (0, 1.5).
    const OrbContactCase cases[] = {
        {"armour 20 beats the resting ball: a hit point and PlayerHit", 2, 9, {"PlayerHit"}, true},
        {"armour 15 (knock-back kind): nothing at all", 4, 10, {}, true},
        {"armour 5 still beats attack value 0: nothing", 0, 10, {}, true},
        {"the boss (armour 10) beats attack value 0: BossHit and a hit point", 5, 9, {"BossHit"}, true},
    };
    Orbs().SetActive(true);
    Seconds(0.6);
    ASSERT_EQ(OrbsInGroup().size(), 3u);
    // Hit points and sounds carry over from case to case, so each case is measured against these
    // running baselines.
    int hp = Hp();
    size_t heard = sounds.Clips().size();
    for (const OrbContactCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Placed right on the first orb, 1.5 above the ball, so the orb makes the contact.
        SceneObject& enemy = Spawn(c.kind, {0, 1.5f, 0});
        Frames(3);
        EXPECT_EQ(Hp(), hp - (10 - c.hpAfter));
        auto clips = sounds.Clips();
        // Clips() returns the whole run's sounds; skipping the first `heard` leaves those of this
        // case.
        std::vector<std::string> fresh(clips.begin() + static_cast<long>(heard), clips.end());
        EXPECT_EQ(fresh, c.sounds);
        EXPECT_EQ(enemy.activeSelf(), c.enemyStaysActive);
        // Switched off and moved away, with two frames for the contact to end, before the
        // baselines are read again and the next enemy takes the spot.
        enemy.SetActive(false);
        enemy.transform().SetPosition({-20, -20, 0});
        Frames(2);
        hp = Hp();
        heard = sounds.Clips().size();
    }
}

TEST_F(GuardianOrbs, AFastBallsOrbKillsAndCountsTheEnemy) {
    Orbs().SetActive(true);
    Seconds(0.6);
    BallBody().SetVelocity({0, -6});  // attack value 6, away from the orb's enemy
    // Gives the attack value time to be worked out from the new speed; 6 then beats this kind's
    // armour of 5.
    Frames(3);
    // The orb has travelled with the ball, so its position is read at the moment of spawning.
    SceneObject& enemy = Spawn(0, Find("Orb(Clone)").transform().Position());
    Frames(3);
    EXPECT_FALSE(enemy.activeSelf());
    EXPECT_EQ(Find("KillCountText").GetComponent<engine::Text>()->text, "1");
    EXPECT_EQ(Hp(), 10);
}

// ---- giant bullet --------------------------------------------------------------------------------

class GiantBulletSkill : public skills::Arena {
protected:
    SceneObject& Bullet() { return Find("GiantBullet"); }
    GiantBullet& TheBullet() { return Get<GiantBullet>("GiantBullet"); }
    RigidBody2D& BulletBody() { return Get<RigidBody2D>("GiantBullet"); }
    /// Steps until the bullet fires, showing its visible part (at most 5 s).
    void UntilFired() {
        SceneObject& look = Find("Look");
        for (int k = 0; k < 300 && !look.activeSelf(); ++k) Frames(1);
        // A failed ASSERT in a helper leaves the helper, not the test that called it.
        ASSERT_TRUE(look.activeSelf());
        ASSERT_TRUE(TheBullet().IsEmissive());
    }
};

TEST_F(GiantBulletSkill, ChargesWhereTheBallWasForThreeSecondsThenShowsTheBullet) {
    Ball().transform().SetPosition({4, -2, 0});
    // At 2 units a second the ball is almost 6 units away after 2.9 s, so a bullet that followed
    // it would be plainly off (4, -2).
    BallBody().SetVelocity({0, 2});
    Bullet().SetActive(true);
    EXPECT_TRUE(Find("Charge").activeSelf());
    EXPECT_FALSE(Find("Look").activeSelf());
    // No frame has run since the switch-on: placing the bullet, showing the charge and disabling
    // the collider all happen within SetActive().
    EXPECT_EQ(Bullet().transform().Position(), Vec3(4, -2, 0));
    EXPECT_FALSE(Bullet().GetComponent<CapsuleCollider2D>()->enabled());
    Seconds(2.9);
    EXPECT_FALSE(TheBullet().IsEmissive());
    EXPECT_FALSE(Find("Look").activeSelf());
    EXPECT_NEAR(Bullet().transform().Position().x, 4, 1e-4);  // it does not follow the ball
    EXPECT_NEAR(Bullet().transform().Position().y, -2, 1e-4);
    UntilFired();
    EXPECT_FALSE(Find("Charge").activeSelf());
    EXPECT_TRUE(Find("Look").activeSelf());
    EXPECT_TRUE(Bullet().GetComponent<CapsuleCollider2D>()->enabled());
}

TEST_F(GiantBulletSkill, EveryChargeStandsStillWhereTheBallWas) {
    // The first shot leaves the body moving fast (100 units a second, the physics engine's cap)
    // when the slot switches it off;
    // the next charges must not carry that on.
    for (float dt : {0.1f, 0.05f, 1.0f / 60}) {
        SCOPED_TRACE(testing::Message() << "frames of " << dt << " s");
        Ball().transform().SetPosition({-10, 10, 0});
        BallBody().SetVelocity({3, -4});
        Bullet().SetActive(true);
        Seconds(3.05, dt);
        ASSERT_TRUE(TheBullet().IsEmissive());
        Frames(1, dt);
        // Makes sure there is speed to carry over; otherwise the zero-speed checks below would
        // pass for nothing.
        ASSERT_GT(BulletBody().Speed(), 50);
        Bullet().SetActive(false);
        Frames(1, dt);

        // The second use also runs past its three seconds, so the third checks that a charge after
        // another completed one stands still too.
        for (int use = 2; use <= 3; ++use) {
            SCOPED_TRACE(testing::Message() << "use " << use);
            Ball().transform().SetPosition({5, 5, 0});
            BallBody().SetVelocity({0, 0});
            Bullet().SetActive(true);
            Seconds(2.9, dt);
            EXPECT_FALSE(Find("Look").activeSelf()) << "still charging";
            EXPECT_NEAR(Bullet().transform().Position().x, 5, 1e-3);
            EXPECT_NEAR(Bullet().transform().Position().y, 5, 1e-3);
            EXPECT_NEAR(BulletBody().Speed(), 0, 1e-4);
            // Brings the use to about 3.2 s, past the firing point. The ball is at rest, so this
            // shot gets no impulse.
            Seconds(0.3, dt);
            Bullet().SetActive(false);
            Frames(1, dt);
        }
    }
}

TEST_F(GiantBulletSkill, ImpulseIs400TimesTheBallsDirectionOfTravel) {
    struct Case {
        Vec2 ballVelocity;
        Vec2 impulse;
    };
    // The ball's velocity is scaled to length 1 first: (3, -4) / 5 x 400 = (240, -320), and a slow
    // -0.5 still gives the full -400. A resting ball has no direction and gives zero, not a
    // division by zero.
    const Case cases[] = {{{3, -4}, {240, -320}}, {{0, 0}, {0, 0}}, {{-0.5f, 0}, {-400, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ball velocity " << c.ballVelocity.x << ", " << c.ballVelocity.y);
        Ball().transform().SetPosition({-10, 10, 0});
        BallBody().SetVelocity(c.ballVelocity);
        // Any speed left from the case before would be counted as part of the impulse.
        BulletBody().SetVelocity({0, 0});
        Bullet().SetActive(true);
        UntilFired();
        // Read in the frame it fired, before any physics step: velocity = impulse / mass.
        Vec2 impulse = BulletBody().Velocity() * BulletBody().mass;
        EXPECT_NEAR(impulse.x, c.impulse.x, 1e-2);
        EXPECT_NEAR(impulse.y, c.impulse.y, 1e-2);
        Bullet().SetActive(false);
        Frames(1);
    }
}

TEST_F(GiantBulletSkill, HitsOrdinaryEnemiesWithAttackValue50) {
    struct Case {
        int kind;  // kind 4 is the knock-back kind here, tagged "EnemyZamt"
        int armour;
        bool removed;
    };
    // The armour must be strictly below 50 for the enemy to go: 49 is removed, 50 stays. The
    // knock-back kind follows the same limit.
    const Case cases[] = {{0, 49, true}, {0, 50, false}, {0, 60, false}, {4, 15, true}, {4, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", armour " << c.armour);
        // The ball rests far away; the bullet charges at the origin and is pushed by hand.
        Ball().transform().SetPosition({0, -15, 0});
        BallBody().SetVelocity({0, 0});
        Frames(1);
        Bullet().SetActive(true);
        // Has to come after the switch-on, which moves the bullet to the ball.
        Bullet().transform().SetPosition({0, 0, 0});
        UntilFired();
        SceneObject& enemy = Spawn(c.kind, {6, 0, 0});
        // Overrides the kind's own armour, so the limit can be tried without a special enemy.
        enemy.GetComponent<Enemy>()->ac = c.armour;
        // 20 units a second for half a second covers 10 units, enough to run through the enemy at
        // x 6.
        BulletBody().SetVelocity({20, 0});
        Seconds(0.5);
        EXPECT_EQ(!enemy.activeSelf(), c.removed);
        EXPECT_EQ(Hp(), 10);  // the bullet never harms the ball
        enemy.GetComponent<Enemy>()->ac = 5;
        // A survivor would otherwise stay in the bullet's path for the next case.
        if (enemy.activeSelf()) enemy.GetComponent<Enemy>()->Die();
        Bullet().SetActive(false);
        BulletBody().SetVelocity({0, 0});
        Frames(1);
    }
}

// The missing collider stops the firing before anything is switched over: the charge stays visible
// and the bullet hidden. A single error after 3.5 s shows that the attempt is not repeated each
// frame.
TEST_F(GiantBulletSkill, AChargeWithoutACapsuleNeverFires) {
    Destroy(Bullet().GetComponent<CapsuleCollider2D>());
    Frames(1);
    Bullet().SetActive(true);
    Seconds(3.5);
    EXPECT_FALSE(TheBullet().IsEmissive());
    EXPECT_FALSE(Find("Look").activeSelf());
    EXPECT_TRUE(Find("Charge").activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// ---- freeze field --------------------------------------------------------------------------------

class FreezeField : public skills::Arena {
protected:
    SceneObject& Field() { return Find("StopEnemy"); }
    SpriteRenderer& Circle() { return Get<SpriteRenderer>("StopEnemy"); }
};

TEST_F(FreezeField, CircleIsInvisibleForATenthOfASecondThenFaint) {
    Field().SetActive(true);
    // Already invisible without a frame having run, so the circle does not flash at its old alpha.
    EXPECT_EQ(Circle().color.a, 0);
    // Five frames, about 0.083 s; the three that follow bring it to about 0.133 s, so the change
    // at 0.1 s lies between the two looks.
    Seconds(0.08);
    EXPECT_EQ(Circle().color.a, 0);
    Seconds(0.05);
    EXPECT_FLOAT_EQ(Circle().color.a, 0.1f);
    EXPECT_FLOAT_EQ(Circle().color.r, 0.5f);  // colour kept
    EXPECT_FLOAT_EQ(Circle().color.b, 1.0f);
}

TEST_F(FreezeField, FollowsTheBall) {
    Field().SetActive(true);
    Ball().transform().SetPosition({7, -3, 0});
    Frames(1);
    EXPECT_EQ(Field().transform().Position(), Vec3(7, -3, 0));
}

TEST_F(FreezeField, AnEnemyEnteringStopsAtOnceAndIsReleasedWhenItLeaves) {
    Field().SetActive(true);
    Frames(1);
    SceneObject& enemy = Spawn(0, {8, 0, 0});
    auto& move = *enemy.GetComponent<EnemyMove>();
    // Unhindered, 10 units a second for 0.6 s would take it from 8 to 2, so ending beyond 2.5
    // shows that the field stopped it.
    enemy.GetComponent<RigidBody2D>()->SetVelocity({-10, 0});
    Seconds(0.6);
    EXPECT_TRUE(move.isStopMoving);
    EXPECT_NEAR(enemy.GetComponent<RigidBody2D>()->Speed(), 0, 1e-4);
    EXPECT_GT(enemy.transform().Position().x, 2.5f);  // stopped near the field's rim, before the ball

    // Pushed inside, it still slides: only the entry zeroes the velocity.
    enemy.GetComponent<RigidBody2D>()->SetVelocity({0, 1});
    Seconds(0.2);
    EXPECT_GT(enemy.GetComponent<RigidBody2D>()->Speed(), 0.5f);
    EXPECT_TRUE(move.isStopMoving);

    enemy.transform().SetPosition({15, 0, 0});
    // Two frames last about 0.033 s, long enough for a physics step to notice that the enemy has
    // left.
    Frames(2);
    EXPECT_FALSE(move.isStopMoving);
}

TEST_F(FreezeField, SwitchingTheFieldOffReleasesEveryoneInside) {
    Field().SetActive(true);
    Frames(1);
    // Three different kinds, the boss (5) among them, all within the field and clear of the ball
    // at the origin.
    std::vector<SceneObject*> inside = {&Spawn(0, {1.5f, 1.5f, 0}), &Spawn(4, {-1.5f, -1.5f, 0}),
                                        &Spawn(5, {0, 2, 0})};
    Frames(2);
    for (SceneObject* e : inside) EXPECT_TRUE(e->GetComponent<EnemyMove>()->isStopMoving) << e->name;
    // No enemy moves out here, so the release has to come from the switch-off itself.
    Field().SetActive(false);
    Frames(1);
    for (SceneObject* e : inside) EXPECT_FALSE(e->GetComponent<EnemyMove>()->isStopMoving) << e->name;
}

TEST_F(FreezeField, AnEnemySwitchedOffInsideIsReleased) {
    Field().SetActive(true);
    Frames(1);
    SceneObject& enemy = Spawn(2, {2, 0, 0});
    Frames(2);
    ASSERT_TRUE(enemy.GetComponent<EnemyMove>()->isStopMoving);
    // Die() switches the enemy off while the field stays on. Copies come from a pool, so a flag
    // left set would leave the enemy frozen when it is used again.
    enemy.GetComponent<Enemy>()->Die();
    Frames(1);
    EXPECT_FALSE(enemy.GetComponent<EnemyMove>()->isStopMoving);
}

}  // namespace
