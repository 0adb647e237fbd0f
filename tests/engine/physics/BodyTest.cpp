/*
 * Checks RigidBody2D against a running engine: how pushes, mass, drag, code moves, pooling and bad
 * values show up in velocity, pose and body count. Each test builds a small scene with the scenery
 * helpers, changes the body between steps or from a probe's onFixedUpdate hook, advances with
 * Steps, then reads the body, the transform, the captured log or the PhysicsSystem counters. The
 * expected numbers rest on a fixed step of 0.02. Push and CodeMove add a parameter to the Body
 * fixture, so one scenario runs once for each listed case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Scenery.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"

using namespace engine;
using namespace scenery;

namespace {

// gtest makes a new fixture, and so a new Engine, for each test. Members are built in this order
// and destroyed in reverse, so the engine is up before the log capture and the physics reference.
// Inside the tests plain Body means this class, which is why the helper is written scenery::Body.
class Body : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    Engine engine;
    LogCapture log;
    PhysicsSystem& physics = PhysicsSystem::Get();
};

struct PushCase {
    const char* name;
    ForceMode2D mode;
    bool bodyExistsFirst;  // false: the push comes in the FixedUpdate before the body is made
    float afterCall;       // velocity x right after AddForce
    float afterStep;       // after the step that follows
};

class Push : public Body, public ::testing::WithParamInterface<PushCase> {};

// mass 2, push 10: a force gives 10 / 2 x 0.02 over one step, an impulse 10 / 2 at once.
TEST_P(Push, ForceActsOverTheComingStepOnlyImpulseAtOnce) {
    const PushCase& c = GetParam();
    SceneObject& ball = scenery::Ball("Ball", {0, 0});
    RigidBody2D& rb = scenery::Body(ball);
    rb.mass = 2;
    if (c.bodyExistsFirst) Steps(engine, 1);
    // No case expects -1, so a hook that never runs fails the check below.
    float afterCall = -1;
    // The hook stays installed for both Steps calls; the counter lets only its first run push.
    int pushes = 1;
    Probe(ball).onFixedUpdate = [&] {
        if (pushes-- <= 0) return;
        rb.AddForce({10, 0}, c.mode);
        afterCall = rb.Velocity().x;
    };
    Steps(engine, 1);
    EXPECT_NEAR(afterCall, c.afterCall, 1e-5f);
    EXPECT_NEAR(rb.Velocity().x, c.afterStep, 1e-5f);
    Steps(engine, 1);
    EXPECT_NEAR(rb.Velocity().x, c.afterStep, 1e-5f) << "the push must not go on in later steps";
    // Both steps move the ball at the final velocity, since a step updates velocity before
    // position: the force gives 0.1 x 0.02 x 2 = 0.004, the impulse 5 x 0.02 x 2 = 0.2.
    EXPECT_NEAR(ball.transform().Position().x, c.afterStep * 0.02f * 2, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Modes, Push,
                         ::testing::Values(PushCase{"Force", ForceMode2D::Force, true, 0, 0.1f},
                                           PushCase{"Impulse", ForceMode2D::Impulse, true, 5, 5},
                                           PushCase{"ForceBeforeBody", ForceMode2D::Force, false, 0, 0.1f},
                                           PushCase{"ImpulseBeforeBody", ForceMode2D::Impulse, false, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Gravity adds 9.81 x 0.02 = 0.1962 per step, after FixedUpdate has run: the hook sees 0, -0.1962,
// -0.3924 and -0.5886, and the speed reaches 0.7848 after the fourth step.
TEST_F(Body, VelocityReadInFixedUpdateIsTheOneLeftByThePreviousStep) {
    SceneObject& ball = scenery::Ball("Ball", {0, 0}, 0.5f, 1);
    RigidBody2D& rb = scenery::Body(ball);
    std::vector<float> seen;
    Probe(ball).onFixedUpdate = [&] { seen.push_back(rb.Velocity().y); };
    Steps(engine, 4);
    ASSERT_EQ(seen.size(), 4u);
    for (size_t k = 0; k < seen.size(); ++k) EXPECT_NEAR(seen[k], -9.81f * 0.02f * k, 1e-4f) << "step " << k;
    EXPECT_NEAR(rb.Speed(), 9.81f * 0.02f * 4, 1e-4f);
}

TEST_F(Body, MassChangedAtRunTimeChangesTheResponseToTheSamePush) {
    SceneObject& ball = scenery::Ball("Ball", {0, 0});
    RigidBody2D& rb = scenery::Body(ball);
    Steps(engine, 1);
    std::vector<float> gains;
    float before = 0;
    Probe(ball).onFixedUpdate = [&] {
        // Taken inside the step but before the push acts, so gain measures this one push: 10 / 1 x
        // 0.02 = 0.2 at mass 1, 10 / 4 x 0.02 = 0.05 at mass 4.
        before = rb.Velocity().x;
        rb.AddForce({10, 0});
    };
    auto gain = [&] {
        Steps(engine, 1);
        return rb.Velocity().x - before;
    };
    EXPECT_NEAR(gain(), 0.2f, 1e-5f);
    rb.mass = 4;  // as the level-ups and the boss's satellites do
    EXPECT_NEAR(gain(), 0.05f, 1e-5f);
    Probe(ball).onFixedUpdate = nullptr;
    // An impulse right after a change already sees the new mass.
    rb.mass = 8;
    rb.AddForce({8, 0}, ForceMode2D::Impulse);
    // The value in before still dates from the last gain call, so that call's 0.05 is taken off
    // too; the impulse itself gives 8 / 8 = 1, with no step run in between.
    EXPECT_NEAR(rb.Velocity().x - before - 0.05f, 1.0f, 1e-5f);
}

TEST_F(Body, DragGravityScaleAndFrozenRotation) {
    SceneObject& ball = scenery::Ball("Ball", {0, 0}, 0.5f, 2);
    RigidBody2D& rb = scenery::Body(ball);
    rb.linearDrag = 1;
    rb.freezeRotation = true;
    rb.SetVelocity({10, 0});
    rb.AddTorque(100, ForceMode2D::Impulse);
    Steps(engine, 1);
    // Box2D's damping: v / (1 + dt x drag), after gravity x scale is added.
    EXPECT_NEAR(rb.Velocity().x, 10 / 1.02f, 1e-4f);
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 2 * 0.02f / 1.02f, 1e-4f);
    EXPECT_EQ(rb.AngularVelocity(), 0);
    rb.freezeRotation = false;
    rb.SetAngularVelocity(90);
    Steps(engine, 1);
    // A spin of 90 turns the ball by about 90 x 0.02 = 1.8 in one step, so passing 1 shows that
    // clearing freezeRotation reached the existing body.
    EXPECT_GT(ball.transform().Rotation(), 1.0f);
}

TEST_F(Body, PoseWrittenBackAfterEachStepChildrenFollow) {
    SceneObject& ball = scenery::Ball("Ball", {1, 2});
    SceneObject& sprite = SceneObject::Create("Sprite", &ball.transform());
    sprite.transform().SetLocalPosition({0, 1, 0});
    ball.transform().SetLocalPosition({1, 2, 5});  // z is not the physics world's business
    scenery::Body(ball).SetVelocity({2, 0});
    scenery::Body(ball).SetAngularVelocity(45);
    Steps(engine, 10);
    EXPECT_NEAR(ball.transform().Position().x, 1.4f, 1e-4f);
    EXPECT_NEAR(ball.transform().Position().y, 2, 1e-5f);
    EXPECT_EQ(ball.transform().Position().z, 5);
    // Undamped, the turn would be 45 x 0.2 = 9. The spin shrinks by 1 / 1.001 each step, and five
    // steps' worth stands for the average over ten, giving about 8.96; the wide tolerance covers
    // the approximation.
    EXPECT_NEAR(ball.transform().Rotation(), 45 * 0.2f * std::pow(1 / 1.001f, 5), 0.2f);
    Vec3 s = sprite.transform().Position();
    Vec3 expected = ball.transform().TransformPoint({0, 1, 0});
    EXPECT_NEAR(s.x, expected.x, 1e-5f);
    EXPECT_NEAR(s.y, expected.y, 1e-5f);
}

struct MoveCase {
    const char* name;
    RigidbodyType2D type;
};
class CodeMove : public Body, public ::testing::WithParamInterface<MoveCase> {};

// The body starts at 0 and must take the pose written to the transform before it moves: 20 + 1 x
// 0.02 = 20.02. Had the step ignored the transform, the ball would have ended near 0.02.
TEST_P(CodeMove, TransformMovedByCodeCarriesTheBodyBeforeTheNextStep) {
    SceneObject& ball = scenery::Ball("Ball", {0, 0});
    RigidBody2D& rb = scenery::Body(ball);
    rb.bodyType = GetParam().type;
    SceneObject& field = Field("Field", {20, 0}, 1);
    Steps(engine, 1);
    rb.SetVelocity({1, 0});
    // The translation modes move the object directly; the body keeps its velocity.
    ball.transform().SetPosition({20, 0});
    ball.transform().SetRotation(30);
    Steps(engine, 1);
    EXPECT_NEAR(rb.Position().x, 20.02f, 1e-4f);
    EXPECT_NEAR(rb.Rotation(), 30, 1e-3f);
    EXPECT_NEAR(ball.transform().Position().x, 20.02f, 1e-4f);
    EXPECT_EQ(Probe(field).journal, std::vector<std::string>{"TriggerEnter Ball"});
    // A turn about a world point (the satellites' orbit) moves and turns the body.
    ball.transform().RotateAround({20, 1, 0}, 90);
    Vec2 placed = ball.transform().Position().XY();
    Steps(engine, 1);
    EXPECT_NEAR(rb.Position().x, placed.x + 0.02f, 1e-3f);
    EXPECT_NEAR(rb.Position().y, placed.y, 1e-3f);
    EXPECT_NEAR(rb.Rotation(), 120, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Types, CodeMove,
                         ::testing::Values(MoveCase{"Dynamic", RigidbodyType2D::Dynamic},
                                           MoveCase{"Kinematic", RigidbodyType2D::Kinematic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Body, MovePositionReachesTheTargetInOneStepAndKeepsTheVelocity) {
    SceneObject& ball = scenery::Ball("Ball", {0, 0});
    RigidBody2D& rb = scenery::Body(ball);
    rb.bodyType = RigidbodyType2D::Kinematic;
    rb.SetVelocity({0, 1});
    Steps(engine, 1);
    // The first step has left the ball at y 0.02. The move must land on y 0, so for that step the
    // target replaces the velocity, which is back at (0, 1) afterwards.
    rb.MovePosition({1, 0});
    Steps(engine, 1);
    EXPECT_NEAR(rb.Position().x, 1, 1e-4f);
    EXPECT_NEAR(rb.Position().y, 0, 1e-4f);
    EXPECT_NEAR(rb.Velocity().y, 1, 1e-6f);
    EXPECT_NEAR(rb.Velocity().x, 0, 1e-6f);
}

TEST_F(Body, SwitchedOffPoolCopiesHaveNoBodyAndKeepTheirVelocity) {
    SceneObject& pool = SceneObject::Create("Pool");
    SceneObject& original = SceneObject::Create("Enemy");
    original.AddComponent<RigidBody2D>().gravityScale = 0;
    original.AddComponent<CapsuleCollider2D>();
    // Switched off before copying, so the 3000 copies start switched off and must add nothing to
    // BodyCount.
    original.SetActive(false);
    std::vector<SceneObject*> copies;
    for (int i = 0; i < 3000; ++i) copies.push_back(&Instantiate(original, &pool.transform()));
    // Copies that woke once (stored switched on) and went back to the pool.
    original.SetActive(true);
    for (int i = 0; i < 50; ++i) Instantiate(original, &pool.transform()).SetActive(false);
    original.SetActive(false);
    Steps(engine, 2);
    EXPECT_EQ(physics.BodyCount(), 0);

    SceneObject& taken = *copies[7];
    taken.SetActive(true);
    Steps(engine, 1);
    EXPECT_EQ(physics.BodyCount(), 1);
    RigidBody2D& rb = *taken.GetComponent<RigidBody2D>();
    EXPECT_TRUE(rb.IsSimulated());
    rb.SetVelocity({3, 0});
    taken.SetActive(false);
    EXPECT_EQ(physics.BodyCount(), 0);
    EXPECT_FALSE(rb.IsSimulated());
    // With the body gone, the component itself must still hold the velocity, since the next
    // activation starts a body from it.
    EXPECT_EQ(rb.Velocity(), (Vec2{3, 0}));
    rb.AddForce({100, 0}, ForceMode2D::Impulse);  // ignored while switched off
    taken.SetActive(true);
    Steps(engine, 1);
    // At mass 1 the impulse would have made this 103.
    EXPECT_NEAR(rb.Velocity().x, 3, 1e-5f);
}

TEST_F(Body, NoStepWhileTimeScaleIsZero) {
    SceneObject& ball = scenery::Ball("Ball", {0, 0}, 0.5f, 1);
    Steps(engine, 2);
    long steps = physics.StepCount();
    Vec3 at = ball.transform().Position();
    Time::SetTimeScale(0);
    Steps(engine, 20);
    EXPECT_EQ(physics.StepCount(), steps);
    EXPECT_EQ(ball.transform().Position(), at);
    Time::SetTimeScale(1);
    Steps(engine, 1);
    // One step, not 21: the paused frames are not made up for.
    EXPECT_EQ(physics.StepCount(), steps + 1);
}

// Box2D stops the program on a position or velocity that is not a number: such values are refused.
TEST_F(Body, ValuesThatAreNotFiniteNumbersAreRefusedAndLogged) {
    SceneObject& ball = scenery::Ball("Ball", {0, 0});
    RigidBody2D& rb = scenery::Body(ball);
    Steps(engine, 1);
    const float nan = std::nanf("");
    rb.SetVelocity({nan, 0});
    rb.AddForce({0, INFINITY});
    // Setting the mass logs no error; the three counted below come from SetVelocity, AddForce and
    // the pose.
    rb.mass = nan;
    EXPECT_TRUE(log.Contains("RigidBody2D.SetVelocity on 'Ball': the value is not a finite number; ignored"));
    EXPECT_TRUE(log.Contains("RigidBody2D.AddForce on 'Ball': the value is not a finite number; ignored"));
    ball.transform().SetPosition({nan, 1});
    // The bad pose stays on the transform for all three steps, so a message per step would raise
    // the count to 5.
    Steps(engine, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 3) << "the bad pose is reported once";
    EXPECT_TRUE(log.Contains("RigidBody2D on 'Ball': its position or rotation is not a finite number; the body "
                             "stays where it was"));
    EXPECT_EQ(rb.Position(), (Vec2{0, 0}));
    ball.transform().SetPosition({2, 1});
    rb.AddForce({1, 0}, ForceMode2D::Impulse);
    Steps(engine, 1);
    EXPECT_NEAR(rb.Position().x, 2.02f, 1e-4f) << "a NaN mass counts as 1";
}

TEST_F(Body, ColliderMovesOntoABodyAddedLaterAndBackWhenItGoes) {
    SceneObject& crate = SceneObject::Create("Crate");
    crate.AddComponent<BoxCollider2D>();
    Steps(engine, 1);
    EXPECT_EQ(physics.BodyCount(), 1);  // fixed in place
    auto& rb = crate.AddComponent<RigidBody2D>();
    rb.gravityScale = 0;
    rb.SetVelocity({1, 0});
    Steps(engine, 1);
    EXPECT_EQ(physics.BodyCount(), 1);
    EXPECT_EQ(crate.GetComponent<BoxCollider2D>()->AttachedRigidbody().Get(), &rb);
    EXPECT_NEAR(crate.transform().Position().x, 0.02f, 1e-5f);
    Destroy(&rb);
    // Destroy takes effect at the end of the frame, so the first step may still run with the body;
    // the second finds the collider on its own again.
    Steps(engine, 2);
    EXPECT_EQ(physics.BodyCount(), 1);
    EXPECT_FALSE(crate.GetComponent<BoxCollider2D>()->AttachedRigidbody());
    EXPECT_TRUE(crate.GetComponent<BoxCollider2D>()->InWorld());
}

}  // namespace
