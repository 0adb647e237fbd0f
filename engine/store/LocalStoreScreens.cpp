#include "engine/store/LocalStoreScreens.h"

#include "engine/core/Trace.h"
#include "engine/store/LocalRewardVideoAd.h"

namespace engine {

void LocalStoreScreens::ShowSignIn() {
    if (signIn_) return;
    signIn_ = true;
    Trace::Event("store", {{"screen", "signIn"}, {"shown", true}});
}

void LocalStoreScreens::HideSignIn() {
    if (!signIn_) return;
    signIn_ = false;
    Trace::Event("store", {{"screen", "signIn"}, {"shown", false}});
}

void LocalStoreScreens::OpenVideo(std::shared_ptr<LocalRewardVideoAd> ad) {
    video_ = std::move(ad);
    Trace::Event("store", {{"screen", "rewardVideo"}, {"shown", true}});
}

void LocalStoreScreens::CloseVideo(const LocalRewardVideoAd* ad) {
    if (!video_ || video_.get() != ad) return;
    video_.reset();
    Trace::Event("store", {{"screen", "rewardVideo"}, {"shown", false}});
}

void LocalStoreScreens::Refresh() {}

}  // namespace engine
