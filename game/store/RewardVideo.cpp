/*
 * Takes one rewarded video from request to playback and back to the main interface. Load creates
 * the advert with a load listener, whose load callback calls Show; Show attaches the interaction
 * listener, whose reward and skip callbacks leave the game. Load and Show share the static
 * `_storeRewardAd`, and each listener remembers the game that was current when it was made, so
 * that late callbacks can be recognised.
 */
#include "game/store/RewardVideo.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/AdType.h"
#include "engine/store/Store.h"
#include "engine/store/StoreSettings.h"
#include "game/control/GameController.h"
#include "game/control/ScenesManager.h"
#include "game/store/AdvertSetup.h"

namespace {
std::string TypeOf(engine::RewardVideoAd* ad) { return engine::AdTypeName(ad->GetAdType()); }
std::string Prefixed(const std::string& text) { return std::string(AdvertSetup::kLogPrefix) + text; }
}  // namespace

void RewardVideo::Load() {
    // A call before the network is initialised is logged and dropped, not queued; the caller has
    // to ask again.
    if (!engine::Store::Adverts().IsInitialized()) {
        engine::Log::Info("StoreAd需要初始化");
        return;
    }
    if (_storeRewardAd) {
        // Dispose is called explicitly because reset only gives up this reference to the shared
        // advert.
        _storeRewardAd->Dispose();
        _storeRewardAd.reset();
    }
    engine::RewardVideoRequest request;
    request.spaceId = engine::StoreSettings::Get().rewardVideoSpaceId;
    request.extra = "{}";
    request.rewardName = "QuorvelRewardName";
    request.rewardCount = 20;
    request.userId = "123";
    _storeRewardAd = engine::Store::Adverts().CreateRewardVideoAd(request);
    // The listener goes on before Load starts, so no outcome can arrive unheard, and it records
    // the game at the time of the request.
    _storeRewardAd->SetLoadListener(std::make_shared<TestLoadListener>());
    _storeRewardAd->Load();
}

void RewardVideo::Show() {
    if (!engine::Store::Adverts().IsInitialized()) {
        engine::Log::Info("StoreAd需要初始化");
        return;
    }
    // Empty until the first Load that gets past its guard.
    if (!_storeRewardAd) {
        engine::Log::Error(Prefixed("未加载好视频,无法播放!"));
        return;
    }
    _storeRewardAd->SetInteractionListener(std::make_shared<TestVideoInteractionListener>());
    _storeRewardAd->Show();
}

// The flag is needed beside the reference because a Ref that never had a game and one whose game
// was destroyed both test false. Only a set flag with a dead reference means that the game has
// ended.
RewardVideo::TestVideoInteractionListener::TestVideoInteractionListener()
    : game_(GameController::GetInstance().Get()), shownInGame_(static_cast<bool>(GameController::GetInstance())) {}

void RewardVideo::TestVideoInteractionListener::BackToMainInterface() {
    if (shownInGame_ && !game_) {
        engine::Log::Info(Prefixed("the game of this video has already ended; staying where we are"));
        return;
    }
    // Outside a game (the advert test panel) there is no game-state singleton: resume time directly.
    if (auto game = GameController::GetInstance())
        game->ResumeGame();
    else
        engine::Time::SetTimeScale(1);
    // Time is resumed before the switch, so the main interface does not open with the game's pause
    // still in force.
    ScenesManager::GetScenesManager()->OnLoadScene("MainInterface");
}

// Only logs: playback waits for OnRewardVideoAdLoad, so the two callbacks cannot both start the
// video.
void RewardVideo::TestLoadListener::OnRewardVideoAdCached(engine::RewardVideoAd* ad) {
    engine::Log::Info("{0}素材 Cached 完毕! ad != null: {1}", TypeOf(ad), std::string(ad ? "True" : "False"));
}

RewardVideo::TestLoadListener::TestLoadListener()
    : game_(GameController::GetInstance().Get()), loadedInGame_(static_cast<bool>(GameController::GetInstance())) {}

void RewardVideo::TestLoadListener::OnRewardVideoAdLoad(engine::RewardVideoAd* ad) {
    engine::Log::Info("{0}素材 Load 完毕! ad != null: {1}", TypeOf(ad), std::string(ad ? "True" : "False"));
    if (loadedInGame_ && !game_) {
        engine::Log::Info(Prefixed("the game of this video has already ended; not showing it"));
        return;
    }
    // Show repeats the initialisation guard and plays the advert held in `_storeRewardAd`, not the
    // `ad` argument.
    RewardVideo::Show();
}

// A failed load is only logged: nothing is retried, and time and scene stay as they are.
void RewardVideo::TestLoadListener::OnError(int code, const std::optional<std::string>& message) {
    engine::Log::Error("加载激励视频错误! 错误 code: {0} message: {1}", code, message.value_or("NULL"));
}

void RewardVideo::TestVideoInteractionListener::OnAdShow(engine::RewardVideoAd* ad) {
    engine::Log::Info(Prefixed(engine::Log::Format("{0} OnAdShow", TypeOf(ad))));
}

// Closing does not change the scene; that is left to the reward and skip callbacks.
void RewardVideo::TestVideoInteractionListener::OnAdClose(engine::RewardVideoAd* ad) {
    engine::Log::Info(Prefixed(engine::Log::Format("{0} OnAdClose", TypeOf(ad))));
}

void RewardVideo::TestVideoInteractionListener::OnVideoComplete(engine::RewardVideoAd* ad) {
    engine::Log::Info(Prefixed(engine::Log::Format("{0} OnVideoComplete", TypeOf(ad))));
}

void RewardVideo::TestVideoInteractionListener::OnVideoError(engine::RewardVideoAd* ad) {
    engine::Log::Info(Prefixed(engine::Log::Format("{0} OnVideoError", TypeOf(ad))));
}

void RewardVideo::TestVideoInteractionListener::OnRewardVerify(engine::RewardVideoAd* ad, bool rewardVerify,
                                                               int rewardAmount,
                                                               const std::optional<std::string>& rewardName,
                                                               int code, const std::optional<std::string>& msg) {
    engine::Log::Info(Prefixed(engine::Log::Format(
        "{0} OnRewardVerify rewardVerify: {1} rewardAmount: {2} rewardName: {3} code: {4} msg: {5}", TypeOf(ad),
        std::string(rewardVerify ? "True" : "False"), rewardAmount, rewardName.value_or(""), code,
        msg.value_or(""))));
    // `rewardVerify` is only logged, so an unverified reward leads back as well.
    BackToMainInterface();
}

void RewardVideo::TestVideoInteractionListener::OnSkippedVideo(engine::RewardVideoAd* ad) {
    engine::Log::Info(Prefixed(engine::Log::Format("{0} OnSkippedVideo", TypeOf(ad))));
    BackToMainInterface();
}

void RewardVideo::TestVideoInteractionListener::OnAdClick(engine::RewardVideoAd* ad) {
    engine::Log::Info(Prefixed(engine::Log::Format("{0} OnAdClick", TypeOf(ad))));
    engine::Log::Error("激励视频 点击");
}
