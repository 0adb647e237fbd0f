#pragma once
#include <memory>
#include <optional>

#include "engine/store/AdvertService.h"

namespace engine {

class LocalStore;

/// The privacy answers the local advert network read at its last Init (tests).
struct PrivacyAnswers {
    bool canUseLocation = false;
    std::optional<AdvertLocation> location;
    bool canUsePhoneState = false;
    std::string devImei;
    bool canUseWifiState = false;
    bool canWriteExternal = false;
    std::optional<std::string> devOaid;
    bool alist = false;
    bool canUseAndroidId = false;
    AdvertUser user;
};

/// The local store's advert network: initialisation ends after the configured delay; adverts load
/// and play by the configured outcomes.
class LocalAdvertService : public AdvertService, public std::enable_shared_from_this<LocalAdvertService> {
public:
    /// Error code of a load while the network is not initialised.
    static constexpr int NotInitialised = 40010;

    explicit LocalAdvertService(LocalStore& store) : store_(store) {}

    void Init(const AdvertConfig& config, std::shared_ptr<AdvertPrivacy> privacy,
              std::function<void()> onInited) override;
    bool IsInitialized() const override { return initialized_; }
    void RequestPermissionsIfNecessary() override;
    std::shared_ptr<RewardVideoAd> CreateRewardVideoAd(const RewardVideoRequest& request) override;

    /// The local store this network belongs to.
    LocalStore& OwnerStore() { return store_; }
    /// Initialisations requested so far, and the privacy answers read at the last one.
    int InitRequestCount() const { return initRequests_; }
    const std::optional<PrivacyAnswers>& LastPrivacyAnswers() const { return lastAnswers_; }
    int PermissionRequestCount() const { return permissionRequests_; }

private:
    LocalStore& store_;
    bool initialized_ = false;
    int initRequests_ = 0;
    int permissionRequests_ = 0;
    std::optional<PrivacyAnswers> lastAnswers_;
};

}  // namespace engine
