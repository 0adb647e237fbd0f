/*
 * Steps the main menu frame by frame in a fixture scene and checks what its buttons set off:
 * delayed music, the wipe into the game scene, the hover marker, the explanation panel and
 * quitting. A start press shows the transition image, leaves a held load of SampleScene with the
 * switcher and raises _LerpSlider on the image's material; the held scene becomes active when that
 * value reaches 1. The tests call the button methods directly and move time on with engine.Frame.
 * Several remove the switcher, the material or the marker's script first, to pin down where the
 * sequence stops.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MissingReference.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"
#include "game/ui/ButtonBg.h"
#include "game/ui/MainButton.h"
#include "game/ui/MainInterface.h"
#include "tests/game/ui/UiTestKit.h"

using namespace engine;
using namespace uitest;

namespace {

const std::string kFixtures = QUORVEL_FIXTURE_DIR "/game/ui/";

// The menu of tests/fixtures/game/ui/menu.json with a switcher; "SampleScene" is a marker scene.
class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The list of build scenes is static and outlives the fixture, so TearDown empties it
        // again for the next test.
        SceneManager::SetBuildScenes({kFixtures + "switcher/SampleScene.json"});
        switcher = &MakeSwitcher();
        ASSERT_TRUE(engine.LoadSceneNow(kFixtures + "menu.json", LoadSceneMode::Single));
        audio = &MakeAudio({"MainInterface"}, {});
        // Set after the menu has loaded, so `loaded` holds only the scenes that a test brings in.
        engine.onSceneLoaded = [&](Scene& s) { loaded.push_back(s.name); };
        transition = &Named("Transition");
        wipe = transition->GetComponent<Image>()->material;
    }
    void TearDown() override { SceneManager::SetBuildScenes({}); }

    std::string Active() const { return SceneManager::GetActiveScene()->name; }
    // `row` must be 0 to 2; it is not checked. Row 1 is the start button.
    MainButton& ButtonRow(int row) {
        const char* names[] = {"MenuButton0", "StartButton", "MenuButton2"};
        return Get<MainButton>(names[row]);
    }

    Engine engine;
    LogCapture log;
    ScenesManager* switcher = nullptr;
    AudioManager* audio = nullptr;
    SceneObject* transition = nullptr;
    // Kept apart from the transition object because the wipe test still reads the material in the
    // frame in which SampleScene has taken the menu's place.
    Ref<Material> wipe;
    std::vector<std::string> loaded;
};

TEST_F(Menu, MusicStartsHalfASecondAfterTheMenuOpens) {
    int frames = 0;
    // The limit of 100 frames turns music that never starts into a failed count and not an endless
    // loop.
    while (!audio->musicSource->isPlaying() && frames < 100) {
        engine.Frame(kStepDt);
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // 29 frames make 0.493 s, 30 make 0.51 s
    EXPECT_EQ(audio->musicSource->clip, audio->musicSounds[0].clip);
}

TEST_F(Menu, StartButtonWipes34ValuesThenActivatesTheGameScene) {
    ButtonRow(1).OnGameGo();
    EXPECT_TRUE(transition->activeSelf());
    EXPECT_TRUE(switcher->HasHeldLoad());
    EXPECT_EQ(switcher->HeldName(), "SampleScene");
    // The press itself writes the first value, before any frame, so 34 values mean 33 frames. The
    // bounds fit a step of 0.03: 0.04 + 32 * 0.03 is about 1.00 but lands just below it in float,
    // so one more step to about 1.03 is needed. The loop ends on the scene change, which shows
    // that it comes in the frame of that last write.
    std::vector<float> values{wipe->GetFloat("_LerpSlider")};
    while (Active() != "SampleScene" && values.size() < 100) {
        engine.Frame(kStepDt);
        values.push_back(wipe->GetFloat("_LerpSlider"));
    }
    ASSERT_EQ(values.size(), 34u);
    EXPECT_FLOAT_EQ(values.front(), 0.04f);
    EXPECT_LT(values[32], 1.0f);  // the 33rd falls just short of 1
    EXPECT_GE(values.back(), 1.0f);
    EXPECT_LT(values.back(), 1.03f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"SampleScene"}));
}

TEST_F(Menu, WipeRunsAtTimeScaleZero) {
    Time::SetTimeScale(0);
    ButtonRow(1).OnGameGo();
    for (int i = 0; i < 40; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(Active(), "SampleScene");
}

// The 40 frames after the second press are enough for a whole wipe of 33, so the test holds
// whether or not that press starts the wipe again. The scene must still load only once.
TEST_F(Menu, SecondStartPressDuringTheWipeStillLeadsIntoTheGame) {
    ButtonRow(1).OnGameGo();
    for (int i = 0; i < 10; ++i) engine.Frame(kStepDt);
    ButtonRow(1).OnGameGo();
    for (int i = 0; i < 40; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(Active(), "SampleScene");
    EXPECT_EQ(loaded, (std::vector<std::string>{"SampleScene"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << ::testing::PrintToString(log.Texts());
}

TEST_F(Menu, WithoutASwitcherTheStartShowsTheImageAndStops) {
    Destroy(switcher->gameObject());
    // The destroyed switcher is gone only after a frame has run.
    engine.Frame(kStepDt);
    // The image is already on when the missing switcher is noticed, and the exception leaves
    // before the wipe writes anything, so the slider stays at 0.
    EXPECT_THROW(ButtonRow(1).OnGameGo(), MissingReference);
    EXPECT_TRUE(transition->activeSelf());
    for (int i = 0; i < 40; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(wipe->GetFloat("_LerpSlider"), 0);
    EXPECT_EQ(Active(), "MenuFixture");
}

TEST_F(Menu, TransitionWithoutAnImageKeepsTheGameSceneHeld) {
    // Here the load is requested although the wipe fails. The failure is logged and does not reach
    // the caller, and without a finished wipe nothing activates the held scene.
    Get<MainButton>("BrokenStart").OnGameGo();
    for (int i = 0; i < 40; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(switcher->HasHeldLoad());
    EXPECT_EQ(Active(), "MenuFixture");
}

TEST_F(Menu, WipeEndsWithoutActivatingWhenItsMaterialIsDestroyed) {
    ButtonRow(1).OnGameGo();
    for (int i = 0; i < 5; ++i) engine.Frame(kStepDt);
    Assets::Destroy(wipe.Get());
    for (int i = 0; i < 40; ++i) engine.Frame(kStepDt);
    EXPECT_EQ(Active(), "MenuFixture");
    EXPECT_TRUE(switcher->HasHeldLoad());
}

TEST_F(Menu, PointerEnterMovesTheMarkerToRowsZeroToTwoOnly) {
    SceneObject& marker = Named("Pointer");
    // The order of the cases matters, because an id outside 0 to 2 must leave the marker where the
    // case before put it: 3 and -1 keep the -100 of row 2, and 7 keeps the 100 of row 0. Only the
    // height changes; x and z stay the same.
    struct Case {
        int id;
        float y;  // expected marker height afterwards
    } cases[] = {{0, 100}, {1, 0}, {2, -100}, {3, -100}, {-1, -100}, {0, 100}, {7, 100}};
    MainButton& probe = ButtonRow(0);
    for (auto& c : cases) {
        int own = probe.buttonID;
        probe.buttonID = c.id;
        probe.OnPointerEnter({});
        probe.buttonID = own;
        Vec3 p = marker.transform().Position();
        EXPECT_EQ(p.y, c.y) << c.id;
        EXPECT_EQ(p.x, -300) << c.id;
        EXPECT_EQ(p.z, 2) << c.id;
    }
}

TEST_F(Menu, HoverPointerFaults) {
    ButtonBg& bg = Get<ButtonBg>("ButtonBg");
    // Leaves the indices 0 and 1, so row 2 is the first one out of range.
    bg.buttonTransforms.resize(2);
    EXPECT_THROW(bg.ButtonPointer(2), std::out_of_range);
    Destroy(bg.gameObject());
    engine.Frame(kStepDt);
    EXPECT_THROW(ButtonRow(0).OnPointerEnter({}), MissingReference);
    // None of the rows lies at height 7, so this shows that neither failed call moved the marker.
    EXPECT_EQ(Named("Pointer").transform().Position().y, 7);
}

TEST_F(Menu, SecondHoverPointerInTheSceneDestroysItsOwnObject) {
    ButtonBg& first = Get<ButtonBg>("ButtonBg");
    auto& copy = SceneObject::Create("ButtonBgCopy");
    copy.AddComponent<ButtonBg>();
    // The reference turns false when its object is destroyed, so it can be tested after the frame,
    // when `copy` can no longer be used.
    Ref<SceneObject> alive(&copy);  // copy itself is freed once destroyed
    engine.Frame(kStepDt);
    EXPECT_FALSE(alive);
    EXPECT_EQ(ButtonBg::GetButtonBg().Get(), &first);
}

TEST_F(Menu, OnButtonDownByRow) {
    SceneObject& panel = Named("ExplainPanel");
    ButtonRow(1).OnButtonDown();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(Application::IsQuitting());
    ButtonRow(0).OnButtonDown();
    EXPECT_TRUE(panel.activeSelf());
    for (int i = 0; i < 10; ++i) engine.Frame(kStepDt);
    float revealing = panel.GetComponent<Image>()->material->GetFloat("_LerpSlider");
    ButtonRow(0).OnButtonDown();  // already on: no second opening
    EXPECT_EQ(panel.GetComponent<Image>()->material->GetFloat("_LerpSlider"), revealing);
    EXPECT_FALSE(Application::IsQuitting());
    // Quitting comes last because the checks above need IsQuitting() to be false.
    ButtonRow(2).OnButtonDown();
    EXPECT_TRUE(Application::IsQuitting());
}

}  // namespace
