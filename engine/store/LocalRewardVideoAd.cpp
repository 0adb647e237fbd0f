/*
 * Plays a rewarded video as a small state machine driven by timers of the local store. Load leads
 * to Loaded or LoadFailed, Show opens the video screen and starts a countdown, and either that
 * countdown or Skip ends the showing through EndShowing. Delayed steps compare state_, and where
 * needed serial_, before acting, so a timer left over from an earlier step does nothing.
 * Interaction callbacks go through Tell and reach the listener that was set when the call was
 * queued. The network is held weakly, so an advert does not keep it alive.
 */
#include "engine/store/LocalRewardVideoAd.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/store/LocalAdvertService.h"
#include "engine/store/LocalStore.h"
#include "engine/store/LocalStoreScreens.h"

namespace engine {

namespace {
void TraceCallback(const char* callback) { Trace::Event("store", {{"service", "advert"}, {"callback", callback}}); }
}  // namespace

LocalRewardVideoAd::LocalRewardVideoAd(std::weak_ptr<LocalAdvertService> network, RewardVideoRequest request)
    : network_(std::move(network)), request_(std::move(request)) {}

void LocalRewardVideoAd::SetLoadListener(std::shared_ptr<RewardVideoLoadListener> listener) {
    loadListener_ = std::move(listener);
}

void LocalRewardVideoAd::SetInteractionListener(std::shared_ptr<RewardVideoInteractionListener> listener) {
    interactionListener_ = std::move(listener);
}

template <class F>
void LocalRewardVideoAd::Tell(Interaction listener, F fn) {
    auto network = network_.lock();
    if (!network) return;
    // The closure owns both the advert and the listener until it runs. Disposal is tested at that
    // moment, so a callback queued before Dispose is dropped.
    network->OwnerStore().After(0, [self = shared_from_this(), listener = std::move(listener), fn] {
        if (self->state_ == State::Disposed) return;
        if (listener) fn(*listener, self.get());
    });
}

void LocalRewardVideoAd::Load() {
    auto network = network_.lock();
    if (state_ == State::Disposed || !network) {
        Log::Warning("Rewarded video: Load of an advert that is disposed or whose network is gone");
        return;
    }
    if (state_ == State::Showing) {
        Log::Warning("Rewarded video: Load while it is shown; ignored");
        return;
    }
    Trace::Event("store", {{"service", "advert"}, {"call", "Load"}});
    LocalStore& store = network->OwnerStore();
    auto listener = loadListener_;
    // A second Load replaces the first: if they take serials 1 and 2, the first timer still holds
    // 1, finds 2 and returns, so only the second load answers.
    unsigned serial = ++serial_;
    if (!network->IsInitialized()) {
        state_ = State::LoadFailed;
        // The failure is queued rather than reported from inside Load, so the listener hears of it
        // the same way as of a delayed one.
        store.After(0, [self = shared_from_this(), listener, serial] {
            if (self->state_ == State::Disposed || self->serial_ != serial) return;
            TraceCallback("OnError");
            if (listener) listener->OnError(LocalAdvertService::NotInitialised, "advert network not initialised");
        });
        return;
    }
    state_ = State::Loading;
    const LocalStoreSettings& o = store.Outcomes();
    store.After(o.adLoadDelaySeconds, [self = shared_from_this(), listener, serial, &store] {
        // Requiring Loading as well as the serial also stops a timer whose advert was disposed
        // during the delay.
        if (self->state_ != State::Loading || self->serial_ != serial) return;
        const LocalStoreSettings& o = store.Outcomes();
        if (!o.adLoadSucceeds) {
            self->state_ = State::LoadFailed;
            TraceCallback("OnError");
            if (listener) listener->OnError(o.adLoadErrorCode, o.adLoadErrorMessage);
            return;
        }
        self->state_ = State::Loaded;
        TraceCallback("OnRewardVideoAdLoad");
        if (listener) listener->OnRewardVideoAdLoad(self.get());
        // The video file follows the advert's data; a Show meanwhile does not stop it.
        store.After(o.adCachedDelaySeconds, [self, listener] {
            // Only disposal stops this call. Show changes serial_, so comparing serials here would
            // lose the callback once the video starts.
            if (self->state_ == State::Disposed) return;
            TraceCallback("OnRewardVideoAdCached");
            if (listener) listener->OnRewardVideoAdCached(self.get());
        });
    });
}

void LocalRewardVideoAd::Show() {
    auto network = network_.lock();
    if (state_ == State::Disposed || !network) {
        Log::Warning("Rewarded video: Show of an advert that is disposed or whose network is gone");
        return;
    }
    if (state_ == State::Showing) {
        Log::Warning("Rewarded video: Show while it is already shown; ignored");
        return;
    }
    Trace::Event("store", {{"service", "advert"}, {"call", "Show"}});
    auto listener = interactionListener_;
    // Shown is accepted too, so an advert can be played again without another Load. In the refused
    // states neither state_ nor serial_ changes, so a load under way still finishes.
    if (state_ != State::Loaded && state_ != State::Shown) {
        // Nothing loaded to play.
        Tell(listener, [](RewardVideoInteractionListener& l, LocalRewardVideoAd* ad) {
            TraceCallback("OnVideoError");
            l.OnVideoError(ad);
        });
        return;
    }
    LocalStore& store = network->OwnerStore();
    // The state and countdownEnd_ must be set before OpenVideo, which reads SecondsLeft for the
    // full length; in any other state that returns 0.
    state_ = State::Showing;
    unsigned serial = ++serial_;
    double seconds = store.Outcomes().videoSeconds;
    countdownEnd_ = Time::unscaledTime() + seconds;
    store.Screens().OpenVideo(shared_from_this());
    Tell(listener, [](RewardVideoInteractionListener& l, LocalRewardVideoAd* ad) {
        TraceCallback("OnAdShow");
        l.OnAdShow(ad);
    });
    store.After(seconds, [self = shared_from_this(), serial] {
        // Guards against a showing that ended early: Show at serial 2, Skip to 3, Show again at 4.
        // The first timer still holds 2 and so cannot cut the second showing short.
        if (self->state_ == State::Showing && self->serial_ == serial) self->EndShowing(false);
    });
}

void LocalRewardVideoAd::Skip() {
    if (state_ != State::Showing) return;
    EndShowing(true);
}

void LocalRewardVideoAd::Click() {
    if (state_ != State::Showing) return;
    Tell(interactionListener_, [](RewardVideoInteractionListener& l, LocalRewardVideoAd* ad) {
        TraceCallback("OnAdClick");
        l.OnAdClick(ad);
    });
}

void LocalRewardVideoAd::EndShowing(bool skipped) {
    auto network = network_.lock();
    if (!network) return;
    LocalStore& store = network->OwnerStore();
    const LocalStoreSettings& o = store.Outcomes();
    using O = LocalStoreSettings::VideoOutcome;
    // A press of the skip control counts as Skipped whatever outcome is configured.
    O outcome = O::Skipped;
    if (!skipped) {
        outcome = o.videoOutcome;
        // With a window the user skips through the control; the countdown's end is a full watch.
        if (!store.Headless() && outcome == O::Skipped) outcome = O::Completed;
    }
    bool verified = o.rewardVerified;
    // Leaving Showing first makes a further Skip or Click return at once, and the new serial
    // retires the countdown timer.
    state_ = State::Shown;
    ++serial_;
    store.Screens().CloseVideo(this);
    auto listener = interactionListener_;
    // The closing callbacks run in one queued closure, which keeps their order fixed. The outcome,
    // the verification flag and the reward are copied now, so later changes to the settings do not
    // alter this showing's answer.
    Tell(listener, [outcome, verified, amount = request_.rewardCount, name = request_.rewardName](
                       RewardVideoInteractionListener& l, LocalRewardVideoAd* ad) {
        auto* self = static_cast<LocalRewardVideoAd*>(ad);
        // Each call may dispose of the advert; the rest of the sequence then stays away.
        auto live = [self] { return self->state_ != State::Disposed; };
        switch (outcome) {
            case O::Completed:
                TraceCallback("OnVideoComplete");
                l.OnVideoComplete(ad);
                if (!live()) return;
                TraceCallback("OnRewardVerify");
                // A full watch reports verification even when it failed; the listener has to look
                // at the flag. True comes with code 0 and no message, false with 40030 and a
                // message.
                l.OnRewardVerify(ad, verified, amount, name, verified ? 0 : 40030,
                                 verified ? std::nullopt : std::optional<std::string>("reward not verified"));
                break;
            case O::Skipped:
                TraceCallback("OnSkippedVideo");
                l.OnSkippedVideo(ad);
                break;
            case O::Error:
                TraceCallback("OnVideoError");
                l.OnVideoError(ad);
                break;
            // Closed reports neither completion nor reward; only OnAdClose below follows.
            case O::Closed: break;
        }
        if (!live()) return;
        TraceCallback("OnAdClose");
        l.OnAdClose(ad);
    });
}

void LocalRewardVideoAd::Dispose() {
    if (state_ == State::Disposed) return;
    bool wasShowing = state_ == State::Showing;
    // Set before the screen closes, so the countdown timer and the calls already queued find the
    // advert disposed. A video disposed while playing therefore ends without OnAdClose.
    state_ = State::Disposed;
    ++serial_;
    loadListener_.reset();
    interactionListener_.reset();
    if (wasShowing)
        if (auto network = network_.lock()) network->OwnerStore().Screens().CloseVideo(this);
}

double LocalRewardVideoAd::SecondsLeft() const {
    if (state_ != State::Showing) return 0;
    // The clamp matters when a frame passes the end before the countdown's closure has run: an end
    // at 30.0 read at 30.02 gives 0, not -0.02.
    return std::max(0.0, countdownEnd_ - Time::unscaledTime());
}

}  // namespace engine
