/*
 * These tests load a JSON scene into a fresh engine, let the pool in it build itself, and then
 * check which objects the static take and return calls hand out. The pool's child transforms are
 * the yardstick: copies are parented in the order they are made, 500 per kind, so copy n of kind k
 * is child k * 500 + n. The calls reach the pool through its registered instance, so a scene must
 * be loaded before the first take. Several tests first drain a kind with 500 takes, so that the
 * next return is alone in its queue.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/control/ObjectPooling.h"
#include "game/enemy/Enemy.h"

using namespace engine;

namespace {

std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/game/core/" + name; }

class ObjectPool : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    // The ASSERT macros need a function that returns void, so the pool is handed over through the
    // member instead of a return value.
    void Load(const std::string& fixture) {
        ASSERT_TRUE(engine.LoadSceneNow(Fixture(fixture), LoadSceneMode::Single));
        pool = ObjectPooling::GetObjectPooling().Get();
        ASSERT_NE(pool, nullptr);
    }
    Transform& PoolTransform() { return pool->transform(); }

    LogCapture log;
    Engine engine;
    // Not owned: the object belongs to the loaded scene and goes away with it.
    ObjectPooling* pool = nullptr;
};

}  // namespace

TEST_F(ObjectPool, BuildsFiveHundredSwitchedOffCopiesPerKindInOrder) {
    Load("pool_two_kinds.json");
    ASSERT_EQ(PoolTransform().ChildCount(), 1000);
    for (int i = 0; i < 1000; ++i) {
        SceneObject& c = PoolTransform().GetChild(i)->gameObject();
        // Child 499 is the last copy of kind 0 and child 500 the first of kind 1.
        EXPECT_EQ(c.name, i < 500 ? "Zero(Clone)" : "One(Clone)");
        ASSERT_FALSE(c.activeSelf());
    }
    // The copy keeps the template's world position under the pool.
    EXPECT_EQ(PoolTransform().GetChild(0)->Position(), Vec3(2, 3, 0));
    EXPECT_EQ(pool->QueuedCount(0), 500u);
    EXPECT_EQ(pool->QueuedCount(1), 500u);
}

// Each kind has its own queue: the take of kind 1 in between does not move kind 0 on, whose second
// take is child 1.
TEST_F(ObjectPool, FirstTakeIsTheFirstCopyMadeForTheKind) {
    Load("pool_two_kinds.json");
    EXPECT_EQ(&ObjectPooling::GetObject(0), &PoolTransform().GetChild(0)->gameObject());
    EXPECT_EQ(&ObjectPooling::GetObject(1), &PoolTransform().GetChild(500)->gameObject());
    EXPECT_EQ(&ObjectPooling::GetObject(0), &PoolTransform().GetChild(1)->gameObject());
}

TEST_F(ObjectPool, EmptyQueueMakesANewCopyThatJoinsOnlyWhenReturned) {
    Load("pool_two_kinds.json");
    // Takes the 500 prebuilt copies, so the next take finds the queue empty.
    for (int i = 0; i < 500; ++i) ObjectPooling::GetObject(1).SetActive(true);
    EXPECT_EQ(pool->QueuedCount(1), 0u);

    SceneObject& extra = ObjectPooling::GetObject(1);
    EXPECT_EQ(extra.name, "One(Clone)");
    EXPECT_FALSE(extra.activeSelf());
    EXPECT_EQ(extra.transform().Parent(), &PoolTransform());
    // The spare copy is parented under the pool like the others, 1000 + 1, but it is not queued:
    // it goes straight to the caller.
    EXPECT_EQ(PoolTransform().ChildCount(), 1001);
    EXPECT_EQ(pool->QueuedCount(1), 0u);

    ObjectPooling::ReturnObject(extra, 1);
    EXPECT_EQ(pool->QueuedCount(1), 1u);
    EXPECT_EQ(&ObjectPooling::GetObject(1), &extra);
}

// The queue is first in, first out by time of return. Child 7 goes back before child 3 and so
// comes out first, although its child index is higher.
TEST_F(ObjectPool, CopiesComeOutInTheOrderTheyWereReturned) {
    Load("pool_two_kinds.json");
    for (int i = 0; i < 500; ++i) ObjectPooling::GetObject(0);
    SceneObject& a = PoolTransform().GetChild(7)->gameObject();
    SceneObject& b = PoolTransform().GetChild(3)->gameObject();
    ObjectPooling::ReturnObject(a, 0);
    ObjectPooling::ReturnObject(b, 0);
    EXPECT_EQ(&ObjectPooling::GetObject(0), &a);
    EXPECT_EQ(&ObjectPooling::GetObject(0), &b);
}

// A return adds an entry without looking for an earlier one, so two returns of one object make two
// entries. Callers must return a copy once per take, or two users end up sharing it.
TEST_F(ObjectPool, DoubleReturnHandsTheSameObjectOutTwice) {
    Load("pool_two_kinds.json");
    for (int i = 0; i < 500; ++i) ObjectPooling::GetObject(0);
    SceneObject& copy = PoolTransform().GetChild(0)->gameObject();
    ObjectPooling::ReturnObject(copy, 0);
    ObjectPooling::ReturnObject(copy, 0);
    EXPECT_EQ(&ObjectPooling::GetObject(0), &copy);
    EXPECT_EQ(&ObjectPooling::GetObject(0), &copy);
}

// The kind passed to the return call picks the queue; the object's own origin is not compared with
// it. A copy of kind 0 returned as kind 1 is then served as kind 1.
TEST_F(ObjectPool, ReturnUnderAnotherKindAndActiveStateIsLeftAlone) {
    Load("pool_two_kinds.json");
    SceneObject& zero = ObjectPooling::GetObject(0);
    zero.SetActive(true);
    // With kind 1 drained, the foreign copy is its only entry and must be the next one out.
    for (int i = 0; i < 500; ++i) ObjectPooling::GetObject(1);
    ObjectPooling::ReturnObject(zero, 1);
    EXPECT_TRUE(zero.activeSelf());  // the returner switches it off, not the pool
    EXPECT_EQ(&ObjectPooling::GetObject(1), &zero);
}

TEST_F(ObjectPool, UnknownKindAndTemplateIndexFail) {
    Load("pool_two_kinds.json");
    // Two templates give kinds 0 and 1, so 2 is the first index past the end.
    EXPECT_THROW(ObjectPooling::GetObject(2), std::out_of_range);
    EXPECT_THROW(ObjectPooling::GetObject(-1), std::out_of_range);
    SceneObject& copy = ObjectPooling::GetObject(0);
    EXPECT_THROW(ObjectPooling::ReturnObject(copy, 6), std::out_of_range);
    // 500 less the one successful take: the calls that threw changed nothing in this queue.
    EXPECT_EQ(pool->QueuedCount(0), 499u);

    SceneObject& t1 = pool->GetEnemyPrefab(1);
    EXPECT_EQ(t1.name, "One");  // the template itself, not a copy
    EXPECT_EQ(t1.transform().Parent(), nullptr);
    EXPECT_THROW(pool->GetEnemyPrefab(2), std::out_of_range);
    EXPECT_THROW(pool->GetEnemyPrefab(-1), std::out_of_range);
}

// Kind 11 is a special case: it is copied from template 0, not from the template at its own index.
// Kind 10 still follows the plain rule, which the T10 check pins down.
TEST_F(ObjectPool, TwelveTemplatesBuildKindElevenFromTemplateZero) {
    Load("pool_twelve.json");
    EXPECT_EQ(PoolTransform().ChildCount(), 12 * 500);
    EXPECT_EQ(ObjectPooling::GetObject(10).name, "T10(Clone)");
    SceneObject& eleven = ObjectPooling::GetObject(11);
    EXPECT_EQ(eleven.name, "T0(Clone)");
    ASSERT_NE(eleven.GetComponent<Enemy>(), nullptr);
    // This is the number held by the Enemy component, separate from the object's text name checked
    // above.
    EXPECT_EQ(eleven.GetComponent<Enemy>()->name, 0);
}

// Building runs in template order, so kind 0 is complete before the empty entry at index 1 stops
// it. The scene load still succeeds, and kind 1 is left without a queue, hence the out_of_range.
TEST_F(ObjectPool, EmptyTemplateEntryIsReportedAndEndsTheBuild) {
    Load("pool_broken_template.json");
    EXPECT_TRUE(log.Contains("ObjectPooling on 'Pool', field 'enemyPrefab': index 1 is empty (in ObjectPooling.Awake on 'Pool')"))
        << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(pool->QueuedCount(0), 500u);
    EXPECT_THROW(ObjectPooling::GetObject(1), std::out_of_range);
}

TEST_F(ObjectPool, DestroyedCopyIsNeverHandedOut) {
    Load("pool_two_kinds.json");
    SceneObject& first = PoolTransform().GetChild(0)->gameObject();
    Ref<SceneObject> second(&PoolTransform().GetChild(1)->gameObject());
    Destroy(first);
    // Runs a frame so that the destroy has been carried out before the next take. The destroyed
    // copy was at the head of the queue, so the take has to skip it and give child 1.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(&ObjectPooling::GetObject(0), second.Get());
}
