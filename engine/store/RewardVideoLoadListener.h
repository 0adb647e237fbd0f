#pragma once
#include <optional>
#include <string>

namespace engine {

class RewardVideoAd;

/// Receives the outcome of RewardVideoAd::Load, on the main thread. The advert is never null.
class RewardVideoLoadListener {
public:
    virtual ~RewardVideoLoadListener() = default;

    /// The video has been cached on the device (after OnRewardVideoAdLoad).
    virtual void OnRewardVideoAdCached(RewardVideoAd* ad) = 0;
    /// The advert has loaded and can be shown.
    virtual void OnRewardVideoAdLoad(RewardVideoAd* ad) = 0;
    /// Loading failed; `message` may be none.
    virtual void OnError(int code, const std::optional<std::string>& message) = 0;
};

}  // namespace engine
