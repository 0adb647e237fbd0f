// The combat rule reached the way play reaches it: the ball is driven into enemies of the game's
// own templates (tests/fixtures/game/combat/contact.json) and the physics world reports the
// contacts; nothing here calls the rule directly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../enemy/CombatArena.h"
#include "engine/core/Transform.h"
#include "game/camera/CameraSaker.h"

using namespace engine;

namespace {

class ContactRoad : public combat::Arena {
protected:
    std::string SceneFile() const override { return "contact.json"; }

    RigidBody2D& BallBody() { return *Ball().GetComponent<RigidBody2D>(); }
    /// A still pooled copy of `kind` (its steering switched off) at `at`.
    SceneObject& Standing(int kind, Vec3 at) {
        SceneObject& copy = Spawn(kind, at);
        copy.GetComponent<EnemyMove>()->isDead = true;
        return copy;
    }
    /// Drives the ball from `gap` units to the left of `target` straight at it at `speed`, keeping
    /// that velocity every frame until `done` (at most 2 s); then parks the ball at rest.
    void Ram(SceneObject& target, float speed, float gap, const std::function<bool()>& done) {
        Vec3 at = target.transform().Position();
        Ball().transform().SetPosition({at.x - gap, at.y, 0});
        for (int f = 0; f < 120 && !done(); ++f) {
            BallBody().SetVelocity({speed, 0});
            engine.Frame(kFrame);
        }
        EXPECT_TRUE(done()) << "no contact at speed " << speed;
        BallBody().SetVelocity({0, 0});
        Ball().transform().SetPosition({at.x - 8, at.y - 6, 0});
        Frames(2);
    }
    /// Rams a standing kind-2 copy at speed 15 (its armour is 10) until it is removed.
    void Kill(int grade) {
        SceneObject& copy = Standing(2, {0, -12, 0});
        copy.GetComponent<Enemy>()->grade = grade;
        Ram(copy, 15, 2.5f, [&] { return !copy.activeSelf(); });
    }
    int Hp() { return ThePlayer().GetPlayerHp(); }

    combat::TraceRecorder trace;
};

}  // namespace

TEST_F(ContactRoad, TheKnockBackKindIsRammedLikeAnyOrdinaryEnemy) {
    // Kind 2 is tagged "EnemyZamt" in the game's data; armour 10, 10 points.
    SceneObject& fast = Standing(2, {0, -12, 0});
    ASSERT_EQ(fast.tag, "EnemyZamt");
    trace.Take();
    Ram(fast, 15, 2.5f, [&] { return !fast.activeSelf(); });
    EXPECT_FALSE(fast.activeSelf());
    EXPECT_EQ(TextOf("KillCountText"), "10");
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"EnemyHit"});

    SceneObject& slow = Standing(2, {0, -12, 0});
    Ram(slow, 5, 2.5f, [&] { return Hp() < 10; });
    EXPECT_EQ(Hp(), 9);
    EXPECT_TRUE(slow.activeSelf());
    EXPECT_EQ(CountChildren(slow, "CollisionEffect(Clone)"), 1);
    EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"PlayerHit"});
}

TEST_F(ContactRoad, TheBossArmourInAContactIsItsHitPointsClampedToTenAndTwentyFive) {
    SceneObject& bossObject = Find("Boss");
    BossEnemy& boss = *bossObject.GetComponent<BossEnemy>();
    struct Case {
        int setHp;     // SetHp's count: 3 gives 15 hit points (armour 15), 10 gives 30 (armour 25)
        float speed;   // the ball's attack value is its speed truncated
        bool bossHit;  // otherwise the ball loses a hit point to "BossHit"
    };
    const Case cases[] = {{3, 12.5f, false}, {3, 16.5f, true}, {10, 22.5f, false}, {10, 26.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.setHp << ", speed " << c.speed);
        boss.SetHp(c.setHp);
        int bossHp = boss.GetHp();
        int hp = Hp();
        trace.Take();
        Ram(bossObject, c.speed, 3, [&] { return boss.GetHp() != bossHp || Hp() != hp; });
        EXPECT_EQ(boss.GetHp(), c.bossHit ? bossHp - 1 : bossHp);
        EXPECT_EQ(Hp(), c.bossHit ? hp : hp - 1);
        if (!c.bossHit) {
            EXPECT_EQ(trace.Sounds(), std::vector<std::string>{"BossHit"});
        }
    }
}

TEST_F(ContactRoad, TheLevelFollowsTheRunningKillCountNotOneKillsPoints) {
    // Six kills of 10 points: the count passes 50 at the sixth, though no kill is worth more than 50.
    for (int k = 1; k <= 5; ++k) Kill(10);
    EXPECT_EQ(TextOf("KillCountText"), "50");
    EXPECT_EQ(ThePlayer().i, 1);
    Kill(10);
    EXPECT_EQ(TextOf("KillCountText"), "60");
    EXPECT_EQ(ThePlayer().i, 2);
    EXPECT_FLOAT_EQ(Ball().transform().LocalScale().x, 1.2f);
    EXPECT_EQ(TextOf("HpAddText"), "+15");
}

TEST_F(ContactRoad, EachLevelWidensTheCameraAndGrantsItsBonus) {
    const CameraSaker& saker = *CameraSaker::GetCameraSaker();
    struct Step {
        int grade;  // points of the kill
        int level;
        const char* popup;
        float lens;  // the virtual camera's lens once the zoom-out is over (9 in the scene)
        int hp;      // once the popup has granted its bonus
    };
    const Step steps[] = {
        {1, 1, "", 9, 10},       {50, 2, "+15", 10, 25},   {150, 3, "+20", 12, 45},
        {200, 4, "+25", 14, 70}, {250, 5, "+30", 16, 100},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "level " << s.level);
        Kill(s.grade);
        ASSERT_EQ(ThePlayer().i, s.level);
        if (*s.popup) {
            EXPECT_EQ(TextOf("HpAddText"), s.popup);
        }
        Seconds(5);
        EXPECT_NEAR(saker.GetCameraExpand(), s.lens, 1e-3);
        EXPECT_EQ(Hp(), s.hp);
    }
}
