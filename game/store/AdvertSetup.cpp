/*
 * Builds the advert network's configuration afresh on each call, so the persistent set-up and the
 * test panel initialise it with the same values.
 */
#include "game/store/AdvertSetup.h"

#include "engine/store/StoreSettings.h"

engine::AdvertConfig AdvertSetup::BuildConfig() {
    const engine::StoreSettings settings = engine::StoreSettings::Get();
    engine::AdvertConfig config;
    config.mediaId = settings.mediaId;
    config.mediaName = settings.mediaName;
    config.mediaKey = settings.mediaKey;
    config.debugLogging = true;
    config.mediaVersion = "1";
    config.channel = "store2";
    config.clientId = settings.clientId;
    return config;
}
