#pragma once
#include <cstdint>
#include <string>

namespace engine {

/// Settings the advert network is initialised with. The identifiers and the key are secrets of the
/// build: they come from the store settings and are never logged.
struct AdvertConfig {
    int64_t mediaId = 0;
    std::string mediaName;
    std::string mediaKey;
    /// The network writes its own diagnostic lines (the local network has none to write).
    bool debugLogging = false;
    std::string mediaVersion;
    std::string channel;
    /// The store client identifier.
    std::string clientId;
};

}  // namespace engine
