/*
 * Scene switching here takes two steps: a request starts loading a scene and holds it back, and a
 * later call with the same name releases it, after which a frame makes it active. The tests drive
 * the switcher through both steps and watch the active scene, the held state and the log. The name
 * of the last request is kept after its release, which is why a repeated release stays silent
 * while another name is logged as not loaded. The switcher registers itself as a single instance
 * and lives in the persistent scene, so it outlasts the scenes it changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Notice.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"
#include "game/control/ScenesManager.h"

using namespace engine;

namespace {

const std::string kDir = QUORVEL_FIXTURE_DIR "/game/ui/switcher/";

// Boot scene with the switcher, and two tiny scenes loadable by the game's scene names.
class ScenesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        SceneManager::SetBuildScenes({kDir + "Boot.json", kDir + "MainInterface.json", kDir + "SampleScene.json",
                                      kDir + "SecondSwitcher.json"});
        ASSERT_TRUE(engine.LoadSceneNow(kDir + "Boot.json", LoadSceneMode::Single));
        switcher = ScenesManager::GetScenesManager().Get();
        ASSERT_NE(switcher, nullptr);
    }
    // The build list is static, so it must not leak into the next test.
    void TearDown() override { SceneManager::SetBuildScenes({}); }

    std::string Active() const { return SceneManager::GetActiveScene()->name; }
    // A released scene becomes active during a frame, not inside the call, so tests run frames
    // before they check the active scene.
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }
    // Counts the lines that begin with the message; rfind with position 0 can match only at the
    // start of the text.
    int NotLoadedLines() const {
        int n = 0;
        for (auto& t : log.Texts())
            if (t.rfind("未加载场景", 0) == 0) ++n;
        return n;
    }

    Engine engine;
    LogCapture log;
    ScenesManager* switcher = nullptr;
};

TEST_F(ScenesManagerTest, RegistersWhenEnabledAndSurvivesSceneLoads) {
    // Living in the persistent scene is what keeps the switcher, and the raw pointer to it, valid
    // through the single loads below.
    EXPECT_EQ(switcher->gameObject().scene(), &engine.PersistentScene());
    switcher->OnAsyncLoadScene("MainInterface");
    switcher->OnLoadScene("MainInterface");
    Frames();
    EXPECT_EQ(Active(), "MainInterface");
    switcher->OnAsyncLoadScene("SampleScene");
    switcher->OnLoadScene("SampleScene");
    Frames();
    EXPECT_EQ(Active(), "SampleScene");
    EXPECT_EQ(ScenesManager::GetScenesManager().Get(), switcher);
    EXPECT_TRUE(switcher->IsAlive());
}

TEST_F(ScenesManagerTest, HeldLoadWaitsUntilReleased) {
    switcher->OnAsyncLoadScene("MainInterface");
    Frames(5);
    EXPECT_EQ(Active(), "Boot");
    EXPECT_TRUE(switcher->HasHeldLoad());
    switcher->OnLoadScene("MainInterface");
    // The held flag drops at once on release, while the active scene changes only with the next
    // frame.
    EXPECT_FALSE(switcher->HasHeldLoad());
    EXPECT_EQ(switcher->HeldName(), "MainInterface");  // the name stays after release
    Frames(1);
    EXPECT_EQ(Active(), "MainInterface");
}

// OnLoadScene in each state of the switcher, with the held name and with another one.
TEST(ScenesManagerStates, OnLoadSceneInEachState) {
    enum class State { NothingRequested, Held, Released };
    // One row: the state to prepare, the name then asked for, and what must hold three frames
    // later. Held and Released are both prepared with SampleScene, so asking for MainInterface is
    // the mismatch. After a release the mismatch is logged too, and SampleScene stays active
    // because the preparation already switched to it.
    struct Case {
        State state;
        const char* asked;
        const char* activeAfter;
        bool logged;
        bool stillHeld;
    } cases[] = {
        {State::NothingRequested, "SampleScene", "Boot", true, false},
        {State::NothingRequested, "", "Boot", true, false},  // an empty store differs from every name
        {State::Held, "SampleScene", "SampleScene", false, false},
        {State::Held, "MainInterface", "Boot", true, true},
        {State::Held, "samplescene", "Boot", true, true},  // exact comparison
        {State::Released, "SampleScene", "SampleScene", false, false},
        {State::Released, "MainInterface", "SampleScene", true, false},
    };
    Log::SetEcho(false);
    SceneManager::SetBuildScenes({kDir + "Boot.json", kDir + "MainInterface.json", kDir + "SampleScene.json"});
    for (auto& c : cases) {
        // A new engine for each row, so no held load or stored name carries over from the row
        // before.
        Engine fresh;
        LogCapture lines;
        ASSERT_TRUE(fresh.LoadSceneNow(kDir + "Boot.json", LoadSceneMode::Single));
        ScenesManager* s = ScenesManager::GetScenesManager().Get();
        if (c.state != State::NothingRequested) s->OnAsyncLoadScene("SampleScene");
        if (c.state == State::Released) {
            s->OnLoadScene("SampleScene");
            // Lets the first release finish, so that the call under test meets a switcher with
            // nothing held.
            for (int i = 0; i < 2; ++i) fresh.Frame(1.0f / 60);
        }
        // Only lines caused by the call under test may count below.
        lines.Clear();
        s->OnLoadScene(c.asked);
        for (int i = 0; i < 3; ++i) fresh.Frame(1.0f / 60);
        SCOPED_TRACE(std::string("asked '") + c.asked + "' in state " + std::to_string(static_cast<int>(c.state)));
        EXPECT_EQ(SceneManager::GetActiveScene()->name, c.activeAfter);
        EXPECT_EQ(lines.Contains(std::string("未加载场景") + c.asked), c.logged);
        // The count also rules out extra lines: a mismatch logs exactly one, a match none.
        EXPECT_EQ(lines.Lines().size(), c.logged ? 1u : 0u);
        EXPECT_EQ(s->HasHeldLoad(), c.stillHeld);
    }
    SceneManager::SetBuildScenes({});
}

// A mismatch must not use up the held load: the right name still releases it afterwards.
TEST_F(ScenesManagerTest, WrongNameLogsAndKeepsTheHeldLoad) {
    switcher->OnAsyncLoadScene("SampleScene");
    switcher->OnLoadScene("MainInterface");
    Frames();
    EXPECT_TRUE(log.Contains("未加载场景MainInterface"));
    EXPECT_EQ(Active(), "Boot");
    switcher->OnLoadScene("SampleScene");
    Frames();
    EXPECT_EQ(Active(), "SampleScene");
}

// Only the latest request counts. Asking twice for one scene gives a single activation, and a
// request for another name takes over both the held load and the name that releases compare with.
TEST_F(ScenesManagerTest, NewRequestReplacesTheHeldOneWhichIsNeverActivated) {
    std::vector<std::string> loaded;
    engine.onSceneLoaded = [&](Scene& s) { loaded.push_back(s.name); };
    switcher->OnAsyncLoadScene("MainInterface");
    switcher->OnAsyncLoadScene("MainInterface");
    switcher->OnLoadScene("MainInterface");
    Frames(10);
    EXPECT_EQ(loaded, (std::vector<std::string>{"MainInterface"}));
    EXPECT_EQ(Active(), "MainInterface");

    // A replaced request of another name stays unseen as well.
    loaded.clear();
    switcher->OnAsyncLoadScene("SampleScene");
    switcher->OnAsyncLoadScene("MainInterface");
    // The stored name is now MainInterface, so this earlier request no longer matches and is
    // logged as not loaded.
    switcher->OnLoadScene("SampleScene");
    Frames(10);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(NotLoadedLines(), 1);
    // MainInterface is already active at this point, yet the new held load is activated as a fresh
    // load and reported once more.
    switcher->OnLoadScene("MainInterface");
    Frames(3);
    EXPECT_EQ(loaded, (std::vector<std::string>{"MainInterface"}));
}

// Covers a repeat both before the scene has become active and after. The stored name still
// matches, so nothing is logged, and nothing is held, so nothing loads.
TEST_F(ScenesManagerTest, SecondReleaseIsSilentAndDoesNotReload) {
    int loads = 0;
    engine.onSceneLoaded = [&](Scene&) { ++loads; };
    switcher->OnAsyncLoadScene("MainInterface");
    switcher->OnLoadScene("MainInterface");
    switcher->OnLoadScene("MainInterface");
    Frames();
    switcher->OnLoadScene("MainInterface");
    Frames();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(NotLoadedLines(), 0);
}

TEST_F(ScenesManagerTest, SceneThatCannotBeFoundIsReportedOnReleaseAndThePlayerStaysWhereTheyWere) {
    switcher->OnAsyncLoadScene("MainInterface");
    switcher->OnLoadScene("MainInterface");
    Frames();
    ASSERT_EQ(Active(), "MainInterface");
    // Cleared before the request, so the single error expected below covers the request and the
    // release together.
    log.Clear();
    switcher->OnAsyncLoadScene("NoSuchScene");
    // The name is stored even though the scene does not exist, so the release gets past the name
    // comparison and reports the failed load instead of the mismatch message.
    EXPECT_EQ(switcher->HeldName(), "NoSuchScene");
    Time::SetTimeScale(0);  // e.g. left from a paused game
    switcher->OnLoadScene("NoSuchScene");
    Frames();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(Notice::Current().find("NoSuchScene"), std::string::npos) << Notice::Current();
    EXPECT_EQ(Active(), "MainInterface");
    // The release puts the time scale back to 1 even when the load fails, so the player is not
    // left in a frozen scene.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ScenesManagerTest, SecondSwitcherDestroysItsOwnObjectAndTheFirstKeepsItsHeldLoad) {
    switcher->OnAsyncLoadScene("SampleScene");
    // Additive, so the scenes already loaded stay while the second switcher arrives.
    ASSERT_TRUE(engine.LoadSceneNow(kDir + "SecondSwitcher.json", LoadSceneMode::Additive));
    Frames(1);
    EXPECT_EQ(SceneObject::Find("ScenesManagerCopy"), nullptr);
    // The marker proves that the second scene did load, so the missing copy was destroyed and not
    // merely never created.
    EXPECT_NE(SceneObject::Find("SecondSwitcherMarker"), nullptr);
    EXPECT_EQ(ScenesManager::GetScenesManager().Get(), switcher);
    EXPECT_TRUE(switcher->HasHeldLoad());
    switcher->OnLoadScene("SampleScene");
    Frames();
    EXPECT_EQ(Active(), "SampleScene");
}

// Enabling again must recognise the registered instance as itself; taken for a second switcher, it
// would destroy its own object. The frame gives such a destroy time to take effect before the
// check.
TEST_F(ScenesManagerTest, SwitchedOffAndOnAgainKeepsItsRegistration) {
    switcher->gameObject().SetActive(false);
    switcher->gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(switcher->IsAlive());
    EXPECT_EQ(ScenesManager::GetScenesManager().Get(), switcher);
}

}  // namespace
