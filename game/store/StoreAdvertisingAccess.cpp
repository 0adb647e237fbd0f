/*
 * Keeps one advert set-up alive across scenes and turns requests for a video into either a load or
 * another initialisation. `AdvertisingAccessOK` decides which, and only the network's completion
 * callback raises it.
 */
#include "game/store/StoreAdvertisingAccess.h"

#include <memory>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/store/Store.h"
#include "game/store/AdvertSetup.h"
#include "game/store/RewardVideo.h"

QUORVEL_COMPONENT(StoreAdvertisingAccess);

void StoreAdvertisingAccess::OnEnable() {
    // Switched off and on again, the registered set-up keeps its registration, its flag and its
    // network: only another live set-up makes a copy remove itself.
    if (storeAdvertisingAccess.Get() == this) return;
    if (storeAdvertisingAccess) {
        engine::Destroy(&gameObject());
        return;
    }
    storeAdvertisingAccess = engine::Ref<StoreAdvertisingAccess>(this);
    engine::DontDestroyOnLoad(gameObject());
    // Lowered before Init, so a callback that came at once would not have its result overwritten.
    AdvertisingAccessOK = false;
    Init();
}

void StoreAdvertisingAccess::Init() {
    engine::AdvertConfig config = AdvertSetup::BuildConfig();
    auto answers = std::make_shared<TestControllerWrapper>(engine::Ref<StoreAdvertisingAccess>(this));
    engine::Ref<StoreAdvertisingAccess> self(this);
    engine::Store::Adverts().Init(config, answers, [self] {
        // The answer may come after this component is destroyed; the reference then yields null
        // and nothing happens.
        if (StoreAdvertisingAccess* access = self.Get()) access->OnInitedCallback();
    });
}

void StoreAdvertisingAccess::OnInitedCallback() {
    engine::Log::Info(AdvertSetup::kInitedLine);
    AdvertisingAccessOK = true;
}

void StoreAdvertisingAccess::OnLoadBannerVertical() {
    if (AdvertisingAccessOK)
        RewardVideo::Load();
    else
        Init();
}

void StoreAdvertisingAccess::InitedCallbackHint() { engine::Store::Adverts().RequestPermissionsIfNecessary(); }
