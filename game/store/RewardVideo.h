#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/store/RewardVideoAd.h"
#include "engine/store/RewardVideoInteractionListener.h"
#include "engine/store/RewardVideoLoadListener.h"

/// The rewarded video after a game over: requests it, shows it as soon as it has loaded, and on the
/// reward or the skip resumes time and opens the held "MainInterface".
class RewardVideo {
public:
    /// The current advert: replaced by every Load that passes its guard.
    static inline std::shared_ptr<engine::RewardVideoAd> _storeRewardAd;

    static void Load();
    static void Show();

    /// Logs the load outcome and shows the video once it has loaded.
    class TestLoadListener : public engine::RewardVideoLoadListener {
    public:
        TestLoadListener();
        void OnRewardVideoAdCached(engine::RewardVideoAd* ad) override;
        void OnRewardVideoAdLoad(engine::RewardVideoAd* ad) override;
        void OnError(int code, const std::optional<std::string>& message) override;

    private:
        // The game that was over when the video was requested: once the player has left it (its
        // panel's own button), a late load must not play the video over the main interface.
        engine::Ref<engine::Component> game_;
        bool loadedInGame_ = false;
    };

    /// Logs every interaction; the reward and the skip lead back to the main interface.
    class TestVideoInteractionListener : public engine::RewardVideoInteractionListener {
    public:
        TestVideoInteractionListener();
        void OnAdShow(engine::RewardVideoAd* ad) override;
        void OnAdClose(engine::RewardVideoAd* ad) override;
        void OnVideoComplete(engine::RewardVideoAd* ad) override;
        void OnVideoError(engine::RewardVideoAd* ad) override;
        void OnRewardVerify(engine::RewardVideoAd* ad, bool rewardVerify, int rewardAmount,
                            const std::optional<std::string>& rewardName, int code,
                            const std::optional<std::string>& msg) override;
        void OnSkippedVideo(engine::RewardVideoAd* ad) override;
        void OnAdClick(engine::RewardVideoAd* ad) override;

    private:
        void BackToMainInterface();
        // The game that was over when the video was shown: once the player has left it (its
        // panel's own button), a late reward or skip must not end the next game.
        engine::Ref<engine::Component> game_;
        bool shownInGame_ = false;
    };
};
