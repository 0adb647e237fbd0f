#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Ref.h"
#include "engine/data/Asset.h"

namespace engine {

class SceneObject;

/// Asset store: finds files in the asset folders, loads each asset once and keeps templates.
class Assets {
public:
    /// Loader for one asset type: gets the resolved file path ("" when no file was found) and the
    /// requested path; returns the asset (a placeholder on failure, after logging) or null.
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& file, const std::string& path)>;

    template <class T>
    static void RegisterLoader(Loader loader) {
        Loaders()[std::type_index(typeid(T))] = std::move(loader);
    }

    /// The file for an asset path: the added folders, the data folder's generated/ then assets/
    /// (DataDirs), then the path itself.
    static std::string Resolve(const std::string& path);
    /// The first entry of any kind (a folder, a device...) that an asset path names, in Resolve's
    /// order: says why Resolve found no file; "" when nothing is there.
    static std::string Locate(const std::string& path);
    static void AddSearchDir(const std::string& dir);

    template <class T>
    static Ref<T> Load(const std::string& path) {
        Asset* a = LoadAny(std::type_index(typeid(T)), path);
        return Ref<T>(dynamic_cast<T*>(a));
    }
    /// Named text resource: "text/NAME.txt".
    static Ref<TextAsset> LoadText(const std::string& name);

    /// Template root by path (built once, never woken); throws DataError when broken.
    static SceneObject* Template(const std::string& path);

    /// Registers an asset made in code (e.g. a material created at run time).
    static void Add(std::unique_ptr<Asset> asset);
    /// Destroys an asset: Refs to it test false from now on.
    static void Destroy(Asset* asset);

    /// Frees everything (engine shutdown).
    static void Clear();

private:
    static Asset* LoadAny(std::type_index type, const std::string& path);
    static std::map<std::type_index, Loader>& Loaders();
};

}  // namespace engine
