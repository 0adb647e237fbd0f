#pragma once
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/store/AdvertPrivacy.h"

/// The game's answers to the advert network's privacy questions, one object per initialisation
/// request. `example` is the component that made it; only its `age` is read, as the user's real age.
template <class Owner>
class PrivacyAnswers : public engine::AdvertPrivacy {
public:
    explicit PrivacyAnswers(engine::Ref<Owner> owner) : example(std::move(owner)) {}

    const engine::Ref<Owner> example;

    bool CanUseLocation() override { return false; }
    std::optional<engine::AdvertLocation> GetLocation() override { return std::nullopt; }
    bool CanUsePhoneState() override { return true; }
    std::string GetDevImei() override { return ""; }
    bool CanUseWifiState() override { return true; }
    bool CanWriteExternal() override { return true; }
    std::optional<std::string> GetDevOaid() override { return std::nullopt; }
    bool Alist() override { return true; }
    bool CanUseAndroidId() override { return true; }
    /// A new record on every call; everything but the real age is 0.
    engine::AdvertUser GetUserInfo() override {
        engine::AdvertUser user;
        user.realAge = example->age;
        return user;
    }
};
