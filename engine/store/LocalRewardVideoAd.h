#pragma once
#include <memory>

#include "engine/store/RewardVideoAd.h"
#include "engine/store/RewardVideoRequest.h"

namespace engine {

class LocalAdvertService;

/// A rewarded video of the local advert network. While shown it has a countdown of the configured
/// length and a skip control (Skip); the countdown's end completes, skips or fails it by the
/// configured outcome (with a window: completes it, unless the outcome is a failure or a close).
class LocalRewardVideoAd : public RewardVideoAd, public std::enable_shared_from_this<LocalRewardVideoAd> {
public:
    enum class State { Created, Loading, Loaded, LoadFailed, Showing, Shown, Disposed };

    LocalRewardVideoAd(std::weak_ptr<LocalAdvertService> network, RewardVideoRequest request);

    AdType GetAdType() const override { return AdType::RewardVideo; }
    void SetLoadListener(std::shared_ptr<RewardVideoLoadListener> listener) override;
    void SetInteractionListener(std::shared_ptr<RewardVideoInteractionListener> listener) override;
    void Load() override;
    void Show() override;
    void Dispose() override;

    /// The skip control: ends a showing with OnSkippedVideo and OnAdClose.
    void Skip();
    /// A tap on the video: OnAdClick.
    void Click();

    State GetState() const { return state_; }
    const RewardVideoRequest& Request() const { return request_; }
    /// Unscaled seconds left of the showing's countdown (0 when not showing).
    double SecondsLeft() const;

private:
    using Interaction = std::shared_ptr<RewardVideoInteractionListener>;
    // Runs `fn` with the interaction listener through the queue, unless disposed meanwhile.
    template <class F>
    void Tell(Interaction listener, F fn);
    void EndShowing(bool skipped);

    std::weak_ptr<LocalAdvertService> network_;
    RewardVideoRequest request_;
    std::shared_ptr<RewardVideoLoadListener> loadListener_;
    Interaction interactionListener_;
    State state_ = State::Created;
    unsigned serial_ = 0;  // bumped by every Load, Show, end and Dispose; stale timers check it
    double countdownEnd_ = 0;
};

}  // namespace engine
