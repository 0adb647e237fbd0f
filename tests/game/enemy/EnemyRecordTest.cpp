/*
 * Exercises one enemy's life between pool and scene, and a boss's hit points and armour. The
 * pooled tests load a scene whose pool serves kinds 0 and 1, take a copy, switch it on and call
 * Die, then look at where the copy ended up. The other tests build their objects by hand in an
 * otherwise empty engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/control/ObjectPooling.h"
#include "game/enemy/BossEnemy.h"
#include "game/enemy/Enemy.h"

using namespace engine;

namespace {

std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/game/core/" + name; }

class EnemyRecord : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ASSERT_TRUE(engine.LoadSceneNow(Fixture("pool_two_kinds.json"), LoadSceneMode::Single));
        pool = ObjectPooling::GetObjectPooling().Get();
    }
    Engine engine;
    // Borrowed from the loaded scene and null until SetUp has run, so the load has to succeed
    // first; the ASSERT there ends setup otherwise.
    ObjectPooling* pool = nullptr;
};

}  // namespace

TEST_F(EnemyRecord, WakingSetsTheInstanceAndDieQueuesTheCopyAtTheTailSwitchedOff) {
    SceneObject& copy = ObjectPooling::GetObject(1);
    copy.SetActive(true);
    Enemy* enemy = copy.GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(Enemy::GetInstance().Get(), enemy);
    EXPECT_EQ(enemy->GetAC(), 10);
    EXPECT_EQ(enemy->GetGrade(), 2);
    EXPECT_EQ(enemy->GetName(), 1);

    enemy->Die();
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(pool->QueuedCount(1), 500u);
    // Takes the 499 copies queued ahead, so the 500th request must return the copy Die has just
    // queued. Queued at the head, it would come out on the first call instead.
    for (int i = 0; i < 499; ++i) ObjectPooling::GetObject(1);
    EXPECT_EQ(&ObjectPooling::GetObject(1), &copy);
}

TEST_F(EnemyRecord, DieLeavesASatelliteUnderItsBossWithItsPose) {
    SceneObject& boss = SceneObject::Create("Boss");
    SceneObject& satellite = ObjectPooling::GetObject(0);
    // Reparented before it is switched on, so the enemy wakes as a child of the boss; Die must
    // then leave both parent and position alone.
    satellite.transform().SetParent(&boss.transform(), true);
    satellite.transform().SetPosition({7, 0, 0});
    satellite.SetActive(true);
    satellite.GetComponent<Enemy>()->Die();
    EXPECT_FALSE(satellite.activeSelf());
    EXPECT_EQ(satellite.transform().Parent(), &boss.transform());
    EXPECT_EQ(satellite.transform().Position(), Vec3(7, 0, 0));
}

TEST_F(EnemyRecord, DieWithAKindThePoolLacksKeepsTheObjectOn) {
    SceneObject& copy = ObjectPooling::GetObject(0);
    copy.SetActive(true);
    Enemy* enemy = copy.GetComponent<Enemy>();
    // Die picks the queue by this field. Kind 9 has none, and the copy staying active shows that
    // the lookup fails before the switch-off.
    enemy->name = 9;
    EXPECT_THROW(enemy->Die(), std::out_of_range);
    EXPECT_TRUE(copy.activeSelf());
}

TEST_F(EnemyRecord, SpriteRendererSwitchTogglesTheOwnRenderer) {
    SceneObject& o = SceneObject::Create("E");
    auto& enemy = o.AddComponent<Enemy>();
    EXPECT_THROW(enemy.SpriteRendererSwitch(false), std::runtime_error);
    auto& sprite = o.AddComponent<SpriteRenderer>();
    // The same enemy that just threw now succeeds, so a failed lookup does not stick.
    enemy.SpriteRendererSwitch(false);
    EXPECT_FALSE(sprite.enabled());
    enemy.SpriteRendererSwitch(true);
    EXPECT_TRUE(sprite.enabled());
}

TEST(BossEnemyRecord, SetHpFromTheStageCount) {
    struct Case {
        std::vector<int> counts;
        int hp;
    };
    // Counts up to 5 set 15 and counts from 10 set 30; those between add three times the count. So
    // {7, 7} gives 21 + 21 = 42, and a following 12 replaces that with 30 rather than adding to
    // it.
    const Case cases[] = {
        {{5}, 15}, {{-3}, 15}, {{10}, 30}, {{100}, 30}, {{6}, 18}, {{9}, 27}, {{7, 7}, 42}, {{7, 7, 12}, 30},
    };
    Engine engine;
    for (const Case& c : cases) {
        SceneObject& o = SceneObject::Create("Boss");
        auto& boss = o.AddComponent<BossEnemy>();
        EXPECT_EQ(boss.GetHp(), 0);
        for (int count : c.counts) boss.SetHp(count);
        EXPECT_EQ(boss.GetHp(), c.hp) << ::testing::PrintToString(c.counts);
        EXPECT_EQ(boss.GetHpMax(), c.hp);
    }
}

TEST(BossEnemyRecord, ArmourIsHitPointsClampedToTenToTwentyFive) {
    Engine engine;
    auto& boss = SceneObject::Create("Boss").AddComponent<BossEnemy>();
    EXPECT_EQ(boss.GetAc(), 10);  // fresh boss: 0 hit points
    // The order matters because one boss takes every count in turn: 6 gives 18 hit points, 9 adds
    // 27 for 45 (armour 25), 10 sets 30 (still 25), and 5 sets 15.
    const std::pair<int, int> cases[] = {{6, 18}, {9, 25}, {10, 25}, {5, 15}};
    for (auto [count, ac] : cases) {
        boss.SetHp(count);
        EXPECT_EQ(boss.GetAc(), ac) << "count " << count;
    }
}
