/*
 * Checks the effects spawned on contact: where a clone is placed, which object it hangs under, and
 * when it disappears. The fixture keeps two templates in the engine's template scene and hands
 * them to an EffectsController in the running scene. Collision effects become children of the
 * transform passed in and move with it, whereas kill effects go under the controller and stay
 * where the enemy was. A Destroyer on a template is cloned with it and limits the copy to one
 * second.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/core/SceneObject.h"
#include "game/control/Destroyer.h"
#include "game/control/EffectsController.h"

using namespace engine;

namespace {

class ContactEffects : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The two templates have different offsets, so a clone's position shows both which
        // template was used and that its offset was kept.
        collision = &MakeTemplate("Spark", {0.5f, 0, 0});
        kill = &MakeTemplate("Burst", {0, 0.25f, 0});
        kill->AddComponent<Destroyer>();
        SceneObject& o = SceneObject::Create("EffectsController");
        // The controller stands away from the origin, so a kill effect placed relative to its new
        // parent instead of the enemy would land in the wrong spot.
        o.transform().SetPosition({-3, -3, 0});
        effects = &o.AddComponent<EffectsController>();
        effects->collisionEffects = Ref<SceneObject>(collision);
        effects->outEffects = Ref<SceneObject>(kill);
    }
    /// A template as the asset store keeps them: in the scene that never runs.
    SceneObject& MakeTemplate(const char* name, Vec3 local) {
        SceneObject& t = engine.CreateObject(name, nullptr, &engine.TemplateScene());
        t.transform().SetLocalPosition(local);
        // The child lets a test check that a template's whole hierarchy is cloned and later
        // destroyed.
        engine.CreateObject("Child", &t.transform(), &engine.TemplateScene());
        return t;
    }
    // The newest clone is the last child. The transform must have at least one child, or the index
    // would be -1.
    static SceneObject& LastChild(Transform& t) { return t.GetChild(t.ChildCount() - 1)->gameObject(); }

    LogCapture log;
    Engine engine;
    SceneObject* collision = nullptr;
    SceneObject* kill = nullptr;
    EffectsController* effects = nullptr;
};

}  // namespace

TEST_F(ContactEffects, RegistersOnceAndASecondControllerGoes) {
    EXPECT_EQ(EffectsController::GetEffectsController().Get(), effects);
    SceneObject& second = SceneObject::Create("Second");
    second.AddComponent<EffectsController>();
    Ref<SceneObject> secondRef(&second);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(EffectsController::GetEffectsController().Get(), effects);
}

TEST_F(ContactEffects, KillEffectStaysUnderTheControllerWhenItsEnemyIsSwitchedOff) {
    SceneObject& enemy = SceneObject::Create("0(Clone)");
    enemy.transform().SetPosition({4, 2, 0});
    effects->SetOutEffects(enemy.transform());
    ASSERT_EQ(effects->transform().ChildCount(), 1);
    SceneObject& effect = LastChild(effects->transform());
    EXPECT_EQ(effect.name, "Burst(Clone)");
    EXPECT_EQ(enemy.transform().ChildCount(), 0);
    // The enemy at (4, 2) plus the template's (0, 0.25) gives (4, 2.25), independent of the
    // controller's own position.
    EXPECT_EQ(effect.transform().Position(), Vec3(4, 2.25f, 0));  // the template's offset from the enemy

    enemy.SetActive(false);
    // Moving the switched-off enemy away shows that the effect neither follows it nor goes off
    // with it.
    enemy.transform().SetPosition({-10, 0, 0});
    EXPECT_TRUE(effect.activeInHierarchy());
    EXPECT_EQ(effect.transform().Position(), Vec3(4, 2.25f, 0));
}

TEST_F(ContactEffects, CollisionEffectTravelsWithItsParent) {
    SceneObject& ball = SceneObject::Create("Ball");
    ball.transform().SetPosition({1, 1, 0});
    effects->SetCollisionEffects(ball.transform());
    ASSERT_EQ(ball.transform().ChildCount(), 1);
    SceneObject& effect = LastChild(ball.transform());
    EXPECT_EQ(effect.transform().LocalPosition(), Vec3(0.5f, 0, 0));
    ball.transform().SetPosition({6, -2, 0});
    // The local offset stays (0.5, 0), so moving the ball to (6, -2) carries the effect to (6.5,
    // -2).
    EXPECT_EQ(effect.transform().Position(), Vec3(6.5f, -2, 0));
    EXPECT_TRUE(effect.activeInHierarchy());
}

TEST_F(ContactEffects, EmptyTemplateEndsTheCall) {
    effects->outEffects = Ref<SceneObject>();
    SceneObject& enemy = SceneObject::Create("Enemy");
    EXPECT_THROW(effects->SetOutEffects(enemy.transform()), MissingReference);
    // The call throws before anything is attached, so no half-made effect is left under the
    // controller.
    EXPECT_EQ(effects->transform().ChildCount(), 0);
}

TEST_F(ContactEffects, DestroyerRemovesItsCloneAndChildrenOneSecondAfterItWasMade) {
    SceneObject& enemy = SceneObject::Create("Enemy");
    SceneObject& ball = SceneObject::Create("Ball");
    effects->SetOutEffects(enemy.transform());       // carries Destroyer
    effects->SetCollisionEffects(ball.transform());  // does not
    // References are taken while the clones still exist. They can be tested after destruction,
    // which plain pointers could not.
    Ref<SceneObject> burst(&LastChild(effects->transform()));
    Ref<SceneObject> burstChild(&LastChild(burst->transform()));
    Ref<SceneObject> spark(&LastChild(ball.transform()));

    const float dt = 0.05f;
    for (int i = 0; i < 19; ++i) engine.Frame(dt);  // 0.95 s
    EXPECT_TRUE(burst) << "gone before one second";
    engine.Frame(dt);
    // Twenty frames of 0.05 s add up to about one second, where rounding could fall on either
    // side. The second frame takes the total clearly past it.
    engine.Frame(dt);  // 1.05 s
    EXPECT_FALSE(burst);
    EXPECT_FALSE(burstChild);
    // Two more seconds pass, and the clone without a Destroyer is still there.
    for (int i = 0; i < 40; ++i) engine.Frame(dt);
    EXPECT_TRUE(spark);
}

TEST_F(ContactEffects, AnEffectEndsOneSecondAfterItWasMadeWhateverHappensToItsParent) {
    // A pooled enemy that carries a collision effect is switched off and later becomes the next
    // enemy: the effect must not show on it again.
    collision->AddComponent<Destroyer>();
    struct Case {
        const char* what;
        bool offBefore;  // the parent is already off when the effect is made
        bool offAfter;   // the parent goes off in the same frame, before the effect's first frame
    };
    const Case cases[] = {
        {"parent stays on", false, false},
        {"parent switched off before the effect's first frame", false, true},
        {"parent already off when the effect is made", true, false},
    };
    // Several frame lengths are tried because the one-second limit must not depend on how the time
    // is divided into frames.
    for (float dt : {0.1f, 0.05f, 1.0f / 60}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", frames of " << dt << " s");
            SceneObject& enemy = SceneObject::Create("0(Clone)");
            if (c.offBefore) enemy.SetActive(false);
            effects->SetCollisionEffects(enemy.transform());
            Ref<SceneObject> spark(&LastChild(enemy.transform()));
            if (c.offAfter) enemy.SetActive(false);
            // The first loop ends at 0.9 s or at most one frame later, before the limit; the
            // second continues to 1.5 s, well after it.
            double t = 0;
            for (; t < 0.9; t += dt) engine.Frame(dt);
            EXPECT_TRUE(spark) << "gone before one second";
            for (; t < 1.5; t += dt) engine.Frame(dt);
            // In the third case the effect has not been active until now, so its second must have
            // been counted while its parent was off. A limit that started on enabling would let it
            // show here.
            enemy.SetActive(true);  // the copy comes back as the next enemy
            engine.Frame(dt);
            EXPECT_FALSE(spark) << "still there after 1.5 s";
            EXPECT_EQ(enemy.transform().ChildCount(), 0);
        }
    }
}
