#pragma once
#include <cstdint>
#include <string>

#include "engine/store/LocalStoreSettings.h"

namespace engine {

/// The store settings of the build (config/store.json): the identifiers and the media key, which
/// are secrets and never logged, and the local store's simulated outcomes.
class StoreSettings {
public:
    /// Store client identifier: 18 lower-case letters and digits.
    std::string clientId;
    /// Advert network media identifier.
    int64_t mediaId = 0;
    std::string mediaName;
    /// Advert network media key: 64 letters and digits.
    std::string mediaKey;
    /// Advert space of the rewarded video.
    int32_t rewardVideoSpaceId = 0;
    LocalStoreSettings local;

    /// Reads the file at RunOptions::Get().storeConfig. Throws DataError naming the file and the key,
    /// and shows that error on screen (Notice).
    static StoreSettings Get();
    /// Reads a settings file (resolved by ResolvePath). Throws DataError naming the file and the key;
    /// the message never holds a value of the file.
    static StoreSettings Load(const std::string& path);
    /// Reads settings from text; `file` names the source in errors.
    static StoreSettings Parse(const std::string& text, const std::string& file);
    /// The file for a settings path: through Assets::Resolve, then in the data folder (its
    /// config/, DataDirs); "" when there is none.
    static std::string ResolvePath(const std::string& path);
};

}  // namespace engine
