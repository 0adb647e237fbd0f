#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

class Asset;
class SceneObject;

/// Where the asset store keeps what it has loaded, so that all of it goes when the engine stops.
/// The frame loop (engine/runtime) provides it.
class AssetHost {
public:
    /// The running host; stops the program when there is none.
    static AssetHost& Get() {
        ENGINE_ASSERT(current_ != nullptr, "no Engine is running");
        return *current_;
    }

    /// Loaded assets by type and path.
    virtual std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Asset>>& AssetCache() = 0;
    /// Assets made in code.
    virtual std::vector<std::unique_ptr<Asset>>& CodeAssets() = 0;
    /// Template roots by path.
    virtual std::map<std::string, SceneObject*>& TemplateCache() = 0;

protected:
    AssetHost() = default;
    virtual ~AssetHost() = default;
    static void SetCurrent(AssetHost* host) { current_ = host; }

private:
    static inline AssetHost* current_ = nullptr;
};

}  // namespace engine
