#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/enemy/EnemyAtk.h"
#include "game/enemy/EnemyBullet.h"
#include "tests/game/player/SkillsArena.h"

using namespace engine;

namespace {

// Kind 1 of the fixture shoots; its bullets go under "Bullets". The ball rests at the origin.
class EnemyShooting : public skills::Arena {
protected:
    static constexpr int kShooter = 1;
    SceneObject& Bullets() { return Find("Bullets"); }
    int BulletCount() { return Bullets().transform().ChildCount(); }
    SceneObject& FirstBullet() { return Bullets().transform().GetChild(0)->gameObject(); }
    /// Steps until a bullet exists (at most 4 s); false when none came.
    bool UntilShot() {
        for (int k = 0; k < 240 && BulletCount() == 0; ++k) Frames(1);
        return BulletCount() > 0;
    }
};

TEST_F(EnemyShooting, AimTurnsTheBulletsUpAxisTowardTheBall) {
    struct Case {
        Vec3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 5, 0}, 0},      // straight up: no turn
        {{0, 0, 0}, {5, 0, 0}, -90},    // to the right
        {{0, 0, 0}, {-3, 0, 0}, 90},    // to the left
        {{4, 4, 0}, {0, 0, 0}, -225},   // down-left: atan2 gives -135
        {{2, 2, 0}, {2, 2, 0}, -90},    // on the ball: zero aim, flies along +x
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(EnemyAtk::AimRotation(c.from, c.to), c.degrees, 1e-3);
    }
}

TEST_F(EnemyShooting, FirstShotLeavesAfterThreeSecondsAimedAtTheBall) {
    Ball().transform().SetPosition({-6, -8, 0});
    SceneObject& shooter = Spawn(kShooter, {0, 0, 0});
    Seconds(2.9);
    EXPECT_EQ(BulletCount(), 0);
    ASSERT_TRUE(UntilShot());
    Transform& b = FirstBullet().transform();
    EXPECT_NEAR(b.Position().x, 0, 0.5);  // fired from the shooter, flown at most a frame
    EXPECT_NEAR(b.Position().y, 0, 0.5);
    EXPECT_NEAR(b.Up().x, -0.6f, 1e-4);
    EXPECT_NEAR(b.Up().y, -0.8f, 1e-4);
    EXPECT_EQ(FirstBullet().GetComponent<EnemyBullet>()->Speed(), 14);
    // 14 units per second along its up axis.
    Vec3 start = b.Position();
    Seconds(0.25);
    EXPECT_NEAR((b.Position() - start).Length(), 3.5f, 0.05f);
    EXPECT_TRUE(shooter.activeSelf());
}

TEST_F(EnemyShooting, ABulletReachingTheBallCostsAHitPointWithPlayerHitAndGoes) {
    Spawn(kShooter, {0, 8, 0});
    ASSERT_TRUE(UntilShot());
    Seconds(1);
    EXPECT_EQ(Hp(), 9);
    EXPECT_EQ(BulletCount(), 0);
    std::vector<std::string> expected{"PlayerHit"};
    EXPECT_EQ(sounds.Clips(), expected);
}

TEST_F(EnemyShooting, ABulletPassesThroughEnemies) {
    SceneObject& between = Spawn(2, {0, 4, 0});
    Spawn(kShooter, {0, 8, 0});
    ASSERT_TRUE(UntilShot());
    Seconds(1);
    EXPECT_EQ(Hp(), 9);
    EXPECT_TRUE(between.activeSelf());
}

TEST_F(EnemyShooting, AWallDestroysTheBullet) {
    // The wall stands at x 30; the ball waits behind it.
    Ball().transform().SetPosition({40, 0, 0});
    Spawn(kShooter, {25, 0, 0});
    ASSERT_TRUE(UntilShot());
    Seconds(1);
    EXPECT_EQ(BulletCount(), 0);
    EXPECT_EQ(Hp(), 10);
}

TEST_F(EnemyShooting, ShotsFollowEveryThreeSecondsWhileActive) {
    Spawn(kShooter, {0, 8, 0});
    Seconds(9.7);  // shots at 3, 6 and 9 s, each landing about half a second later
    EXPECT_EQ(Hp(), 7);
}

TEST_F(EnemyShooting, SwitchedOffDuringItsWaitItFiresOnceMoreThenStops) {
    SceneObject& shooter = Spawn(kShooter, {0, 8, 0});
    Seconds(1);
    shooter.GetComponent<Enemy>()->Die();  // back in its queue, switched off where it lies
    ASSERT_TRUE(UntilShot());
    EXPECT_NEAR(FirstBullet().transform().Position().y, 8, 0.5);
    Seconds(10);
    EXPECT_EQ(Hp(), 9);  // that one shot, nothing after it
}

TEST_F(EnemyShooting, SwitchedOffAndOnWithinOneWaitItFiresTwiceEveryThreeSeconds) {
    SceneObject& shooter = Spawn(kShooter, {0, 8, 0});
    Seconds(1);
    shooter.SetActive(false);
    shooter.SetActive(true);
    // Old routine: shots at 3 and 6 s; new one: 4 and 7 s; each lands about 0.53 s later.
    Seconds(6.4);
    EXPECT_EQ(Hp(), 7);
    Seconds(0.5);
    EXPECT_EQ(Hp(), 6);
}

TEST_F(EnemyShooting, APausedGameHoldsShootersAndBullets) {
    Spawn(kShooter, {0, 8, 0});
    ASSERT_TRUE(UntilShot());
    Vec3 at = FirstBullet().transform().Position();
    Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(FirstBullet().transform().Position(), at);
    EXPECT_EQ(BulletCount(), 1);
    Time::SetTimeScale(1);
    Seconds(1);
    EXPECT_EQ(Hp(), 9);
}

}  // namespace
