// Two games in a row through the game's own scenes: menu, play, pause, an end panel, back to the
// menu with time running, and a second game that starts as cleanly as the first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/control/GameController.h"
#include "game/control/ScenesManager.h"

using namespace engine;

namespace {

class TwoGames : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ASSERT_TRUE(SceneManager::LoadBuildSettings("build.json"));
        ASSERT_TRUE(engine.LoadSceneNow(SceneManager::BuildScenes().front(), LoadSceneMode::Single));
    }
    void TearDown() override { SceneManager::SetBuildScenes({}); }

    std::string Active() const { return SceneManager::GetActiveScene()->name; }
    /// Runs frames until `done` or `seconds` of unscaled time have passed.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) engine.Frame(1.0f / 60);
        return done();
    }
    bool Reach(const std::string& scene) {
        return RunUntil([&] { return Active() == scene; });
    }
    SceneObject& Object(const std::string& name) const {
        for (Scene* s : engine.RunningScenes())
            for (auto& o : s->Objects())
                if (o->name == name && o->IsAlive()) return *o;
        throw std::runtime_error("no object " + name);
    }
    void Press(const std::string& name) { Object(name).GetComponent<Button>()->Press(); }
    int Switchers() const {
        int n = 0;
        for (Scene* s : engine.RunningScenes())
            for (auto& o : s->Objects())
                if (o->IsAlive() && o->GetComponent<ScenesManager>()) ++n;
        return n;
    }
    /// Objects of the loaded scenes; the persistent scene also holds the store's own screens, made
    /// the first time a rewarded video shows.
    size_t ObjectCount() const {
        size_t n = 0;
        for (Scene* s : engine.LoadedScenes()) n += s->ObjectCount();
        return n;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : log.Lines())
            if (l.level == LogLevel::Error) out.push_back(l.text);
        return out;
    }

    /// From the menu into the game; returns the number of objects once the game scene stands.
    size_t StartGame() {
        EXPECT_TRUE(Reach("MainInterface"));
        Press("StartButton");
        EXPECT_TRUE(Reach("SampleScene"));
        engine.Frame(1.0f / 60);
        return ObjectCount();
    }

    Engine engine;
    LogCapture log;
};

TEST_F(TwoGames, GameOverLeadsBackToTheMenuAndASecondGameStartsCleanly) {
    size_t first = StartGame();
    ScenesManager* switcher = ScenesManager::GetScenesManager().Get();
    ASSERT_NE(switcher, nullptr);
    EXPECT_EQ(switcher->HeldName(), "MainInterface");  // the way back, held from the start

    Press("PauseButton");
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(Object("PauseButton").GetComponentInChildren<Text>()->GetText(), "恢复");
    Press("PauseButton");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Object("PauseButton").GetComponentInChildren<Text>()->GetText(), "暂停");

    GameController::GetInstance()->GameOver();
    ASSERT_TRUE(RunUntil([] { return Time::timeScale() == 0; }));  // the fade's end pauses
    Press("GameOverButton");
    EXPECT_EQ(Time::timeScale(), 1);
    ASSERT_TRUE(Reach("MainInterface"));
    EXPECT_EQ(Switchers(), 1);
    EXPECT_EQ(ScenesManager::GetScenesManager().Get(), switcher);

    size_t second = StartGame();
    EXPECT_EQ(second, first);  // nothing left over from the first game
    EXPECT_EQ(Switchers(), 1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(TwoGames, WinPanelLeadsBackToTheMenu) {
    StartGame();
    GameController::GetInstance()->GameWin();
    ASSERT_TRUE(RunUntil([] { return Time::timeScale() == 0; }));
    Press("WinButton");
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Reach("MainInterface"));
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
