/*
 * Plays the game-over and win panels of a fixture scene from GameController's call to the way back
 * into "MainInterface". Each panel runs an intro over many frames (a text fading in, a panel
 * growing), pauses the game at its end, and has a button that resumes and opens the scene held by
 * the switcher. The intros run on scaled time, so a pause from either panel or from the pause
 * button also holds the other intro. Most tests count frames exactly, as the first step happens
 * inside the call that switches the panel on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/store/LocalAdvertService.h"
#include "engine/store/LocalStore.h"
#include "game/store/StoreAdvertisingAccess.h"
#include "game/ui/GameOver.h"
#include "game/ui/GameWin.h"
#include "game/ui/PauseButton.h"
#include "tests/game/ui/UiTestKit.h"

using namespace engine;
using namespace uitest;

namespace {

const std::string kFixtures = QUORVEL_FIXTURE_DIR "/game/ui/";

// The end panels of tests/fixtures/game/ui/game_ui.json; the pause button there holds the way
// back to the fixture "MainInterface".
class EndPanels : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        SceneManager::SetBuildScenes({kFixtures + "switcher/MainInterface.json"});
        // The switcher has to exist before the scene is loaded, because the scene's pause button
        // asks it to hold "MainInterface".
        MakeSwitcher();
        ASSERT_TRUE(engine.LoadSceneNow(kFixtures + "game_ui.json", LoadSceneMode::Single));
        audio = &MakeAudio({}, {"GameWin"});
        over = &Named("GameOverPanel");
        win = &Named("WinPanel");
        overText = &Get<Text>("GameOverText");
    }
    void TearDown() override { SceneManager::SetBuildScenes({}); }

    std::string Active() const { return SceneManager::GetActiveScene()->name; }

    Engine engine;
    LogCapture log;
    AudioManager* audio = nullptr;
    // These pointers do not own anything: the panels and the text belong to the loaded scene and
    // must not be used after "MainInterface" has replaced it.
    SceneObject* over = nullptr;
    SceneObject* win = nullptr;
    Text* overText = nullptr;
};

TEST_F(EndPanels, GameOverFadeWrites61AlphasThenPauses) {
    GameController::GetInstance()->GameOver();
    // The first alpha is written within GameOver() itself, so the list starts with it before any
    // frame runs.
    std::vector<float> alphas{overText->alpha()};
    std::vector<float> scaleAt{Time::timeScale()};
    for (int i = 0; i < 100; ++i) {
        engine.Frame(kStepDt);
        // Only changes are recorded, and the time scale beside each, so scaleAt[i] tells whether
        // play was still running when alpha i was written.
        if (overText->alpha() != alphas.back()) {
            alphas.push_back(overText->alpha());
            scaleAt.push_back(Time::timeScale());
        }
    }
    ASSERT_EQ(alphas.size(), 61u);
    EXPECT_FLOAT_EQ(alphas.front(), 1.0f / 60);
    // Sixty float additions of 1/60 end slightly below 1, so the fade needs a 61st step, which
    // lands above 1 but below 61/60.
    EXPECT_LT(alphas[59], 1.0f);  // the 60th falls just short of 1
    EXPECT_GE(alphas.back(), 1.0f);
    EXPECT_LT(alphas.back(), 61.0f / 60);
    for (size_t i = 0; i + 1 < scaleAt.size(); ++i) EXPECT_EQ(scaleAt[i], 1) << i;  // play goes on
    EXPECT_EQ(scaleAt.back(), 0);
}

TEST_F(EndPanels, GameOverFadeIsHeldByThePauseButton) {
    GameController::GetInstance()->GameOver();
    for (int i = 0; i < 20; ++i) engine.Frame(kStepDt);
    float held = overText->alpha();
    auto& pause = Get<PauseButton>("PauseButton");
    pause.OnPauseMenu();
    for (int i = 0; i < 200; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(overText->alpha(), held);
    pause.OnPauseMenu();
    // 21 alphas were written before the pause, so 40 more frames finish the fade; 60 leave some
    // room.
    for (int i = 0; i < 60; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(EndPanels, SwitchingAnEndPanelOnTwiceChangesNothing) {
    GameController::GetInstance()->GameOver();
    GameController::GetInstance()->GameWin();
    for (int i = 0; i < 10; ++i) engine.Frame(kStepDt);
    float alpha = overText->alpha();
    float scale = win->transform().LocalScale().x;
    GameController::GetInstance()->GameOver();
    GameController::GetInstance()->GameWin();
    EXPECT_EQ(overText->alpha(), alpha);
    EXPECT_EQ(win->transform().LocalScale().x, scale);
    // The sound must have been started once, not again by the repeated request.
    EXPECT_EQ(audio->sfxSource->oneShotsStarted(), 1);

    // Each intro pauses at its end (the win first, holding the fade); the pause button resumes
    // play each time. Once both are done, later requests change nothing.
    auto& pause = Get<PauseButton>("PauseButton");
    // Both intros began together, so when the win reaches its 30th scale the fade is about halfway
    // through its 61 alphas. The first round therefore ends with the win's pause and the second
    // with the fade's.
    for (int pauses = 0; pauses < 2; ++pauses) {
        for (int i = 0; i < 100; ++i) engine.Frame(kStepDt);
        ASSERT_EQ(Time::timeScale(), 0) << pauses;
        // The pause at the end of an intro is not the button's own. The first press enters its
        // paused state, leaving the scale at 0, and the second leaves that state and resumes.
        pause.OnPauseMenu();
        pause.OnPauseMenu();
    }
    GameController::GetInstance()->GameOver();
    GameController::GetInstance()->GameWin();
    for (int i = 0; i < 100; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(audio->sfxSource->oneShotsStarted(), 1);
}

TEST_F(EndPanels, GameOverButtonResumesAndOpensTheHeldMainInterface) {
    GameController::GetInstance()->GameOver();
    // The fade needs 60 frames after the call, so 80 are enough to reach the pause.
    for (int i = 0; i < 80; ++i) engine.Frame(kStepDt);
    ASSERT_EQ(Time::timeScale(), 0);
    Get<Button>("GameOverButton").Press();
    EXPECT_EQ(Time::timeScale(), 1);
    // Pressing sets the time scale at once, while the change of scene shows after the next frame.
    engine.Frame(kStepDt);
    EXPECT_EQ(Active(), "MainInterface");
}

TEST_F(EndPanels, WinScaleUpPlaysGameWinWrites30ScalesThenPauses) {
    GameController::GetInstance()->GameWin();
    EXPECT_TRUE(log.Contains("GameWin"));
    EXPECT_EQ(audio->sfxSource->oneShotsStarted(), 1);
    std::vector<float> scales{win->transform().LocalScale().x};
    EXPECT_FLOAT_EQ(scales.front(), 1.0f / 30);  // before the panel is ever drawn
    std::vector<float> scaleAt{Time::timeScale()};
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kStepDt);
        Vec3 s = win->transform().LocalScale();
        // The panel must grow evenly on all three axes; the rest of the test can then follow x
        // alone.
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
        if (s.x != scales.back()) {
            scales.push_back(s.x);
            scaleAt.push_back(Time::timeScale());
        }
    }
    ASSERT_EQ(scales.size(), 30u);
    // The scales go up by 1/30: the 29th is about 0.967, and the 30th ends a little above 1
    // through float rounding.
    EXPECT_LT(scales[28], 0.98f);
    EXPECT_GT(scales.back(), 1.0f);
    EXPECT_LT(scales.back(), 1.0001f);
    for (size_t i = 0; i + 1 < scaleAt.size(); ++i) EXPECT_EQ(scaleAt[i], 1) << i;
    EXPECT_EQ(scaleAt.back(), 0);
    EXPECT_EQ(audio->sfxSource->oneShotsStarted(), 1);
}

TEST_F(EndPanels, WinButtonResumesAndOpensTheHeldMainInterface) {
    GameController::GetInstance()->GameWin();
    for (int i = 0; i < 60; ++i) engine.Frame(kStepDt);
    ASSERT_EQ(Time::timeScale(), 0);
    Get<Button>("WinButton").Press();
    EXPECT_EQ(Time::timeScale(), 1);
    engine.Frame(kStepDt);
    EXPECT_EQ(Active(), "MainInterface");
}

TEST_F(EndPanels, BothButtonsAfterTheWayBackWasTakenOnlyResume) {
    GameController::GetInstance()->GameOver();
    for (int i = 0; i < 80; ++i) engine.Frame(kStepDt);
    // Taken already (as a rewarded video's callback would): the button finds nothing held.
    ScenesManager::GetScenesManager()->OnLoadScene("MainInterface");
    Get<GameOver>("GameOverPanel").MainMenu();
    EXPECT_EQ(Time::timeScale(), 1);
    // The held load has been used, but for the right scene, so this is not reported as a missing
    // one. WithoutTheWayBackTheButtonResumesAndLogs covers a different name being held.
    EXPECT_FALSE(log.Contains("未加载场景MainInterface"));
    engine.Frame(kStepDt);
    EXPECT_EQ(Active(), "MainInterface");
}

TEST_F(EndPanels, WithoutTheWayBackTheButtonResumesAndLogs) {
    // Holding another scene takes the place of "MainInterface", so the button finds no way back
    // under its name but must still resume.
    ScenesManager::GetScenesManager()->OnAsyncLoadScene("SomethingElse");
    log.Clear();
    Get<GameWin>("WinPanel").GmaeWin();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(log.Contains("未加载场景MainInterface"));
}

TEST_F(EndPanels, GameOverAsksTheRegisteredAdvertSetUpAfterPausing) {
    LocalStoreSettings outcomes;
    // With the initialisation pending for 100 s, a request for a video shows up as one more
    // initialisation, which can be counted without any video playing.
    outcomes.advertInitDelaySeconds = 100;  // not ready: a request starts the initialisation again
    LocalStore::Get().UseOutcomes(outcomes);
    auto& network = LocalStore::Get().Adverts();
    SceneObject::Create("Adverts").AddComponent<StoreAdvertisingAccess>();
    // The set-up sends a request of its own when it is added, so the count starts from here.
    int before = network.InitRequestCount();
    GameController::GetInstance()->GameOver();
    // One alpha from the call and 59 from these frames make 60, one short of the pause.
    for (int i = 0; i < 59; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(network.InitRequestCount(), before);
    engine.Frame(kStepDt);  // the 61st alpha: pause, then the request
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(network.InitRequestCount(), before + 1);
    // LocalStore is reached through a static, so the 100 s delay is taken out again instead of
    // being left in its settings.
    LocalStore::Get().UseOutcomes(LocalStoreSettings{});
}

TEST_F(EndPanels, GmaeOverWithoutAnAdvertSetUpDoesNothing) {
    Get<GameOver>("GameOverPanel").GmaeOver();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST(EndPanelsAlone, GameOverWithoutTextOrGameStateStopsWithAnErrorAndDoesNotPause) {
    Log::SetEcho(false);
    struct Case {
        bool withText, withController;
    } cases[] = {{false, true}, {true, false}};
    for (auto& c : cases) {
        Engine engine;
        LogCapture log;
        auto& panel = SceneObject::Create("GameOver");
        // The panel stays off while its text and the controller are set, because switching it on
        // starts the intro that needs them.
        panel.SetActive(false);
        auto& go = panel.AddComponent<GameOver>();
        if (c.withText) go.text = Ref<Text>(&MakeText("Text", &panel.transform()));
        if (c.withController) MakeGameController(nullptr, &panel);
        panel.SetActive(true);
        // More than the 60 frames a complete fade takes, so an intro that had gone on in spite of
        // the error would have paused the game by now.
        for (int i = 0; i < 100; ++i) engine.Frame(kStepDt);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.withText;
        EXPECT_EQ(Time::timeScale(), 1) << c.withText;
    }
}

}  // namespace
