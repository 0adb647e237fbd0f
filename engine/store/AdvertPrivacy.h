#pragma once
#include <optional>
#include <string>

#include "engine/store/AdvertLocation.h"
#include "engine/store/AdvertUser.h"

namespace engine {

/// The game's answers to the advert network's privacy questions, given to AdvertService::Init.
/// The network may ask them at any time after Init, on the main thread.
class AdvertPrivacy {
public:
    virtual ~AdvertPrivacy() = default;

    virtual bool CanUseLocation() = 0;
    /// The location to report, or none.
    virtual std::optional<AdvertLocation> GetLocation() = 0;
    virtual bool CanUsePhoneState() = 0;
    /// The device IMEI to report (empty when withheld).
    virtual std::string GetDevImei() = 0;
    virtual bool CanUseWifiState() = 0;
    virtual bool CanWriteExternal() = 0;
    /// The device OAID to report, or none.
    virtual std::optional<std::string> GetDevOaid() = 0;
    /// Whether the network may read the list of installed applications.
    virtual bool Alist() = 0;
    virtual bool CanUseAndroidId() = 0;
    /// The user record to report; a fresh record on every call.
    virtual AdvertUser GetUserInfo() = 0;
};

}  // namespace engine
