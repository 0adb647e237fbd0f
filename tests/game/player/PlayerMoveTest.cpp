/*
 * Drives a ball with a PlayerMove through a running Engine and checks how input becomes force, how
 * attack value and spin follow from speed, and how the camera object is placed on the ball. The
 * fixture builds camera and ball by hand. Movement() stores a push that the physics step applies,
 * so a test sets the velocity, calls Movement(), steps, and then reads the body. The last test
 * leaves the fixture out to get a scene without a camera.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/player/PlayerMove.h"

using namespace engine;

namespace {

class PlayerMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        camera = &SceneObject::Create("CMV Camera");
        camera->tag = "CMV Camera";
        // Starts away from the ball and off z -10, so a follow that did not run shows up as a
        // wrong position.
        camera->transform().SetPosition({3, 3, 5});
        MakeBall();
    }
    void MakeBall() {
        SceneObject& o = SceneObject::Create("Ball");
        o.tag = "Player";
        body = &o.AddComponent<RigidBody2D>();
        // With mass 1 and no gravity, one step changes the velocity by force times 0.02, the
        // figure the tests compare with.
        body->mass = 1;
        body->gravityScale = 0;
        body->angularDrag = 0;
        o.AddComponent<CircleCollider2D>();
        move = &o.AddComponent<PlayerMove>();
        ball = &o;
    }
    /// One frame of exactly one physics step.
    void Step() { engine.Frame(Time::fixedDeltaTime()); }

    // Declared before the engine, so it is built first and destroyed last and spans the engine's
    // whole life.
    LogCapture log;
    Engine engine;
    SceneObject* camera = nullptr;
    SceneObject* ball = nullptr;
    RigidBody2D* body = nullptr;
    PlayerMove* move = nullptr;
};

}  // namespace

TEST_F(PlayerMoveTest, DiagonalClampOnlyWhenBothComponentsReachSevenTenths) {
    struct Case {
        Vec2 in, pushed;
    };
    const Case cases[] = {
        {{0.8f, -0.75f}, {0.7f, -0.7f}}, {{0.9f, 0.3f}, {0.9f, 0.3f}}, {{0.7f, 0.69f}, {0.7f, 0.69f}},
        {{1, 1}, {0.7f, 0.7f}},          {{-1, 0.7f}, {-0.7f, 0.7f}},  {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The cases share one body, so without this reset the pushes would add up.
        body->SetVelocity({0, 0});
        // For (0.8, -0.75) both magnitudes reach 0.7, so the push is (0.7, -0.7) x 10 and the
        // velocity becomes (0.14, -0.14). With (0.7, 0.69) one falls short and both stay as given.
        move->Movement(c.in, 10);
        Step();
        // A force of speed x movement over one 0.02 s step on a 1 kg body.
        Vec2 v = body->Velocity();
        EXPECT_NEAR(v.x, c.pushed.x * 10 * 0.02f, 1e-4) << c.in.x << ", " << c.in.y;
        EXPECT_NEAR(v.y, c.pushed.y * 10 * 0.02f, 1e-4) << c.in.x << ", " << c.in.y;
    }
}

TEST_F(PlayerMoveTest, AttackIsTheSpeedTruncatedAndTheBallSpinsBySpeedPerStep) {
    move->Movement({0, 0}, 0);
    EXPECT_EQ(move->GetAtk(), 0);
    Step();
    EXPECT_EQ(move->GetAtk(), 0);
    EXPECT_EQ(ball->transform().Rotation(), 0.0f);  // at rest it does not turn

    // Rounding would give 21 here; truncation gives 20.
    body->SetVelocity({20.99f, 0});
    Step();
    EXPECT_EQ(move->GetAtk(), 20);
    body->SetVelocity({3, 4});  // 5 units per second
    // Read after the fast step above, which has already turned the ball, so the differences cover
    // just the steps at speed 5.
    float before = ball->transform().Rotation();
    Step();
    EXPECT_NEAR(ball->transform().Rotation() - before, 5, 1e-3);
    Step();
    EXPECT_NEAR(ball->transform().Rotation() - before, 10, 1e-3);
    EXPECT_EQ(move->GetAtk(), 5);
}

TEST_F(PlayerMoveTest, WithoutForceTheBallKeepsItsVelocityAndDeadOrFrozenInputPushesNothing) {
    body->SetVelocity({6, 0});
    move->Movement({1, 0}, 0);
    Step();
    EXPECT_NEAR(body->Velocity().x, 6, 1e-4);

    move->isDead = true;
    // The push is recorded but not applied while the ball is dead; the next stage relies on it
    // still being there.
    move->Movement({0, 1}, 50);
    Step();
    EXPECT_NEAR(body->Velocity().y, 0, 1e-4);

    move->isDead = false;
    move->isMovement = false;
    move->Movement({1, 0}, 50);  // ignored: the last (0, 1) x 50 stays
    Step();
    // The push recorded while dead now acts: 50 x 0.02 = 1 upwards. Had the last call been taken,
    // x would have grown to 7 instead.
    EXPECT_NEAR(body->Velocity().y, 50 * 0.02f, 1e-4);
    EXPECT_NEAR(body->Velocity().x, 6, 1e-4);
}

TEST_F(PlayerMoveTest, CameraObjectEndsEveryFrameOnTheBallAtZMinusTen) {
    // The instance is already registered although no frame has run yet.
    EXPECT_EQ(PlayerMove::GetInstance().Get(), move);
    body->SetVelocity({5, -2});
    for (int i = 0; i < 5; ++i) {
        // Moved away before each frame, so a match afterwards proves that this very frame placed
        // the camera. Frames of 1/60 s are shorter than a physics step, so the follow cannot
        // depend on one having run.
        camera->transform().SetPosition({0, 0, 3});
        engine.Frame(1.0f / 60);
        Vec3 b = ball->transform().Position();
        EXPECT_EQ(camera->transform().Position(), Vec3(b.x, b.y, -10));
    }
    EXPECT_GT(ball->transform().Position().x, 0);
    EXPECT_EQ(move->GetPosition(), ball->transform().Position());
}

TEST_F(PlayerMoveTest, CameraFollowRunsWhilePaused) {
    ball->transform().SetPosition({4, 1, 0});
    // At scale 0 no scaled time passes, so the camera's move has to come from per-frame work and
    // not from physics.
    Time::SetTimeScale(0);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(camera->transform().Position(), Vec3(4, 1, -10));
}

TEST(PlayerMoveAlone, WithoutAVirtualCameraEveryFollowStepIsAnErrorAndMovementGoesOn) {
    Log::SetEcho(false);
    LogCapture log;
    Engine engine;
    SceneObject& o = SceneObject::Create("Ball");
    auto& body = o.AddComponent<RigidBody2D>();
    body.gravityScale = 0;
    o.AddComponent<CircleCollider2D>();
    auto& move = o.AddComponent<PlayerMove>();
    move.Movement({1, 0}, 10);
    for (int i = 0; i < 3; ++i) engine.Frame(Time::fixedDeltaTime());
    // One error for each of the three frames: the failed follow neither stops the component nor
    // blocks the push.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_GT(body.Velocity().x, 0);
}
