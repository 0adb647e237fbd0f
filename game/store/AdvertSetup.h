#pragma once
#include "engine/store/AdvertConfig.h"

/// What the advert set-up and the advert test panel share: the network configuration built from the
/// store settings and the advert log texts.
class AdvertSetup {
public:
    /// Log prefix of the advert lines.
    static constexpr const char* kLogPrefix = "[StoreAd] ";
    /// The line the network's completion callback writes.
    static constexpr const char* kInitedLine = "StoreAd : 广告初始化完成";

    /// Media identifier, name and key and the client identifier from the store settings; debug
    /// logging on, media version "1", channel "store2".
    static engine::AdvertConfig BuildConfig();

};
