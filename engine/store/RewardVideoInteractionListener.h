#pragma once
#include <optional>
#include <string>

namespace engine {

class RewardVideoAd;

/// Receives what happens while a rewarded video is shown, on the main thread. The advert is never
/// null. A completed video calls OnVideoComplete, OnRewardVerify, then OnAdClose; a skipped one
/// OnSkippedVideo, then OnAdClose; a failed one OnVideoError, then OnAdClose.
class RewardVideoInteractionListener {
public:
    virtual ~RewardVideoInteractionListener() = default;

    virtual void OnAdShow(RewardVideoAd* ad) = 0;
    virtual void OnAdClose(RewardVideoAd* ad) = 0;
    virtual void OnVideoComplete(RewardVideoAd* ad) = 0;
    virtual void OnVideoError(RewardVideoAd* ad) = 0;
    /// The reward: `rewardVerify` tells whether the store confirmed it; `rewardName` and `msg` may be none.
    virtual void OnRewardVerify(RewardVideoAd* ad, bool rewardVerify, int rewardAmount,
                                const std::optional<std::string>& rewardName, int code,
                                const std::optional<std::string>& msg) = 0;
    virtual void OnSkippedVideo(RewardVideoAd* ad) = 0;
    virtual void OnAdClick(RewardVideoAd* ad) = 0;
};

}  // namespace engine
