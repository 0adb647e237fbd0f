#pragma once
#include <functional>
#include <memory>

#include "engine/store/AdvertConfig.h"
#include "engine/store/AdvertPrivacy.h"
#include "engine/store/RewardVideoAd.h"
#include "engine/store/RewardVideoRequest.h"

namespace engine {

/// The store's advert network. Callbacks come later, on the main thread.
class AdvertService {
public:
    virtual ~AdvertService() = default;

    /// Starts the network's initialisation with `config` and the game's privacy answers;
    /// `onInited` is called once it has finished, and from then on IsInitialized is true. Every
    /// call starts a further initialisation with its own callback.
    virtual void Init(const AdvertConfig& config, std::shared_ptr<AdvertPrivacy> privacy,
                      std::function<void()> onInited) = 0;
    /// True once any initialisation has finished.
    virtual bool IsInitialized() const = 0;
    /// Asks the device for the permissions the network needs, if it needs any.
    virtual void RequestPermissionsIfNecessary() = 0;
    /// Makes a rewarded-video advert for `request`; attach listeners, then Load and Show it.
    virtual std::shared_ptr<RewardVideoAd> CreateRewardVideoAd(const RewardVideoRequest& request) = 0;
};

}  // namespace engine
