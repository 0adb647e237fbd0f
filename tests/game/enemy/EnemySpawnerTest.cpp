/*
 * Exercises the spawner in a full combat scene: the kill count, the boss hit-point bar, the
 * sliding introduction popup and the hand-over from one spawn stage to the next. Tests call the
 * spawner directly, advance the engine by a fixed number of frames, and then read texts, the
 * segment list, pooled copies or the event trace. Expected values are tied to frame counts, so a
 * changed wait or a changed order of steps inside a stage shows up as a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "CombatArena.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/RoleIntroductionPanel.h"

using namespace engine;

namespace {

// An exact binary frame time, so that waits end in predictable frames: 0.1 s takes 7 frames.
constexpr float kDt = 1.0f / 64;

class SpawnerTest : public combat::Arena {
protected:
    // Small frames suit the bar and the slide, whose waits are fractions of a second; stage tests
    // go through Fast, which uses frames of 0.25 s to cover minutes cheaply.
    void Step(int frames, float dt = kDt) {
        for (int k = 0; k < frames; ++k) engine.Frame(dt);
    }
    /// Runs scaled seconds in frames of 0.25 s (the stages wait whole seconds between spawns, so a
    /// wait of n seconds started outside a frame ends in the 4n-th frame after it).
    void Fast(double seconds) { Step(static_cast<int>(std::lround(seconds / 0.25)), 0.25f); }
    /// Lets the introduction panel's preloading pass (six records, 0.6 s) finish first.
    void AfterPreloading() { Step(64); }
    // Taking the trace also empties it, so each call reports only what was switched on since the
    // last take, in order. Tests take and drop the trace first to shed earlier events.
    std::vector<std::string> Activations() {
        std::vector<std::string> names;
        for (auto& e : trace.Take())
            if (e["event"] == "activate") names.push_back(e["object"].get<std::string>());
        return names;
    }
    // Looks only at direct children of the pool, so a copy moved under another parent is not
    // counted.
    int ActiveCopies(const std::string& name) {
        int n = 0;
        for (Transform* c : ObjectPooling::GetObjectPooling()->transform().Children())
            if (c->gameObject().name == name && c->gameObject().activeSelf()) ++n;
        return n;
    }
    combat::TraceRecorder trace;
};

}  // namespace

// ---- kill count ------------------------------------------------------------------------------

TEST_F(SpawnerTest, KillCountShowsTheRunningTotalAndPassesItToTheLevelCheck) {
    EXPECT_EQ(TextOf("KillCountText"), "击杀");  // the scene's own text until the first kill
    struct Kill {
        int grade;
        const char* text;
        int level;
    } kills[] = {{5, "5", 1}, {3, "8", 1}, {0, "8", 1}, {-10, "-2", 1}, {55, "53", 2}, {-100, "-47", 2}};
    // The totals run 5, 8, 8, -2, 53, -47. The level rises to 2 at 53 and stays there when the
    // total falls below zero.
    for (auto& k : kills) {
        // Overwriting the text first proves that each kill writes it, even grade 0, which leaves
        // the total at 8.
        Find("KillCountText").GetComponent<Text>()->SetText("stale");
        Spawner().IncreaseKillCount(k.grade);
        EXPECT_EQ(TextOf("KillCountText"), k.text) << "grade " << k.grade;
        EXPECT_EQ(ThePlayer().i, k.level) << "grade " << k.grade;
    }
    EXPECT_EQ(Spawner().killCount, -47);
}

TEST_F(SpawnerTest, KillCountWithoutItsTextCountsButRunsNoLevelCheck) {
    allowErrors = true;
    Destroy(Find("KillCountText"));
    Step(1);
    // The total is raised before the text is touched, and the level check comes after it. The
    // throw therefore leaves the count at 5 but the level at 0, where the same 5 with a text
    // present gives level 1.
    EXPECT_THROW(Spawner().IncreaseKillCount(5), MissingReference);
    EXPECT_EQ(Spawner().killCount, 5);
    EXPECT_EQ(ThePlayer().i, 0);
}

// ---- boss hit-point bar ----------------------------------------------------------------------

TEST_F(SpawnerTest, BarBuildsThreeColouredPassesOneSegmentATenthApart) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, teal{0, 1, 0.745f, 1};
    // Each row is a count and the hit points it must give: three per count, held between 15 and
    // 30, so 7 gives 21 while 0 gives 15 and 15 gives 30.
    const int cases[][2] = {{0, 15}, {7, 21}, {15, 30}, {5, 15}, {10, 30}, {-3, 15}};
    Transform& bar = Find("BossHpBar").transform();
    for (auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c[0]));
        for (auto& s : Spawner().bossHpList)
            if (s) Destroy(*s);
        // Destroyed segments stay in the list as empty references, so it must be cleared for the
        // size checks of the next row to start from zero.
        Spawner().bossHpList.clear();
        Step(1);

        Spawner().StartBossHpUI(c[0]);
        EXPECT_EQ(TextOf("BossHpText"), std::to_string(c[1]));
        EXPECT_EQ(Spawner().bossHpList.size(), 1u);  // the first at once
        for (int k = 1; k < c[1]; ++k) {
            // Six frames of 1/64 s are 0.094 s, still short of the 0.1 s wait; the seventh passes
            // it and adds exactly one segment.
            Step(6);
            EXPECT_EQ(Spawner().bossHpList.size(), static_cast<size_t>(k));
            Step(1);
            ASSERT_EQ(Spawner().bossHpList.size(), static_cast<size_t>(k + 1));
        }
        // Almost three more waits go by here, which shows that the build stops at the full count.
        Step(20);
        ASSERT_EQ(Spawner().bossHpList.size(), static_cast<size_t>(c[1]));
        EXPECT_EQ(bar.ChildCount(), c[1]);
        // With 15 hit points a third is 5: segments 0 to 4 are red, 5 to 9 green and 10 to 14
        // teal.
        const int third = c[1] / 3;
        for (int k = 0; k < c[1]; ++k) {
            SceneObject& segment = *Spawner().bossHpList[k];
            EXPECT_TRUE(segment.activeSelf());
            EXPECT_EQ(segment.transform().Parent(), &bar);
            EXPECT_EQ(bar.GetChild(k), &segment.transform());
            EXPECT_EQ(segment.GetComponent<Image>()->color, k < third ? red : k < 2 * third ? green : teal) << k;
        }
    }
}

TEST_F(SpawnerTest, HitsCutTheBarBackFromItsEnd) {
    Spawner().StartBossHpUI(0);
    Step(15 * 7);
    auto& list = Spawner().bossHpList;
    ASSERT_EQ(list.size(), 15u);
    auto alive = [&] {
        int n = 0;
        for (auto& s : list) n += s ? 1 : 0;
        return n;
    };
    // Each row is the hit points left and the segments that must remain. A value above the current
    // length, such as 20 after 14 or 10 after 9, changes the text but brings nothing back, and -1
    // is accepted with no segment left to remove.
    const int hits[][2] = {{14, 14}, {20, 14}, {9, 9}, {10, 9}, {0, 0}, {-1, 0}};
    for (auto& h : hits) {
        Spawner().BossHpUIChange(h[0]);
        Step(1);
        EXPECT_EQ(TextOf("BossHpText"), std::to_string(h[0]));
        EXPECT_EQ(alive(), h[1]) << "after " << h[0];
        for (int k = 0; k < h[1]; ++k) EXPECT_TRUE(list[k]) << k;
        EXPECT_EQ(list.size(), 15u);
    }
}

TEST_F(SpawnerTest, AHitDuringTheBuildLeavesTheLaterSegments) {
    Spawner().StartBossHpUI(0);
    Step(2 * 7);
    ASSERT_EQ(Spawner().bossHpList.size(), 3u);
    // With three segments built, one hit point left removes indexes 1 and 2. The build goes on
    // appending at index 3, so the gap stays and twelve later segments still appear.
    Spawner().BossHpUIChange(1);
    Step(13 * 7 + 5);
    auto& list = Spawner().bossHpList;
    ASSERT_EQ(list.size(), 15u);
    EXPECT_TRUE(list[0]);
    EXPECT_FALSE(list[1]);
    EXPECT_FALSE(list[2]);
    for (int k = 3; k < 15; ++k) EXPECT_TRUE(list[k]) << k;
}

// ---- enemy-introduction slide ----------------------------------------------------------------

TEST_F(SpawnerTest, SlideStepsDownHoldsThreeSecondsAndComesBack) {
    RectTransform& rect = *Find("RolePopup").GetComponent<RectTransform>();
    // Each row is moveCount and the steps in each direction: whole steps of 8 units, so 100 gives
    // 12 and the remainder is dropped. Values below 8, even negative ones, still give one step.
    const int cases[][2] = {{400, 50}, {100, 12}, {7, 1}, {0, 1}, {-20, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE("moveCount " + std::to_string(c[0]));
        Spawner().moveCount = c[0];
        const Vec2 start = rect.AnchoredPosition();
        Spawner().PopupEffect();
        EXPECT_TRUE(Spawner().OnOff);
        // The count of downward steps starts at 1 because PopupEffect makes the first move before
        // it returns, ahead of any frame counted here.
        int down = 1, up = 0, frames = 0, lastDown = 0, firstUp = -1;
        Vec2 at = rect.AnchoredPosition();
        EXPECT_FLOAT_EQ(at.y, start.y - 8);  // the first step within the call
        // The frame limit ends the loop if the slide never finishes; the longest row needs about
        // 300 frames.
        while (Spawner().OnOff && frames < 1000) {
            Step(1);
            ++frames;
            Vec2 now = rect.AnchoredPosition();
            EXPECT_FLOAT_EQ(now.x, start.x);
            if (now.y < at.y) {
                EXPECT_FLOAT_EQ(now.y, at.y - 8);
                ++down;
                lastDown = frames;
            } else if (now.y > at.y) {
                EXPECT_FLOAT_EQ(now.y, at.y + 8);
                if (firstUp < 0) firstUp = frames;
                ++up;
            }
            at = now;
        }
        EXPECT_EQ(down, c[1]);
        EXPECT_EQ(up, c[1]);
        EXPECT_EQ(lastDown, c[1] - 1);  // one 0.01 s wait (one frame) between steps
        EXPECT_EQ(firstUp - lastDown, 192);  // 3 s
        EXPECT_EQ(rect.AnchoredPosition(), start);
        EXPECT_FALSE(Spawner().OnOff);
    }
}

TEST_F(SpawnerTest, ASecondIntroductionDuringASlideChangesTheContentOnly) {
    RectTransform& rect = *Find("RolePopup").GetComponent<RectTransform>();
    const Vec2 start = rect.AnchoredPosition();
    AfterPreloading();
    Spawner().PopupProperty(0);
    Step(30);
    EXPECT_EQ(TextOf("EnemyAc"), "ac0");
    Spawner().PopupProperty(4);
    EXPECT_EQ(TextOf("EnemyAc"), "ac4");
    EXPECT_EQ(TextOf("Details"), "details4");
    // Five seconds outlast the slide. Ending exactly at the start position shows that the second
    // call added no movement of its own.
    Step(64 * 5);
    EXPECT_FALSE(Spawner().OnOff);
    EXPECT_EQ(rect.AnchoredPosition(), start);
}

TEST_F(SpawnerTest, AnInactivePopupIsSwitchedOnBeforeItSlides) {
    SceneObject& popup = Find("RolePopup");
    popup.SetActive(false);
    Spawner().PopupEffect();
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_TRUE(Spawner().OnOff);
}

// ---- stages ----------------------------------------------------------------------------------

TEST_F(SpawnerTest, RandomPosstionCoversWholeNumbersInsideTheArea) {
    std::set<int> xs, ys;
    // With 80 possible x values, 20000 draws give each about 250 hits, so a missing value means a
    // wrong range and not bad luck. Both ends, -40 and 39, must turn up.
    for (int k = 0; k < 20000; ++k) {
        Vec3 p = Spawner().RandomPosstion();
        ASSERT_EQ(p.x, std::floor(p.x));
        ASSERT_EQ(p.y, std::floor(p.y));
        ASSERT_GE(p.x, -40);
        ASSERT_LE(p.x, 39);
        ASSERT_GE(p.y, -25);
        ASSERT_LE(p.y, 24);
        ASSERT_EQ(p.z, 0);
        xs.insert(static_cast<int>(p.x));
        ys.insert(static_cast<int>(p.y));
    }
    EXPECT_EQ(xs.size(), 80u);
    EXPECT_EQ(ys.size(), 50u);
}

TEST_F(SpawnerTest, WithTheGateClosedNothingSpawnsAndNoThemePlays) {
    Fast(10);
    EXPECT_EQ(ActiveCopies("0(Clone)"), 0);
    for (auto& e : trace.Take()) EXPECT_NE(e["event"], "sound");
}

TEST_F(SpawnerTest, StageTwoEndsByStartingStageThreeThenTheThemeAtPitchOnePointOne) {
    AudioSource& music = *Find("music").GetComponent<AudioSource>();
    AfterPreloading();
    trace.Take();
    Spawner().SpawnEnemy2();
    EXPECT_EQ(Activations(), std::vector<std::string>({"1(Clone)"}));
    EXPECT_EQ(TextOf("EnemyAc"), "ac1");
    // The first copy comes within the call. Copies at 0, 2, 4 and so on up to 96 s make the 49
    // expected here, and the 50th falls in the single frame run below.
    Fast(97.75);
    EXPECT_EQ(ActiveCopies("1(Clone)"), 49);
    EXPECT_FLOAT_EQ(music.pitch, 1.0f);
    trace.Take();
    Fast(0.25);
    std::vector<std::string> order;
    for (auto& e : trace.Take()) {
        if (e["event"] == "activate") order.push_back(e["object"].get<std::string>());
        if (e["event"] == "sound") order.push_back("sound " + e["clip"].get<std::string>());
    }
    EXPECT_EQ(order, std::vector<std::string>({"1(Clone)", "2(Clone)", "3(Clone)", "sound Theme"}));
    EXPECT_FLOAT_EQ(music.pitch, 1.1f);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(SpawnerTest, StageThreeHandsOverToStageFourBetweenItsKindTwoAndKindThree) {
    AfterPreloading();
    trace.Take();
    Spawner().SpawnEnemy3();
    EXPECT_EQ(Activations(), std::vector<std::string>({"2(Clone)", "3(Clone)"}));
    EXPECT_EQ(TextOf("EnemyAc"), "ac2");
    // Kind 2 at 0, 5, 10 and so on up to 95 s makes 20 copies; the next is due at 100 s, in the
    // last frame of this test.
    Fast(99.75);
    EXPECT_EQ(ActiveCopies("2(Clone)"), 20);
    EXPECT_EQ(ActiveCopies("3(Clone)"), 2);
    EXPECT_EQ(ActiveCopies("4(Clone)"), 0);
    // Switched off, the popup shows in the trace where stage 4's introduction switches it on.
    Find("RolePopup").SetActive(false);
    trace.Take();
    Fast(0.25);
    // The order is the point: stage 4 introduces and spawns its first enemy inside the same frame,
    // after kind 2 and before kind 3.
    EXPECT_EQ(Activations(), std::vector<std::string>({"2(Clone)", "RolePopup", "4(Clone)", "3(Clone)"}));
}

TEST_F(SpawnerTest, WithoutAPoolTheFirstStageEndsQuietly) {
    // An empty role table keeps the introduction itself from reaching the pool.
    Find("RolePopup").GetComponent<RoleIntroductionPanel>()->roles.clear();
    Destroy(Find("ObjectPooling"));
    Step(1);
    Spawner().SpawnEnemy();
    Fast(60);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (auto& name : Activations()) EXPECT_NE(name.find("(Clone)"), 0u);
}

namespace {

struct BossStageCase {
    int survivors;
    int bossHp;
};

class BossStage : public SpawnerTest, public ::testing::WithParamInterface<BossStageCase> {};

}  // namespace

TEST_P(BossStage, SurvivorsOfKindThreeSetTheBossAndItsBar) {
    const BossStageCase c = GetParam();
    AudioSource& music = *Find("music").GetComponent<AudioSource>();
    // Starts from the raised pitch so that the reset to 1.0 at the boss's arrival can be seen.
    music.pitch = 1.1f;
    Ball().transform().SetPosition({25, -22, 0});  // out of the boss's way
    SceneObject& wanderer = Spawn(0, {5, 5, 0});
    // Placed at y -20 so that the ring filter, which keeps only y above -15, leaves them out; with
    // the ring's 12 they make the 15 expected.
    for (int k = 0; k < 3; ++k) Spawn(3, {-30.0f + 4 * k, -20, 0});  // stage 3's kind-3 enemies

    Spawner().SpawnEnemy5();
    // Rounds to 88 frames, which is 22 s; the boss arrives within the next 2 s.
    Fast(22.1);
    ASSERT_EQ(ActiveCopies("3(Clone)"), 15);
    // The ring stands around the origin, clockwise from (0, 7).
    std::vector<Vec3> ring;
    for (Transform* t : ObjectPooling::GetObjectPooling()->transform().Children())
        if (t->gameObject().name == "3(Clone)" && t->gameObject().activeSelf() && t->Position().y > -15)
            ring.push_back(t->Position());
    ASSERT_EQ(ring.size(), 12u);
    // Twelve enemies on a circle of radius 7 stand 30 degrees apart: number 1 is at (7 sin 30, 7
    // cos 30) = (3.5, 6.062) and number 3 at (7, 0). The pool's child order must match the spawn
    // order for these indexes to hold.
    EXPECT_NEAR(ring[0].x, 0, 1e-4);
    EXPECT_NEAR(ring[0].y, 7, 1e-4);
    EXPECT_NEAR(ring[1].x, 3.5f, 1e-3);
    EXPECT_NEAR(ring[1].y, 6.062f, 1e-3);
    EXPECT_NEAR(ring[3].x, 7, 1e-4);
    EXPECT_NEAR(ring[11].x, -3.5f, 1e-3);

    // Leaves exactly the wanted survivors: for 7, eight of the 15 are killed.
    int toKill = 15 - c.survivors;
    for (Transform* t : ObjectPooling::GetObjectPooling()->transform().Children()) {
        SceneObject& o = t->gameObject();
        if (toKill > 0 && o.name == "3(Clone)" && o.activeSelf()) {
            o.GetComponent<Enemy>()->Die();
            --toKill;
        }
    }
    EXPECT_FALSE(Find("BossHpPanel").activeSelf());
    trace.Take();
    Fast(2);

    SceneObject* boss = nullptr;
    for (Transform* t : ObjectPooling::GetObjectPooling()->transform().Children())
        if (t->gameObject().name == "5(Clone)" && t->gameObject().activeSelf()) boss = &t->gameObject();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetComponent<BossEnemy>()->GetHp(), c.bossHp);
    // Survivors only feed the boss's hit points; they are switched off too when it arrives.
    EXPECT_EQ(ActiveCopies("3(Clone)"), 0);
    EXPECT_FALSE(wanderer.activeSelf());  // the arena is cleared
    EXPECT_TRUE(Find("BossHpPanel").activeSelf());
    EXPECT_EQ(TextOf("BossHpText"), std::to_string(c.bossHp));
    EXPECT_LT(Spawner().bossHpList.size(), static_cast<size_t>(c.bossHp));  // still being built
    EXPECT_FLOAT_EQ(music.pitch, 1.0f);
    std::vector<std::string> sounds;
    for (auto& e : trace.Take())
        if (e["event"] == "sound") sounds.push_back(e["clip"].get<std::string>());
    EXPECT_EQ(sounds, std::vector<std::string>{"BossBgm"});
    EXPECT_FALSE(Spawner().isSpawnEnemy);
    // Enough for the longest bar, 30 segments at seven frames each.
    Step(30 * 7);
    EXPECT_EQ(Spawner().bossHpList.size(), static_cast<size_t>(c.bossHp));
}

INSTANTIATE_TEST_SUITE_P(Counts, BossStage,
                         ::testing::Values(BossStageCase{0, 15}, BossStageCase{7, 21}, BossStageCase{15, 30}));
