/*
 * Checks how a game ends, how it is paused, and that one controller is registered at a time. The
 * fixture gives the controller a win panel and a game-over panel, both switched off, with a probe
 * on each that counts its activations. Ending the game normally switches on the matching panel. If
 * that panel is missing or destroyed, the controller logs an error, sets time running and loads
 * the menu, once however often the end is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/control/GameController.h"

using namespace engine;

namespace {

/// Counts how often the panel's enable code runs (its end sequence would start there).
struct PanelProbe : Component {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

class GameState : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Each panel is switched off before its probe is added, so the count stays at 0 until the
        // controller shows the panel.
        for (SceneObject** p : {&win, &over}) {
            *p = &SceneObject::Create(p == &win ? "WinPanel" : "GameOverPanel");
            (*p)->SetActive(false);
            (*p)->AddComponent<PanelProbe>();
        }
        SceneObject& o = SceneObject::Create("GameController");
        controller = &o.AddComponent<GameController>();
        // The order matters: index 0 is the win panel and index 1 the game-over panel, and the
        // expected error messages name index 1.
        controller->UI = {Ref<SceneObject>(win), Ref<SceneObject>(over)};
    }
    int Enables(SceneObject* panel) { return panel->GetComponent<PanelProbe>()->enables; }

    LogCapture log;
    Engine engine;
    SceneObject* win = nullptr;
    SceneObject* over = nullptr;
    GameController* controller = nullptr;
};

}  // namespace

TEST_F(GameState, GameOverShowsItsPanelOnceAndGameWinLogsEachTime) {
    EXPECT_EQ(GameController::GetInstance().Get(), controller);
    controller->GameOver();
    // The panel is already on, so the repeated call does not run its enable code again.
    controller->GameOver();
    EXPECT_TRUE(over->activeSelf());
    EXPECT_EQ(Enables(over), 1);
    EXPECT_FALSE(win->activeSelf());

    controller->GameWin();
    controller->GameWin();
    EXPECT_TRUE(win->activeSelf());
    EXPECT_EQ(Enables(win), 1);
    int logged = 0;
    // The comparison adds 1 for a matching line and 0 otherwise. Both the text and the level must
    // match.
    for (auto& line : log.Lines()) logged += line.text == "GameWin" && line.level == LogLevel::Info;
    EXPECT_EQ(logged, 2);
}

TEST_F(GameState, PauseAndResumeWriteTheGlobalTimeScale) {
    controller->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    controller->PauseGame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    controller->ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Time::SetTimeScale(0);  // as the pause button does
    controller->ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Counts lines that contain the text, not occurrences within a line, so a message logged twice
// gives 2.
int LinesWith(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const std::string& line : log.Texts()) n += line.find(text) != std::string::npos;
    return n;
}

// Without its end panel a game ends all the same, once: one error naming the field and the entry,
// time running again, and the game's menu loaded once.
TEST_F(GameState, TooFewPanelsEndTheGameOnceAfterTheLogLine) {
    // The list keeps the win panel at index 0 and has nothing at index 1.
    controller->UI = {Ref<SceneObject>(win)};
    std::vector<std::string> loads;
    engine.onSceneLoaded = [&](Scene& s) { loads.push_back(s.name); };
    // Time is stopped first, so the later value of 1 must come from the controller and not from
    // the default.
    Time::SetTimeScale(0);
    controller->GameOver();
    controller->GameOver();
    // GameWin still logs its line after the game has ended, but it does not load the menu a second
    // time.
    controller->GameWin();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(LinesWith(log, "GameController on 'GameController', field 'UI': index 1 is missing (the list has 1 entry); "
                             "the game ends without its end panel"),
              1);
    EXPECT_EQ(loads, std::vector<std::string>{"MainInterface"});  // the game's own menu, once
    EXPECT_TRUE(log.Contains("GameWin"));
}

TEST_F(GameState, AGoneGameOverPanelEndsTheGameOnce) {
    Destroy(*over);
    // The frame carries out the destruction. The list still has its second entry, now referring to
    // a dead object, so the message differs from that for a missing index.
    engine.Frame(1.0f / 60);
    controller->GameOver();
    controller->GameOver();
    EXPECT_EQ(LinesWith(log, "field 'UI': index 1 is an object that is gone; the game ends without its end panel"), 1);
}

TEST_F(GameState, SecondControllerDestroysItsOwnObject) {
    SceneObject& second = SceneObject::Create("SecondController");
    second.AddComponent<GameController>();
    Ref<SceneObject> secondRef(&second);
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameController::GetInstance().Get(), controller);

    // Once the registered one is gone, the next one registers.
    Destroy(controller->gameObject());
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(GameController::GetInstance());
    // Registration happens while the component is being added, so the new controller is found
    // without running a frame.
    auto& third = SceneObject::Create("ThirdController").AddComponent<GameController>();
    EXPECT_EQ(GameController::GetInstance().Get(), &third);
}
