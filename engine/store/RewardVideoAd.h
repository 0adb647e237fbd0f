#pragma once
#include <memory>

#include "engine/store/AdType.h"
#include "engine/store/RewardVideoInteractionListener.h"
#include "engine/store/RewardVideoLoadListener.h"

namespace engine {

/// One rewarded-video advert, made by AdvertService::CreateRewardVideoAd. Safe to keep beyond the
/// engine's life; once disposed, or once its engine is gone, it does nothing.
class RewardVideoAd {
public:
    virtual ~RewardVideoAd() = default;

    /// The advert's kind (AdType::RewardVideo).
    virtual AdType GetAdType() const = 0;
    /// The listener of the next Load; the advert keeps it.
    virtual void SetLoadListener(std::shared_ptr<RewardVideoLoadListener> listener) = 0;
    /// The listener of the next Show; the advert keeps it.
    virtual void SetInteractionListener(std::shared_ptr<RewardVideoInteractionListener> listener) = 0;
    /// Fetches the video; the load listener hears the outcome.
    virtual void Load() = 0;
    /// Shows the loaded video full screen; the interaction listener hears what happens.
    virtual void Show() = 0;
    /// Releases the advert: closes its screen if open and drops every pending callback.
    virtual void Dispose() = 0;
};

}  // namespace engine
