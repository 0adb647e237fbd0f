/*
 * Plays the advert network locally, counting and tracing the calls it receives. Init checks the
 * configuration, collects the privacy answers at once and finishes later through a delayed call on
 * the store.
 */
#include "engine/store/LocalAdvertService.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/store/LocalRewardVideoAd.h"
#include "engine/store/LocalStore.h"

namespace engine {

namespace {
// Puts every question whatever the earlier answers were, so a location is asked for even when its
// use is denied.
PrivacyAnswers Ask(AdvertPrivacy& p) {
    PrivacyAnswers a;
    a.canUseLocation = p.CanUseLocation();
    a.location = p.GetLocation();
    a.canUsePhoneState = p.CanUsePhoneState();
    a.devImei = p.GetDevImei();
    a.canUseWifiState = p.CanUseWifiState();
    a.canWriteExternal = p.CanWriteExternal();
    a.devOaid = p.GetDevOaid();
    a.alist = p.Alist();
    a.canUseAndroidId = p.CanUseAndroidId();
    a.user = p.GetUserInfo();
    return a;
}
}  // namespace

void LocalAdvertService::Init(const AdvertConfig& config, std::shared_ptr<AdvertPrivacy> privacy,
                              std::function<void()> onInited) {
    // Counted before the checks, so refused calls are included.
    ++initRequests_;
    Trace::Event("store", {{"service", "advert"}, {"call", "Init"}});
    // A network without its media identifier and key never finishes initialising.
    if (config.mediaId == 0 || config.mediaKey.empty() || config.clientId.empty()) {
        Log::Error(
            "Advert network: Init without the media identifier, media key or client identifier; it stays "
            "uninitialised");
        // A refused Init never calls `onInited`, and it leaves the state of an earlier successful
        // one untouched.
        return;
    }
    if (privacy) {
        try {
            lastAnswers_ = Ask(*privacy);
        } catch (const std::exception& e) {
            Log::Error("Advert network: the privacy answers failed: {0}", std::string(e.what()));
            // Drops answers kept from an earlier Init; initialisation still goes on.
            lastAnswers_.reset();
        }
    } else {
        Log::Warning("Advert network: Init without privacy answers; the most private ones are assumed");
        lastAnswers_ = PrivacyAnswers{};
    }
    // The shared pointer keeps the service alive until the delayed call has run, which requires
    // the service itself to be owned by a shared_ptr.
    store_.After(store_.Outcomes().advertInitDelaySeconds, [self = shared_from_this(), onInited = std::move(onInited)] {
        // Set before the callback, so that code run from `onInited` already finds the network
        // initialised.
        self->initialized_ = true;
        Trace::Event("store", {{"service", "advert"}, {"answer", "inited"}});
        if (onInited) onInited();
    });
}

void LocalAdvertService::RequestPermissionsIfNecessary() {
    // The desktop grants the network everything it asks for; nothing to request.
    ++permissionRequests_;
    Trace::Event("store", {{"service", "advert"}, {"call", "RequestPermissionsIfNecessary"}});
}

std::shared_ptr<RewardVideoAd> LocalAdvertService::CreateRewardVideoAd(const RewardVideoRequest& request) {
    Trace::Event("store", {{"service", "advert"}, {"call", "CreateRewardVideoAd"}});
    // The advert gets a weak pointer and so does not prolong the service's life.
    return std::make_shared<LocalRewardVideoAd>(weak_from_this(), request);
}

}  // namespace engine
