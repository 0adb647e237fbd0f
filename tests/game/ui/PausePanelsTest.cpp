/*
 * Steps the game scene's pause panel and hint, and the menu's explanation panel, through their
 * timed openings and records the values they write frame by frame. Most tests switch a panel on,
 * run frames and compare the list of distinct slider or alpha values with an exact count and exact
 * ends. The pause button links the parts: it sets the time scale to 0 or 1, which stops and
 * restarts the hint, while the pause panel's own reveal must run at scale 0. Small scenes built by
 * hand cover a missing switcher or image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/ui/Explain.h"
#include "game/ui/Hint.h"
#include "game/ui/PauseButton.h"
#include "game/ui/PausePanel.h"
#include "tests/game/ui/UiTestKit.h"

using namespace engine;
using namespace uitest;

namespace {

const std::string kFixtures = QUORVEL_FIXTURE_DIR "/game/ui/";

// The game scene's interface from tests/fixtures/game/ui/game_ui.json, with a switcher and an
// audio manager around it.
class GameUi : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        SceneManager::SetBuildScenes({kFixtures + "switcher/MainInterface.json"});
        // Made before the scene loads, because the pause button asks the switcher for the way back
        // as soon as it is switched on and logs an error if there is none.
        switcher = &MakeSwitcher();
        ASSERT_TRUE(engine.LoadSceneNow(kFixtures + "game_ui.json", LoadSceneMode::Single));
        audio = &MakeAudio({}, {"GameWin"});
        pause = &Get<PauseButton>("PauseButton");
        panel = &Named("PausePanel");
        label = &Get<Text>("Label");
    }
    void TearDown() override { SceneManager::SetBuildScenes({}); }

    // Goes through the Button component, so it also tests the binding in the scene data, unlike a
    // direct call of OnPauseMenu.
    void Press() { Get<Button>("PauseButton").Press(); }
    // This material's property is spelled _Silder; the explanation panel's is _LerpSlider.
    float Silder() const { return panel->GetComponent<Image>()->material->GetFloat("_Silder"); }
    bool TogglesShown() const {
        return Named("MusicToggle").activeSelf() && Named("SfxToggle").activeSelf() && Named("QuitButton").activeSelf();
    }
    // Not the opposite of TogglesShown: with some controls on and others off, both are false.
    bool TogglesHidden() const {
        return !Named("MusicToggle").activeSelf() && !Named("SfxToggle").activeSelf() && !Named("QuitButton").activeSelf();
    }

    Engine engine;
    LogCapture log;
    ScenesManager* switcher = nullptr;
    AudioManager* audio = nullptr;
    PauseButton* pause = nullptr;
    SceneObject* panel = nullptr;
    Text* label = nullptr;
};

TEST_F(GameUi, PauseButtonRequestsTheWayBackWhenSwitchedOn) {
    EXPECT_TRUE(switcher->HasHeldLoad());
    EXPECT_EQ(switcher->HeldName(), "MainInterface");
}

TEST_F(GameUi, PauseButtonPressesToggleThePanelLabelAndTimeScale) {
    struct Step {
        bool panelOn;
        const char* label;
        float timeScale;
    } steps[] = {{true, "恢复", 0}, {false, "暂停", 1}, {true, "恢复", 0}, {false, "暂停", 1}};
    for (auto& s : steps) {
        Press();
        engine.Frame(kStepDt);
        EXPECT_EQ(panel->activeSelf(), s.panelOn);
        EXPECT_EQ(label->GetText(), s.label);
        EXPECT_EQ(Time::timeScale(), s.timeScale);
    }
}

TEST_F(GameUi, PauseButtonDuringAnEndPanelsPauseResumesPlayBehindIt) {
    GameController::GetInstance()->GameOver();
    // Gives the end panel time to stop the clock, so that the first press below finds the time
    // scale already at 0.
    for (int i = 0; i < 80; ++i) engine.Frame(kStepDt);
    ASSERT_EQ(Time::timeScale(), 0);
    Press();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    Press();
    EXPECT_EQ(Time::timeScale(), 1);  // the button does not look at the game state
    EXPECT_TRUE(Named("GameOverPanel").activeSelf());
}

TEST(PauseButtonAlone, WithoutASwitcherLogsAnErrorAndStillPauses) {
    Log::SetEcho(false);
    Engine engine;
    LogCapture log;
    auto& menu = SceneObject::Create("Menu");
    menu.SetActive(false);
    auto& label = MakeText("Label");
    auto& o = SceneObject::Create("PauseButton");
    // Kept off while its fields are filled in, because switching it on already runs the search for
    // the switcher. That search logs the single error expected below.
    o.SetActive(false);
    auto& b = o.AddComponent<PauseButton>();
    b.pauseMenu = Ref<SceneObject>(&menu);
    b.uiText = Ref<Text>(&label);
    o.SetActive(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    b.OnPauseMenu();
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(label.GetText(), "恢复");
}

TEST_F(GameUi, PausePanelRevealWrites21ValuesWhilePausedThenShowsItsControls) {
    Press();
    ASSERT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(TogglesHidden());
    // Opening the panel writes the first value before any frame. The bounds fit a step of 0.01
    // down from 0.59: the 20th value, after 19 steps, is about 0.40 but still above it, so a 21st
    // at about 0.39 ends the reveal.
    std::vector<float> values{Silder()};
    std::vector<bool> hiddenDuring;
    for (int i = 0; i < 40; ++i) {
        engine.Frame(kStepDt);
        // Only changes are recorded, so the frames left over after the reveal add nothing to the
        // count.
        if (Silder() != values.back()) {
            values.push_back(Silder());
            hiddenDuring.push_back(TogglesHidden());
        }
    }
    ASSERT_EQ(values.size(), 21u);
    EXPECT_FLOAT_EQ(values.front(), 0.59f);
    EXPECT_GT(values[19], 0.4f);  // the 20th is still above 0.4
    EXPECT_GT(values.back(), 0.39f);
    EXPECT_LT(values.back(), 0.4f);
    // Hidden until the frame of the last write, shown from then on.
    for (size_t i = 0; i + 1 < hiddenDuring.size(); ++i) EXPECT_TRUE(hiddenDuring[i]) << i;
    EXPECT_TRUE(TogglesShown());
}

TEST_F(GameUi, PausePanelReplaysItsRevealFromTheTopAtEachOpening) {
    Press();
    for (int i = 0; i < 30; ++i) engine.Frame(kStepDt);
    Press();
    // No frame runs between this opening and the checks, so the start value and the hiding of the
    // controls must both happen in the opening itself.
    Press();
    EXPECT_FLOAT_EQ(Silder(), 0.59f);
    EXPECT_TRUE(TogglesHidden());
    for (int i = 0; i < 30; ++i) engine.Frame(kStepDt);
    EXPECT_TRUE(TogglesShown());
}

TEST_F(GameUi, PausePanelClosedDuringItsRevealStillShowsItsControlsInside) {
    Press();
    for (int i = 0; i < 5; ++i) engine.Frame(kStepDt);
    Press();
    // The reveal goes on although its panel is off. activeSelf is each control's own flag, so the
    // controls can count as on inside a panel that is not shown.
    for (int i = 0; i < 30; ++i) engine.Frame(kStepDt);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(TogglesShown());
    EXPECT_LT(Silder(), 0.4f);
}

TEST_F(GameUi, MusicToggleFlipsTheMuteOfMusicOrEffectsOnly) {
    // 0 flips the music and 1 the effects; other numbers change nothing. Both mutes are cleared
    // before each case, so {0, 0} ends unmuted because the second call undoes the first.
    struct Case {
        std::vector<int> calls;
        bool musicMuted, sfxMuted;
    } cases[] = {
        {{0}, true, false}, {{0, 0}, false, false}, {{1}, false, true}, {{2}, false, false},
        {{3}, false, false}, {{-1}, false, false},  {{0, 1}, true, true},
    };
    auto& pp = *panel->GetComponent<PausePanel>();
    for (auto& c : cases) {
        audio->musicSource->mute = audio->sfxSource->mute = false;
        for (int i : c.calls) pp.MusicToggle(i);
        EXPECT_EQ(audio->musicSource->mute, c.musicMuted) << c.calls.size() << " calls, first " << c.calls[0];
        EXPECT_EQ(audio->sfxSource->mute, c.sfxMuted) << c.calls.size() << " calls, first " << c.calls[0];
    }
}

TEST_F(GameUi, MuteTogglesAreBoundWithZeroAndOne) {
    Press();
    // Lets the reveal finish, so that the toggles are shown before they are pressed.
    for (int i = 0; i < 30; ++i) engine.Frame(kStepDt);
    Get<Toggle>("MusicToggle").Press();
    EXPECT_TRUE(audio->musicSource->mute);
    EXPECT_FALSE(audio->sfxSource->mute);
    Get<Toggle>("SfxToggle").Press();
    EXPECT_TRUE(audio->sfxSource->mute);
}

TEST(PausePanelAlone, WithoutAnImageTheOpeningStopsWithAnError) {
    Log::SetEcho(false);
    Engine engine;
    LogCapture log;
    auto& o = SceneObject::Create("Panel");
    o.SetActive(false);
    o.AddComponent<PausePanel>();
    o.SetActive(true);
    // The error is logged while the panel is being switched on and does not reach the caller as an
    // exception.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// ---- hint panel ------------------------------------------------------------------------------

TEST_F(GameUi, HintFadesInHoldsFadesOutAndSwitchesItselfOff) {
    SceneObject& hint = Named("HintPanel");
    Image& image = *hint.GetComponent<Image>();
    hint.SetActive(true);
    // Alpha is compared on a scale of 255, where each step is 3. The opening writes 3 at once, 49
    // frames lead to 150, and 50 more values go from 147 down to 0, which makes 100 values.
    std::vector<float> values{image.color.a * 255};
    int framesAtTop = 0;
    for (int i = 0; i < 400 && hint.activeSelf(); ++i) {
        engine.Frame(kStepDt);
        float v = image.color.a * 255;
        if (v == 150) ++framesAtTop;
        if (v != values.back()) values.push_back(v);
    }
    EXPECT_FALSE(hint.activeSelf());
    ASSERT_EQ(values.size(), 100u);
    for (int i = 0; i < 50; ++i) EXPECT_FLOAT_EQ(values[i], 3.0f * (i + 1)) << i;
    for (int i = 0; i < 50; ++i) EXPECT_FLOAT_EQ(values[50 + i], 147.0f - 3.0f * i) << i;
    EXPECT_LT(*std::max_element(values.begin(), values.end()) / 255, 1.0f);
    // Held about 2 s: the fade-out starts 2 s after the opening, the fade-in took 49 frames.
    EXPECT_NEAR(framesAtTop, 118 - 49, 2);
    EXPECT_EQ(image.color.r, 1);
    EXPECT_EQ(image.color.g, 1);
}

TEST_F(GameUi, HintEndsBySwitchingItselfOffAtEveryFrameRate) {
    // Below about 24 frames a second the fade-in is still running when the 2 s hold ends.
    struct Case {
        const char* what;
        float firstSecondDt;  // frame time during the first second
        float dt;             // frame time afterwards
    };
    // With 0.1 s frames only 20 steps fit into 2 s, which brings the alpha to 63, so the fade-out
    // has to wait for the fade-in to end. In the last case 4 slow frames and 45 fast ones end the
    // fade-in after about 1.75 s, so there the hold decides.
    const Case cases[] = {
        {"0.1 s frames", 0.1f, 0.1f},
        {"0.05 s frames", 0.05f, 0.05f},
        {"1/60 s frames", 1.0f / 60, 1.0f / 60},
        {"a slow first second (0.25 s frames), then 1/60 s", 0.25f, 1.0f / 60},
    };
    SceneObject& hint = Named("HintPanel");
    Image& image = *hint.GetComponent<Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same object serves all cases, so each opening must start again from 3.
        hint.SetActive(true);
        std::vector<float> values{image.color.a * 255};
        // -1 means that no falling value has been seen yet.
        double t = 0, fadeOutStart = -1;
        // The limit is 60 simulated seconds, so a hint that never switches off fails the check
        // below and does not hang the test.
        while (t < 60 && hint.activeSelf()) {
            float dt = t < 1 ? c.firstSecondDt : c.dt;
            engine.Frame(dt);
            t += dt;
            float v = image.color.a * 255;
            if (v < values.back() && fadeOutStart < 0) fadeOutStart = t;
            if (v != values.back()) values.push_back(v);
        }
        EXPECT_FALSE(hint.activeSelf()) << "still on after " << t << " s";
        ASSERT_EQ(values.size(), 100u);  // 3 .. 150, 147 .. 0
        for (int i = 0; i < 50; ++i) EXPECT_FLOAT_EQ(values[i], 3.0f * (i + 1)) << i;
        for (int i = 0; i < 50; ++i) EXPECT_FLOAT_EQ(values[50 + i], 147.0f - 3.0f * i) << i;
        EXPECT_GE(fadeOutStart, 2.0) << "the hold lasts until 2 s after the opening";
    }
}

TEST_F(GameUi, HintStandsStillWhilePausedAndGoesOnAfterwards) {
    SceneObject& hint = Named("HintPanel");
    Image& image = *hint.GetComponent<Image>();
    hint.SetActive(true);
    for (int i = 0; i < 10; ++i) engine.Frame(kStepDt);
    float fading = image.color.a;
    Press();  // pause
    // Far more frames than a whole hint takes, so one that ignored the time scale would be
    // finished by now.
    for (int i = 0; i < 300; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(image.color.a, fading);
    EXPECT_TRUE(hint.activeSelf());
    Press();  // resume
    engine.Frame(kStepDt);
    EXPECT_GT(image.color.a, fading);

    // Paused during the hold: the hold is longer by the pause, the count of steps is the same.
    for (int i = 0; i < 60; ++i) engine.Frame(kStepDt);
    ASSERT_FLOAT_EQ(image.color.a * 255, 150);
    Press();
    for (int i = 0; i < 300; ++i) engine.Frame(kStepDt);
    EXPECT_FLOAT_EQ(image.color.a * 255, 150);
    Press();
    std::vector<float> down{image.color.a * 255};
    for (int i = 0; i < 200 && hint.activeSelf(); ++i) {
        engine.Frame(kStepDt);
        if (image.color.a * 255 != down.back()) down.push_back(image.color.a * 255);
    }
    EXPECT_EQ(down.size(), 51u);  // 150, then 147 .. 0
    EXPECT_FALSE(hint.activeSelf());
}

TEST(HintAlone, WithoutItsImageTheOpeningStopsAndTheObjectStaysOn) {
    Log::SetEcho(false);
    Engine engine;
    LogCapture log;
    auto& o = SceneObject::Create("Hint");
    o.AddComponent<Hint>();
    // Runs well past the time of a whole hint. The error must come once and not in each frame, and
    // the object stays on because the step that switches it off is never reached.
    for (int i = 0; i < 300; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(o.activeSelf());
}

// ---- explanation panel -----------------------------------------------------------------------

class ExplainPanel : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ASSERT_TRUE(engine.LoadSceneNow(kFixtures + "menu.json", LoadSceneMode::Single));
        panel = &Named("ExplainPanel");
        text = &Get<Text>("ExplainText");
        button = &Named("ExplainButton");
    }
    float Slider() const { return panel->GetComponent<Image>()->material->GetFloat("_LerpSlider"); }

    Engine engine;
    LogCapture log;
    SceneObject* panel = nullptr;
    Text* text = nullptr;
    SceneObject* button = nullptr;
};

TEST_F(ExplainPanel, RevealWrites50ValuesWithTheTextAlphaThenShowsTheButton) {
    panel->SetActive(true);
    EXPECT_FALSE(button->activeSelf());
    // Opening writes 0.03 at once, and the bounds fit a step of 0.02: the 49th value is about
    // 0.99, still below 1, so a 50th at about 1.01 ends the reveal.
    std::vector<float> values{Slider()};
    for (int i = 0; i < 80; ++i) {
        engine.Frame(kStepDt);
        if (Slider() != values.back()) {
            values.push_back(Slider());
            // The text takes the slider's value as its alpha without a limit at 1, so it ends
            // slightly above 1 as well.
            EXPECT_EQ(text->color, (Color{1, 1, 1, Slider()}));
            // The frame of the 50th value is left out here, because the button may come on in it;
            // the check after the loop covers that.
            if (values.size() < 50) {
                EXPECT_FALSE(button->activeSelf()) << values.size();
            }
        }
    }
    ASSERT_EQ(values.size(), 50u);
    EXPECT_FLOAT_EQ(values.front(), 0.03f);
    EXPECT_LT(values[48], 0.99f);
    EXPECT_GT(values.back(), 1.0f);
    EXPECT_LT(values.back(), 1.01f);
    EXPECT_EQ(text->color, (Color{1, 1, 1, values.back()}));
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(ExplainPanel, EachOpeningReplaysFromTheStartAndTheButtonStaysOn) {
    panel->SetActive(true);
    for (int i = 0; i < 60; ++i) engine.Frame(kStepDt);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(Slider(), 0.03f);
    EXPECT_FLOAT_EQ(text->alpha(), 0.03f);
    // Unlike the pause panel, which hides its controls again at each opening, this one leaves the
    // button on once it has been shown.
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(ExplainPanel, RevealRunsAtTimeScaleZero) {
    Time::SetTimeScale(0);
    panel->SetActive(true);
    // The reveal needs 49 frames after the opening, so 60 are enough if it ignores the time scale.
    for (int i = 0; i < 60; ++i) engine.Frame(kStepDt);
    EXPECT_GT(Slider(), 1.0f);
    EXPECT_TRUE(button->activeSelf());
}

}  // namespace
