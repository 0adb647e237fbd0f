/*
 * Checks steering of the ball in two ways. One test launches the simulator as a child process and
 * judges the run from its trace file; the others step a headless engine inside the test process
 * and read positions directly. The steering comes either from a recorded key file or from touches
 * injected between frames. The in-process runs share global log, random and run-option state, so
 * each sets what it needs before constructing its engine.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/TraceFile.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunOptions.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/RigidBody2D.h"
#include "game/control/ObjectPooling.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

/// "d" held from the start: the ball is pushed to the right for the whole run.
fs::path WriteHoldD() {
    // The process id keeps test processes running at the same time from writing to the same file.
    fs::path file = fs::temp_directory_path() / ("quorvel_ball_hold_d_" + std::to_string(::getpid()) + ".jsonl");
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // path is returned. No release event follows, which keeps the key down.
    std::ofstream(file) << R"({"t":0.0,"key":"d","down":true})" << "\n";
    return file;
}

/// Whether an error line comes from the scene's core part (the interface part started without the
/// boot scene's switcher reports its own missing preload, which is not this run's concern).
bool FromCore(const std::string& text) {
    // Plain case-sensitive substring matches: "Enemy" also catches longer names such as
    // "EnemyBullet", so a short new entry can widen the filter a lot.
    for (const char* what : {"PlayerMove", "ControllerManager", "PlayerController", "ObjectPooling", "CameraSaker",
                             "CameraShakeRequester", "GameController", "EffectsController", "AudioManager", "Enemy",
                             "SampleScene/core.json", "templates/", "sprites/", "audio/", "Physics material"})
        if (text.find(what) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(BallSteer, SimRunBuildsThePoolAtLoadAndRunsCleanly) {
    fs::path input = WriteHoldD();
    fs::path trace = fs::temp_directory_path() / ("quorvel_ball_trace_" + std::to_string(::getpid()) + ".jsonl");
    std::string command = std::string(QUORVEL_SIM) + " --scene SampleScene --input " + input.string() +
                          " --duration 5 --trace " + trace.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    auto lines = ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    // Starting at -1 makes a pool line that precedes the scene line fail the frame comparison, and
    // a trace without the scene fail the final check for 0.
    int copies = 0, kinds = 0, sceneFrame = -1;
    for (auto& l : lines) {
        if (l["event"] == "scene" && l["name"] == "SampleScene") sceneFrame = l["frame"].get<int>();
        if (l["event"] == "pool") {
            EXPECT_EQ(l["frame"], sceneFrame) << "built as the scene loads";
            // The counter doubles as the next expected index, so a skipped, repeated or swapped
            // kind fails here; six kinds must arrive as 0 to 5.
            EXPECT_EQ(l["kind"], kinds) << "kinds in ascending order";
            copies += l["copies"].get<int>();
            ++kinds;
        }
        if (l["event"] == "log" && l["level"] == "error") {
            EXPECT_FALSE(FromCore(l["text"])) << l["text"];
        }
    }
    EXPECT_EQ(sceneFrame, 0);
    EXPECT_EQ(kinds, 6);
    EXPECT_EQ(copies, 3000);
    fs::remove(trace);
    fs::remove(input);
}

TEST(BallSteer, HoldingDMovesTheBallRightAndTheCameraFollows) {
    Log::SetEcho(false);
    fs::path input = WriteHoldD();
    RunOptions::Get().inputFile = input.string();
    Random::Seed(1);  // as quorvel-sim does
    {
        // Declared before the engine, so it is in place during construction and loading and is
        // destroyed after the engine.
        LogCapture log;
        Engine engine({.headless = true});
        ASSERT_TRUE(SceneManager::LoadBuildSettings("build.json"));
        ASSERT_TRUE(engine.LoadSceneNow(SceneManager::PathFor("SampleScene"), LoadSceneMode::Single));
        SceneObject* ball = SceneObject::FindWithTag("Player");
        SceneObject* rig = SceneObject::FindWithTag("CMV Camera");
        ASSERT_NE(ball, nullptr);
        ASSERT_NE(rig, nullptr);
        ASSERT_EQ(ObjectPooling::GetObjectPooling()->transform().ChildCount(), 3000);
        const Vec3 start = ball->transform().Position();

        std::vector<float> xs;
        for (int second = 0; second < 5; ++second) {
            engine.RunFor(1.0, 1.0f / 60);
            Vec3 b = ball->transform().Position();
            xs.push_back(b.x);
            // The rig must match the ball exactly with z fixed at -10, while the main camera below
            // may be up to half a unit off on each axis.
            EXPECT_EQ(rig->transform().Position(), Vec3(b.x, b.y, -10)) << "after second " << second + 1;
            Camera* camera = Camera::Main();
            ASSERT_NE(camera, nullptr);
            EXPECT_NEAR(camera->transform().Position().x, b.x, 0.5f);
            EXPECT_NEAR(camera->transform().Position().y, b.y, 0.5f);
        }
        // Strict growth catches a stall or a turn back that the total distance alone would hide.
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]) << "second " << i + 1;
        EXPECT_GT(xs.back() - start.x, 10.0f);
        EXPECT_NEAR(ball->transform().Position().y, start.y, 1.5f);  // enemies met on the way may nudge it
        for (auto& line : log.Lines()) {
            if (line.level == LogLevel::Error) {
                EXPECT_FALSE(FromCore(line.text)) << line.text;
            }
        }
    }
    // Cleared once the engine is gone, so a later test in this process does not pick up a file
    // that is about to be deleted.
    RunOptions::Get().inputFile.clear();
    fs::remove(input);
}

TEST(BallSteer, DraggingTheOnScreenStickSteersTheBall) {
    Log::SetEcho(false);
    Random::Seed(1);
    LogCapture log;
    Engine engine({.headless = true});
    ASSERT_TRUE(SceneManager::LoadBuildSettings("build.json"));
    ASSERT_TRUE(engine.LoadSceneNow(SceneManager::PathFor("SampleScene"), LoadSceneMode::Single));
    SceneObject* ball = SceneObject::FindWithTag("Player");
    ASSERT_NE(ball, nullptr);
    engine.Frame(1.0f / 60);  // the canvas lays the stick out

    // The stick sits 260 reference units from the lower-left corner of a 1920 x 1080 canvas; on
    // the 1280 x 720 screen that is 173 pixels. A finger drags it up and to the left.
    InputSystem& input = *InputSystem::Current();
    // Multiplying by the float first avoids the integer division 720 / 1080, which would give 0.
    // The height ratio serves both axes because 1280 / 1920 is the same two thirds.
    const Vec2 centre{260.0f * 720 / 1080, 260.0f * 720 / 1080};
    input.Touch(1, TouchPhase::Began, centre);
    engine.Frame(1.0f / 60);
    input.Touch(1, TouchPhase::Moved, centre + Vec2{-60, 60});
    // Taken after the drag is injected but before another frame runs, so the whole movement
    // counts.
    const Vec3 start = ball->transform().Position();
    engine.RunFor(2.0, 1.0f / 60);
    const Vec3 moved = ball->transform().Position();
    EXPECT_LT(moved.x - start.x, -2.0f);
    EXPECT_GT(moved.y - start.y, 2.0f);

    // Released, the stick springs back: no more push, and the drag slows the ball down.
    input.Touch(1, TouchPhase::Ended, centre + Vec2{-60, 60});
    engine.Frame(1.0f / 60);
    auto* body = ball->GetComponent<RigidBody2D>();
    // Sampled one frame after the release, so the baseline excludes the drag's last push. A speed
    // of 10 here must fall below 8 within a second; a ball already at rest would fail, since 0 is
    // not less than 0.
    const float released = body->Speed();
    engine.RunFor(1.0, 1.0f / 60);
    EXPECT_LT(body->Speed(), released * 0.8f);
}
