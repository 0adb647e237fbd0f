/*
 * Drives the rewarded-video flow against the local store: scripted outcomes and delays go into
 * LocalStore, the "Advert" scene is loaded, and simulated frames let the initialisation, load,
 * cache and playback answers arrive. Tests then read the active scene, the time scale, the
 * captured log and the advert network's counters. Much of the state sits behind statics (the
 * current advert, the scene switcher, the registered set-up, the build scene list), so order
 * matters: a scene has to be held and the network ready before a video can lead back to the menu.
 * The last two tests add a test panel scene and press its buttons.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/LocalAdvertService.h"
#include "engine/store/LocalRewardVideoAd.h"
#include "engine/store/LocalStore.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/control/GameController.h"
#include "game/control/ScenesManager.h"
#include "game/store/RewardVideo.h"
#include "game/store/StoreAdnTest.h"
#include "game/store/StoreAdvertisingAccess.h"

using engine::LocalStoreSettings;

/// Bound in the advert test panel's fixture: records the scene bindings that run.
class AdnBindingProbe : public engine::Component {
public:
    // The list is a function-local static, so it outlives probes, scenes and tests; a test has to
    // clear it before counting on its contents.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    void Hit(std::string what) { Calls().push_back(what); }
    static void Describe(engine::Fields<AdnBindingProbe>& f) { f.Method("Hit", &AdnBindingProbe::Hit); }
};
QUORVEL_COMPONENT(AdnBindingProbe);

namespace {

std::string Fixture(const std::string& name) { return std::string(QUORVEL_FIXTURE_DIR) + "/game/store/" + name; }

class Adverts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::SceneManager::SetBuildScenes({Fixture("Advert.json"), Fixture("MainInterface.json")});
        // Initialisation takes 0.5 s, so Run(1) is enough to be ready. Load, cache and video then
        // take 0.1 + 0.1 + 1 = 1.2 s, well inside the Run(3) that follows a game over.
        outcomes.advertInitDelaySeconds = 0.5;
        outcomes.adLoadDelaySeconds = 0.1;
        outcomes.adCachedDelaySeconds = 0.1;
        outcomes.videoSeconds = 1;
        // The outcomes go in before the scene is loaded, because loading it already sends the
        // first initialisation request.
        engine::LocalStore::Get().UseOutcomes(outcomes);
        ASSERT_TRUE(engine.LoadSceneNow(Fixture("Advert.json"), engine::LoadSceneMode::Single));
    }
    void TearDown() override {
        // The advert is held by a static and would outlive this test. Releasing it here happens
        // while the engine member still exists, since fixture members are destroyed after
        // TearDown.
        RewardVideo::_storeRewardAd.reset();
        engine::SceneManager::SetBuildScenes({});
    }
    // Tests edit their `outcomes` member and pass it whole, which keeps the short delays from
    // SetUp. The initialisation request has gone out by then, so changes matter for the loads and
    // videos that follow.
    void Use(const LocalStoreSettings& s) { engine::LocalStore::Get().UseOutcomes(s); }
    // Frames are 1/60 s of real time. The advert delays run on even with the time scale at 0,
    // otherwise no video could finish after GameOver().
    void Run(double seconds) { engine.RunFor(seconds, 1.0f / 60); }
    // A game over: the game pauses with "MainInterface" held, then asks for the video.
    void GameOver() {
        // Held first, so that the callback ending the video has a scene to open.
        ScenesManager::GetScenesManager()->OnAsyncLoadScene("MainInterface");
        engine::Time::SetTimeScale(0);
        StoreAdvertisingAccess::GetInstance()->OnLoadBannerVertical();
    }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene()->name; }

    LocalStoreSettings outcomes;
    engine::Engine engine;
    engine::LogCapture log;
};

TEST_F(Adverts, GameOverBeforeTheNetworkIsReadyInitialisesAgainAndShowsNoVideo) {
    auto& network = engine::LocalStore::Get().Adverts();
    // No frame has run since the scene load, so the 0.5 s initialisation is still pending when the
    // game over asks for a video.
    EXPECT_EQ(network.InitRequestCount(), 1);
    GameOver();
    EXPECT_EQ(network.InitRequestCount(), 2);
    Run(3);
    // Both initialisations finish within these 3 s, yet the earlier request for a video is not
    // taken up again: no advert exists and the game stays paused.
    EXPECT_FALSE(RewardVideo::_storeRewardAd);
    EXPECT_EQ(ActiveScene(), "Advert");
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(log.Contains("StoreAd : 广告初始化完成"));
    ASSERT_TRUE(network.LastPrivacyAnswers());
}

TEST_F(Adverts, SkippedVideoResumesAndOpensTheMainInterface) {
    // One second passes the 0.5 s initialisation, so this game over leads to a load instead of
    // another initialisation.
    Run(1);
    ASSERT_TRUE(StoreAdvertisingAccess::GetInstance()->IsAdvertisingAccessOK());
    GameOver();
    Run(3);
    EXPECT_EQ(ActiveScene(), "MainInterface");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(log.Contains("RewardVideo素材 Load 完毕! ad != null: True"));
    EXPECT_TRUE(log.Contains("RewardVideo素材 Cached 完毕! ad != null: True"));
    EXPECT_TRUE(log.Contains("[StoreAd] RewardVideo OnAdShow"));
    EXPECT_TRUE(log.Contains("[StoreAd] RewardVideo OnSkippedVideo"));
    EXPECT_TRUE(StoreAdvertisingAccess::GetInstance()) << "the set-up survives the scene change";
}

TEST_F(Adverts, UnverifiedRewardStillLeadsBack) {
    outcomes.videoOutcome = LocalStoreSettings::VideoOutcome::Completed;
    // The video is watched to its end but the reward is refused; the callback must resume and open
    // the menu all the same, or the player would be stuck in the paused game.
    outcomes.rewardVerified = false;
    Use(outcomes);
    Run(1);
    GameOver();
    Run(3);
    EXPECT_EQ(ActiveScene(), "MainInterface");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(log.Contains("RewardVideo OnRewardVerify rewardVerify: False rewardAmount: 20 rewardName: QuorvelRewardName"));
}

TEST_F(Adverts, LoadErrorIsLoggedWithNullAndTheGameStaysPaused) {
    outcomes.adLoadSucceeds = false;
    outcomes.adLoadErrorCode = 40020;
    // An absent message, as opposed to an empty one, is what makes the log line end in "NULL".
    outcomes.adLoadErrorMessage.reset();
    Use(outcomes);
    Run(1);
    GameOver();
    Run(2);
    EXPECT_TRUE(log.Contains("加载激励视频错误! 错误 code: 40020 message: NULL"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(ActiveScene(), "Advert");
}

TEST_F(Adverts, SecondSetUpDestroysItsOwnObject) {
    auto first = StoreAdvertisingAccess::GetInstance();
    engine::SceneObject& copy = engine::SceneObject::Create("SecondAdverts");
    // The Ref turns false once the object is destroyed, whereas the plain reference `copy` must
    // not be touched after that.
    engine::Ref<engine::SceneObject> copyRef(&copy);
    copy.AddComponent<StoreAdvertisingAccess>().age = 99;
    Run(0.1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(StoreAdvertisingAccess::GetInstance(), first);
    Run(1);
    // The age sent is that of the surviving set-up, not the 99 given to the copy.
    EXPECT_EQ(engine::LocalStore::Get().Adverts().LastPrivacyAnswers()->user.realAge, 21);
}

TEST_F(Adverts, TwoLoadsDisposeTheFirstAdvert) {
    outcomes.adLoadDelaySeconds = 5;  // keep both loads pending
    Use(outcomes);
    Run(1);
    RewardVideo::Load();
    // This copy keeps the first advert alive after the second Load() replaces the static, so that
    // its state can still be read.
    auto first = RewardVideo::_storeRewardAd;
    RewardVideo::Load();
    ASSERT_NE(first, RewardVideo::_storeRewardAd);
    auto* local = dynamic_cast<engine::LocalRewardVideoAd*>(first.get());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetState(), engine::LocalRewardVideoAd::State::Disposed);
}

TEST_F(Adverts, LoadAndShowBeforeInitialisationOnlyLog) {
    RewardVideo::Load();
    RewardVideo::Show();
    auto texts = log.Texts();
    // One line from Load() and one from Show(). After Run(1) the network is ready but nothing has
    // been loaded, so the next Show() reports a different reason.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("StoreAd需要初始化")), 2);
    Run(1);
    RewardVideo::Show();
    EXPECT_TRUE(log.Contains("[StoreAd] 未加载好视频,无法播放!"));
}

TEST_F(Adverts, RewardAndSkipBothArrivingOpenTheMenuOnce) {
    Run(1);
    GameOver();
    Run(3);
    ASSERT_EQ(ActiveScene(), "MainInterface");
    log.Clear();
    RewardVideo::TestVideoInteractionListener listener;
    // The skip has already opened the menu and used up the held load. A reward arriving on top of
    // it must find nothing to open: still one scene, and no error.
    listener.OnRewardVerify(RewardVideo::_storeRewardAd.get(), true, 20, std::string("x"), 0, std::nullopt);
    Run(0.1);
    EXPECT_EQ(ActiveScene(), "MainInterface");
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(Adverts, LateSkipAfterLeavingTheGameDoesNotEndTheNextOne) {
    engine::SceneObject& game = engine::SceneObject::Create("GameController");
    game.AddComponent<GameController>();
    Run(1);
    GameOver();
    // Load and cache take 0.2 s and the video 1 s, so at 0.8 s it is showing and its skip callback
    // is still to come.
    Run(0.8);
    ASSERT_TRUE(log.Contains("[StoreAd] RewardVideo OnAdShow"));
    engine::Destroy(&game);  // the player left through the panel's own button
    Run(0.1);
    ScenesManager::GetScenesManager()->OnAsyncLoadScene("MainInterface");  // the next game's way back
    engine::Time::SetTimeScale(1);
    Run(4);
    EXPECT_TRUE(log.Contains("[StoreAd] RewardVideo OnSkippedVideo"));
    // The skip arrived with no GameController alive, so it must leave the newly held load alone;
    // taking it would throw the player out of the next game.
    EXPECT_EQ(ActiveScene(), "Advert");
    EXPECT_TRUE(ScenesManager::GetScenesManager()->HasHeldLoad());
}

TEST_F(Adverts, LateLoadAfterLeavingTheGameDoesNotPlayOverTheMenu) {
    // Raised from 0.1 s so that the load is still pending after the Run(0.1) below.
    outcomes.adLoadDelaySeconds = 0.3;
    Use(outcomes);
    engine::SceneObject& game = engine::SceneObject::Create("GameController");
    game.AddComponent<GameController>();
    Run(1);
    GameOver();
    Run(0.1);  // still loading: the player leaves through the game-over panel's button
    GameController::GetInstance()->ResumeGame();
    ScenesManager::GetScenesManager()->OnLoadScene("MainInterface");
    Run(3);
    ASSERT_EQ(ActiveScene(), "MainInterface");
    EXPECT_TRUE(log.Contains("RewardVideo素材 Load 完毕! ad != null: True"));
    EXPECT_FALSE(log.Contains("[StoreAd] RewardVideo OnAdShow")) << "the video played over the menu";
    auto* local = dynamic_cast<engine::LocalRewardVideoAd*>(RewardVideo::_storeRewardAd.get());
    // The advert did load and is kept; it just must not be showing, and the time scale must stay
    // at the 1 that ResumeGame() set.
    ASSERT_NE(local, nullptr);
    EXPECT_NE(local->GetState(), engine::LocalRewardVideoAd::State::Showing);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(Adverts, SetUpSwitchedOffAndOnStaysRegisteredAndServesTheNextGameOver) {
    Run(1);
    auto first = StoreAdvertisingAccess::GetInstance();
    engine::SceneObject& ads = first->gameObject();
    // Enabling the registered set-up again must not make it count as a second one, which would
    // destroy its own object as the copy's is in SecondSetUpDestroysItsOwnObject.
    ads.SetActive(false);
    ads.SetActive(true);
    Run(0.1);
    ASSERT_TRUE(StoreAdvertisingAccess::GetInstance()) << "the set-up destroyed itself";
    EXPECT_EQ(StoreAdvertisingAccess::GetInstance(), first);
    EXPECT_TRUE(first->IsAdvertisingAccessOK());
    GameOver();
    Run(3);
    EXPECT_TRUE(log.Contains("[StoreAd] RewardVideo OnSkippedVideo"));
    EXPECT_EQ(ActiveScene(), "MainInterface");
}

TEST_F(Adverts, TestPanelWritesItsInitialisationLineWhenThePanelIsGone) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("AdnTest.json"), engine::LoadSceneMode::Additive));
    Run(1);  // the set-up's own line is written by now
    log.Clear();
    engine::SceneObject::Find("Init")->GetComponent<engine::Button>()->Press();
    engine::Destroy(engine::SceneObject::Find("Panel"));
    // Long enough for the destruction to take effect, yet shorter than the 0.5 s initialisation,
    // so the answer arrives after the panel has gone.
    Run(0.1);
    ASSERT_EQ(engine::SceneObject::Find("Panel"), nullptr);
    Run(1);
    EXPECT_TRUE(log.Contains("StoreAd : 广告初始化完成"));
}

TEST_F(Adverts, TestPanelWiresItsButtonsKeepingSceneBindings) {
    ASSERT_TRUE(engine.LoadSceneNow(Fixture("AdnTest.json"), engine::LoadSceneMode::Additive));
    AdnBindingProbe::Calls().clear();
    auto button = [](const char* name) { return engine::SceneObject::Find(name)->GetComponent<engine::Button>(); };
    // Code listeners added before the panel's first frame: the panel removes those of the init,
    // show and load buttons, and keeps those of the other two.
    std::vector<std::string> earlier;
    for (const char* name : {"Init", "Permissions", "Demo", "Play", "Load"})
        button(name)->onClick.AddListener([&earlier, name] { earlier.push_back(name); });
    Run(0.1);
    auto& network = engine::LocalStore::Get().Adverts();
    // The scene's own set-up has already sent requests, so the presses are counted from here.
    int before = network.InitRequestCount();
    button("Init")->Press();
    button("Init")->Press();
    EXPECT_EQ(network.InitRequestCount(), before + 2);
    button("Permissions")->Press();
    EXPECT_EQ(network.PermissionRequestCount(), 1);
    Run(1);
    button("Load")->Press();
    EXPECT_TRUE(RewardVideo::_storeRewardAd);
    button("Play")->Press();
    // The scene bindings ran once per press and in press order. "Demo" is not pressed and so
    // leaves no entry.
    EXPECT_EQ(AdnBindingProbe::Calls(), (std::vector<std::string>{"init", "init", "permissions", "load", "play"}));
    EXPECT_EQ(earlier, (std::vector<std::string>{"Permissions"}));
    // The earlier listener plus the panel's own make 2 for "Demo"; for "Init" the earlier one was
    // removed, leaving 1. Scene bindings are not in this count, as "Init" has one that ran.
    EXPECT_EQ(button("Demo")->onClick.ListenerCount(), 2);
    EXPECT_EQ(button("Init")->onClick.ListenerCount(), 1);
}

}  // namespace
