#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/data/Fields.h"
#include "game/store/PrivacyAnswers.h"

/// The persistent advert set-up: registers when enabled, survives scene loads, initialises the
/// advert network and serves the game-over panel's request for a rewarded video.
class StoreAdvertisingAccess : public engine::Component {
public:
    /// The privacy answers given to the network's initialisation.
    using TestControllerWrapper = PrivacyAnswers<StoreAdvertisingAccess>;

    /// The user's real age reported to the advert network (designer data).
    int32_t age = 16;

    static void Describe(engine::Fields<StoreAdvertisingAccess>& f) {
        f("age", &StoreAdvertisingAccess::age);
        f.Method("InitedCallbackHint", &StoreAdvertisingAccess::InitedCallbackHint);
        f.Method("OnLoadBannerVertical", &StoreAdvertisingAccess::OnLoadBannerVertical);
    }

    /// The registered set-up (tests false once destroyed).
    static engine::Ref<StoreAdvertisingAccess> GetInstance() { return storeAdvertisingAccess; }

    /// A rewarded video when the network has finished its initialisation; otherwise a new
    /// initialisation request and no video.
    void OnLoadBannerVertical();
    /// Asks the network to request the device permissions it needs, if any.
    void InitedCallbackHint();
    bool IsAdvertisingAccessOK() const { return AdvertisingAccessOK; }

protected:
    void OnEnable() override;

private:
    void Init();
    void OnInitedCallback();

    static inline engine::Ref<StoreAdvertisingAccess> storeAdvertisingAccess;
    bool AdvertisingAccessOK = false;
};
