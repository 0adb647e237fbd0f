/*
 * Checks how the controller manager requests a screen size and passes keyboard input to the ball.
 * Input travels in two stages: a frame runs its physics step first and then hands over the move
 * vector, so a key press moves the ball one frame later. The tests step frames by hand and read
 * the body's velocity to see which vector and force were in effect.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "game/input/ControllerManager.h"
#include "game/player/PlayerMove.h"

using namespace engine;

namespace {

// A minimal playable scene: tagged camera, ball and manager. The log capture is declared before
// the engine, so it is constructed first and destroyed last, and covers the engine's whole life.
struct Game {
    explicit Game(EngineOptions options = {}) : engine(options) {
        Log::SetEcho(false);
        SceneObject& camera = SceneObject::Create("CMV Camera");
        camera.tag = "CMV Camera";
        SceneObject& ball = SceneObject::Create("Ball");
        body = &ball.AddComponent<RigidBody2D>();
        // Without gravity, input is what changes the velocity, so the expected values are plain
        // force times time.
        body->gravityScale = 0;
        ball.AddComponent<CircleCollider2D>();
        ball.AddComponent<PlayerMove>();
        manager = &SceneObject::Create("ControllerManager").AddComponent<ControllerManager>();
        manager->SetSpeed(10);
    }
    InputSystem& Input() { return *InputSystem::Current(); }

    LogCapture log;
    Engine engine;
    RigidBody2D* body = nullptr;
    ControllerManager* manager = nullptr;
};

}  // namespace

TEST(ControllerManagerTest, RequestsEightyPercentOfTheReportedSizeFullScreen) {
    struct Case {
        int w, h, wantW, wantH;
    };
    // Products are truncated, not rounded: 1001 * 0.8 = 800.8 becomes 800, and 777 * 0.8 = 621.6
    // becomes 621.
    const Case cases[] = {{720, 960, 576, 768}, {1280, 720, 1024, 576}, {1001, 777, 800, 621}};
    for (const Case& c : cases) {
        Game game({.headless = true, .screenWidth = c.w, .screenHeight = c.h});
        EXPECT_EQ(ControllerManager::GetInstance().Get(), game.manager);
        ASSERT_TRUE(Screen::HasResolutionRequest());
        EXPECT_EQ(Screen::requestedWidth(), c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(Screen::requestedHeight(), c.wantH) << c.w << "x" << c.h;
        EXPECT_TRUE(Screen::requestedFullScreen());
    }
}

TEST(ControllerManagerTest, KeysPushTheBallWithTheInputForce) {
    Game game;
    game.Input().SetKey("d", true);
    game.engine.Frame(0.02f);  // hands (1, 0) over after this frame's physics step
    EXPECT_EQ(game.body->Velocity().x, 0.0f);
    game.engine.Frame(0.02f);
    EXPECT_NEAR(game.body->Velocity().x, 10 * 0.02f, 1e-4);
    game.manager->speed = 20;  // a level-up takes effect with the next hand-over
    game.engine.Frame(0.02f);
    // The step in this frame still uses the vector handed over at force 10, giving 0.2 + 0.2 =
    // 0.4; force 20 shows one frame later, as 0.4 + 0.4 = 0.8.
    EXPECT_NEAR(game.body->Velocity().x, 10 * 0.02f + 10 * 0.02f, 1e-4);
    game.engine.Frame(0.02f);
    EXPECT_NEAR(game.body->Velocity().x, 0.4f + 20 * 0.02f, 1e-4);
}

TEST(ControllerManagerTest, NothingIsHandedOverAtTimeScaleZeroOnly) {
    // Press "a" while paused (or slowed), release it, resume: the steps before the next hand-over
    // push with whatever was last handed over.
    struct Case {
        float scale;
        bool pushed;
    };
    for (Case c : {Case{0, false}, Case{0.001f, true}}) {
        Game game;
        game.engine.Frame(0.02f);  // (0, 0) handed over
        Time::SetTimeScale(c.scale);
        game.Input().SetKey("a", true);
        game.engine.Frame(0.02f);
        game.Input().SetKey("a", false);
        Time::SetTimeScale(1);
        game.engine.Frame(0.02f);
        // A step with "a" handed over changes the velocity by about -10 * 0.02 = -0.2, so -0.1
        // separates a pushed ball from one at rest.
        EXPECT_EQ(game.body->Velocity().x < -0.1f, c.pushed) << "time scale " << c.scale;
    }
}

TEST(ControllerManagerTest, ReEnablingTheManagerEnablesThePlayerMapAgain) {
    Game game;
    game.manager->gameObject().SetActive(false);
    game.Input().SetKey("d", true);
    game.manager->gameObject().SetActive(true);
    game.engine.Frame(0.02f);
    // The first frame only hands the vector over; the second one's physics step applies it.
    game.engine.Frame(0.02f);
    EXPECT_GT(game.body->Velocity().x, 0.1f);  // enabled again, "d" held reads at once
}

TEST(ControllerManagerTest, WithoutABallTheHandOverFailsEachFrame) {
    Log::SetEcho(false);
    LogCapture log;
    Engine engine;
    SceneObject::Create("ControllerManager").AddComponent<ControllerManager>();
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    // One error per frame: the failure neither escapes Frame nor stops the manager from trying
    // again in the next one.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}
