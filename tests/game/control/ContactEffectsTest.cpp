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
        collision = &MakeTemplate("Spark", {0.5f, 0, 0});
        kill = &MakeTemplate("Burst", {0, 0.25f, 0});
        kill->AddComponent<Destroyer>();
        SceneObject& o = SceneObject::Create("EffectsController");
        o.transform().SetPosition({-3, -3, 0});
        effects = &o.AddComponent<EffectsController>();
        effects->collisionEffects = Ref<SceneObject>(collision);
        effects->outEffects = Ref<SceneObject>(kill);
    }
    /// A template as the asset store keeps them: in the scene that never runs.
    SceneObject& MakeTemplate(const char* name, Vec3 local) {
        SceneObject& t = engine.CreateObject(name, nullptr, &engine.TemplateScene());
        t.transform().SetLocalPosition(local);
        engine.CreateObject("Child", &t.transform(), &engine.TemplateScene());
        return t;
    }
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
    EXPECT_EQ(effect.transform().Position(), Vec3(4, 2.25f, 0));  // the template's offset from the enemy

    enemy.SetActive(false);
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
    EXPECT_EQ(effect.transform().Position(), Vec3(6.5f, -2, 0));
    EXPECT_TRUE(effect.activeInHierarchy());
}

TEST_F(ContactEffects, EmptyTemplateEndsTheCall) {
    effects->outEffects = Ref<SceneObject>();
    SceneObject& enemy = SceneObject::Create("Enemy");
    EXPECT_THROW(effects->SetOutEffects(enemy.transform()), MissingReference);
    EXPECT_EQ(effects->transform().ChildCount(), 0);
}

TEST_F(ContactEffects, DestroyerRemovesItsCloneAndChildrenOneSecondAfterItsFirstFrame) {
    SceneObject& enemy = SceneObject::Create("Enemy");
    SceneObject& ball = SceneObject::Create("Ball");
    effects->SetOutEffects(enemy.transform());       // carries Destroyer
    effects->SetCollisionEffects(ball.transform());  // does not
    Ref<SceneObject> burst(&LastChild(effects->transform()));
    Ref<SceneObject> burstChild(&LastChild(burst->transform()));
    Ref<SceneObject> spark(&LastChild(ball.transform()));

    const float dt = 0.05f;
    engine.Frame(dt);  // first frame: Destroyer starts here, at 0.05 s
    for (int i = 0; i < 19; ++i) engine.Frame(dt);
    EXPECT_TRUE(burst) << "gone before one second";
    engine.Frame(dt);  // 1.05 s
    EXPECT_FALSE(burst);
    EXPECT_FALSE(burstChild);
    for (int i = 0; i < 40; ++i) engine.Frame(dt);
    EXPECT_TRUE(spark);
}
