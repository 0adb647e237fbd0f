/*
 * Checks the boss's hit points, its colour at two thresholds, the win, and the satellites it
 * gathers in timed waves. Bring takes a boss from the pool, sets it up and switches it on, which
 * starts the enable wave; UnderAttack then takes one hit point per call, and crossing a threshold
 * starts a further wave. Waves run side by side and differ by satellite kind and orbit radius, so
 * Satellites counts one kind at a time. Timing is checked at the last frame before a satellite is
 * due and at the frame it comes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatArena.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// A power of two adds up without rounding, so a wait ends on the same frame each time.
constexpr float kDt = 1.0f / 64;  // 0.3 s waits take 20 frames, 0.5 s 32, 1 s 64, 1.5 s 96, 3 s 192

class Boss : public combat::Arena {
protected:
    void Step(int frames) {
        for (int k = 0; k < frames; ++k) engine.Frame(kDt);
    }
    /// A boss copy placed at the origin, its hit points set from `count` (or never set), switched on.
    SceneObject& Bring(int count, bool set = true) {
        Ball().transform().SetPosition({-1000, 0, 0});  // out of the way of the chase
        SceneObject& copy = ObjectPooling::GetObject(5);
        // Set while the copy is still off, so that the enabling code meets finished hit points and
        // position.
        if (set) copy.GetComponent<BossEnemy>()->SetHp(count);
        copy.transform().SetPosition({0, 0, 0});
        copy.SetActive(true);
        return copy;
    }
    Color ColourOf(SceneObject& boss) { return boss.GetComponent<SpriteRenderer>()->color; }
    int Satellites(SceneObject& boss, int kind, int radius) {
        int n = 0;
        for (Transform* t : boss.transform().Children()) {
            SceneObject& o = t->gameObject();
            // Copies are told apart by their kind number in the name. A matching copy at the wrong
            // radius fails the test instead of being left out of the count.
            if (o.name != std::to_string(kind) + "(Clone)") continue;
            EnemyMove& move = *o.GetComponent<EnemyMove>();
            EXPECT_TRUE(move.isBossPrefab);
            EXPECT_EQ(move.Radius(), radius);
            EXPECT_FLOAT_EQ(o.GetComponent<RigidBody2D>()->mass, 1000);
            ++n;
        }
        return n;
    }
};

constexpr Color kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

}  // namespace

TEST_F(Boss, SetHpAndArmour) {
    SceneObject& copy = ObjectPooling::GetObject(5);
    BossEnemy& boss = *copy.GetComponent<BossEnemy>();
    // Three hit points per count, held between 15 and 30 on a fresh boss: 6 gives 18, -3 is raised
    // to 15 and 100 is cut to 30.
    const int setHp[][2] = {{5, 15}, {-3, 15}, {10, 30}, {100, 30}, {6, 18}, {9, 27}};
    for (auto& c : setHp) {
        BossEnemy fresh;
        fresh.SetHp(c[0]);
        EXPECT_EQ(fresh.GetHp(), c[1]) << c[0];
        EXPECT_EQ(fresh.GetHpMax(), c[1]) << c[0];
    }
    boss.SetHp(7);
    EXPECT_EQ(boss.GetHp(), 21);
    // A count between the limits adds to what the boss already has, so 21 + 21 = 42 goes past 30.
    // A count of 12 then sets 30 whatever was there before.
    boss.SetHp(7);
    EXPECT_EQ(boss.GetHp(), 42);
    boss.SetHp(12);
    EXPECT_EQ(boss.GetHp(), 30);
    EXPECT_EQ(boss.GetAc(), 25);
}

TEST_F(Boss, ThresholdsAtTwoThirdsAndOneThirdThenTheWin) {
    struct Case {
        int count, hpMax, green, red;
    } cases[] = {{0, 15, 10, 5}, {15, 30, 20, 10}};
    for (auto& c : cases) {
        SCOPED_TRACE("hpMax " + std::to_string(c.hpMax));
        SceneObject& copy = Bring(c.count);
        BossEnemy& boss = *copy.GetComponent<BossEnemy>();
        SceneObject& win = Find("WinPanel");
        // The previous case ended in a win and left the panel on.
        win.SetActive(false);
        for (int hp = c.hpMax - 1; hp >= 0; --hp) {
            boss.UnderAttack();
            EXPECT_EQ(boss.GetHp(), hp);
            EXPECT_EQ(TextOf("BossHpText"), std::to_string(hp));
            // The colour changes on reaching a threshold, not below it: with 15 hit points, 11 is
            // white, 10 is green and 5 is red.
            EXPECT_EQ(ColourOf(copy), hp > c.green ? kWhite : hp > c.red ? kGreen : kRed) << hp;
            EXPECT_EQ(win.activeSelf(), hp <= 0) << hp;
        }
        copy.GetComponent<Enemy>()->Die();
    }
}

TEST_F(Boss, EachThresholdStartsAnotherWave) {
    SceneObject& copy = Bring(0);
    BossEnemy& boss = *copy.GetComponent<BossEnemy>();
    for (int k = 0; k < 5; ++k) boss.UnderAttack();  // 10 of 15: green
    Step(20);
    EXPECT_EQ(Satellites(copy, 2, 13), 1);
    for (int k = 0; k < 5; ++k) boss.UnderAttack();  // 5 of 15: red
    Step(19);
    EXPECT_EQ(Satellites(copy, 2, 13), 1);
    // The first wave's second satellite is due 96 frames after its first, and only 40 have passed
    // since the wave began. This one must therefore belong to the second wave.
    Step(1);
    EXPECT_EQ(Satellites(copy, 2, 13), 2);
}

TEST_F(Boss, ABossNeverSetWinsAtTheFirstHitAndEveryHitAfter) {
    SceneObject& copy = Bring(0, false);
    BossEnemy& boss = *copy.GetComponent<BossEnemy>();
    boss.UnderAttack();
    // Without SetHp the boss starts at 0, so one hit gives -1 and already counts as a win. The
    // panel can't show the second win, so the log lines are counted.
    EXPECT_EQ(boss.GetHp(), -1);
    EXPECT_EQ(ColourOf(copy), kWhite);
    EXPECT_TRUE(Find("WinPanel").activeSelf());
    boss.UnderAttack();
    EXPECT_EQ(boss.GetHp(), -2);
    EXPECT_EQ(TextOf("BossHpText"), "-2");
    int wins = 0;
    for (auto& text : log.Texts()) wins += text == "GameWin";
    EXPECT_EQ(wins, 2);
}

TEST_F(Boss, EnableWaveFiftyAtSevenThenThirtyAtTen) {
    SceneObject& copy = Bring(5);
    Step(19);
    EXPECT_EQ(Satellites(copy, 0, 7), 0);
    Step(1);
    EXPECT_EQ(Satellites(copy, 0, 7), 1);
    // The first satellite came at frame 20 and the others follow every 32 frames: 48 more make 49,
    // and the next wait completes the 50.
    Step(32 * 48);
    EXPECT_EQ(Satellites(copy, 0, 7), 49);
    Step(32);
    EXPECT_EQ(Satellites(copy, 0, 7), 50);
    // The second part begins one 32-frame wait after the fiftieth satellite, then goes on every 64
    // frames.
    Step(31);
    EXPECT_EQ(Satellites(copy, 1, 10), 0);
    Step(1);
    EXPECT_EQ(Satellites(copy, 1, 10), 1);
    Step(64 * 29 - 1);
    EXPECT_EQ(Satellites(copy, 1, 10), 29);
    Step(1);
    EXPECT_EQ(Satellites(copy, 1, 10), 30);
    // Three more waits bring nothing, so both parts have ended at 30 and 50.
    Step(64 * 3);
    EXPECT_EQ(Satellites(copy, 1, 10), 30);
    EXPECT_EQ(Satellites(copy, 0, 7), 50);
}

TEST_F(Boss, ThresholdWaveTwentyAtThirteenThenTwentyAtSeventeen) {
    SceneObject& copy = Bring(0);
    BossEnemy& boss = *copy.GetComponent<BossEnemy>();
    for (int k = 0; k < 5; ++k) boss.UnderAttack();
    Step(20);
    EXPECT_EQ(Satellites(copy, 2, 13), 1);
    // Nineteen waits of 96 frames separate the first satellite from the twentieth, so one frame
    // short of that there are 19. The enable wave is running too, but it brings kinds 0 and 1,
    // which these counts ignore.
    Step(96 * 19 - 1);
    EXPECT_EQ(Satellites(copy, 2, 13), 19);
    Step(1);
    EXPECT_EQ(Satellites(copy, 2, 13), 20);
    Step(95);
    EXPECT_EQ(Satellites(copy, 3, 17), 0);
    Step(1);
    EXPECT_EQ(Satellites(copy, 3, 17), 1);
    // Kind 3 comes every 192 frames: one is present, and nineteen waits make 20.
    Step(192 * 19);
    EXPECT_EQ(Satellites(copy, 3, 17), 20);
    Step(192 * 2);
    EXPECT_EQ(Satellites(copy, 3, 17), 20);
    EXPECT_EQ(Satellites(copy, 2, 13), 20);
}
