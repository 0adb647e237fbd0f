// What a failed scene load does to the game's time: only a scene started afresh runs again; a load
// that replaces nothing leaves a paused game paused, and a restart that fails too ends there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CaseFolder.h"
#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/Notice.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SceneLoadRecovery : public ::testing::Test, protected CaseFolder {
protected:
    SceneLoadRecovery() : CaseFolder("scene_recovery") {}
    void SetUp() override {
        Log::SetEcho(false);
        fs::copy_file(std::string(QUORVEL_FIXTURE_DIR) + "/core/two_objects.json", dir / "two_objects.json");
        current = (dir / "two_objects.json").string();
        broken = Write("broken.json", "{\"name\": \"Broken\", \"objects\": [{\"id\": 1,");
    }
    void TearDown() override {
        SceneManager::SetBuildScenes({});
    }
    /// The current scene as a pause leaves it: its object A (returned) switched off, time stopped.
    SceneObject* LoadAndPause() {
        EXPECT_TRUE(engine.LoadSceneNow(current, LoadSceneMode::Single));
        SceneObject* a = SceneObject::Find("A");
        if (a) a->SetActive(false);
        Time::SetTimeScale(0);
        return a;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    std::string current, broken;
    Engine engine;
    LogCapture log;
};

TEST_F(SceneLoadRecovery, ALoadThatReplacesNothingLeavesAPausedGamePaused) {
    struct Case {
        const char* name;
        LoadSceneMode mode;
        bool boot;  // the current scene is the build's first
        double noticeSeconds;
    } cases[] = {
        {"additive", LoadSceneMode::Additive, false, Notice::kSeconds},
        {"additive from the first scene", LoadSceneMode::Additive, true, Notice::kSeconds},
        {"single from the first scene", LoadSceneMode::Single, true, Notice::kUntilReplaced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        Notice::Reset();
        SceneManager::SetBuildScenes(c.boot ? std::vector<std::string>{current} : std::vector<std::string>{});
        SceneObject* a = LoadAndPause();
        ASSERT_NE(a, nullptr);
        SceneManager::LoadScene(broken, c.mode);
        EXPECT_EQ(Time::timeScale(), 0.0f) << "the pause panel still shows";
        EXPECT_FALSE(a->activeSelf()) << "the scene was not started again";
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(Notice::Current().find(broken), std::string::npos) << Notice::Current();
        Frames(static_cast<int>(std::min(c.noticeSeconds, 20.0) * 60) - 10);
        EXPECT_NE(Notice::Current(), "") << "the notice shows for its time";
        EXPECT_EQ(Time::timeScale(), 0.0f);
    }
}

// The scene to go back to is broken on disk by the time of the restart: one more error, no further
// reload, the old scene stays as it was (paused), and the notice stays since the player is stuck.
TEST_F(SceneLoadRecovery, ARestartThatFailsTooLeavesThePausedSceneAndTheNotice) {
    {
        SceneObject* a = LoadAndPause();
        ASSERT_NE(a, nullptr);
        Write("two_objects.json", "{\"name\": \"TwoObjects\", \"objects\": [");
        const int failedBefore = engine.FailedLoadCount();
        SceneManager::LoadScene(broken);
        EXPECT_EQ(engine.FailedLoadCount(), failedBefore + 2) << "the load and one restart, nothing more";
        ASSERT_EQ(log.Count(LogLevel::Error), 2);
        EXPECT_NE(log.Lines()[0].text.find(broken), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[1].text.find(current), std::string::npos) << log.Lines()[1].text;
        EXPECT_EQ(Time::timeScale(), 0.0f);
        ASSERT_EQ(SceneManager::GetActiveScene()->name, "TwoObjects");
        EXPECT_EQ(SceneObject::Find("B")->scene(), SceneManager::GetActiveScene());
        EXPECT_FALSE(a->activeSelf());
        Frames(20 * 60);
        EXPECT_NE(Notice::Current().find(broken), std::string::npos) << Notice::Current();
        EXPECT_EQ(engine.FailedLoadCount(), failedBefore + 2);
        EXPECT_EQ(Time::timeScale(), 0.0f);
    }
}

// A restart that works runs time again before the fresh scene wakes, so the scene may stop it again.
TEST_F(SceneLoadRecovery, ARestartRunsTimeBeforeTheFreshSceneWakes) {
    LoadAndPause();
    float seenByFreshScene = -1;
    engine.onSceneLoaded = [&](Scene&) { seenByFreshScene = Time::timeScale(); };
    SceneManager::LoadScene(broken);
    engine.onSceneLoaded = nullptr;
    EXPECT_EQ(seenByFreshScene, 1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_NE(SceneObject::Find("A"), nullptr);
    EXPECT_TRUE(SceneObject::Find("A")->activeInHierarchy());
}

}  // namespace
