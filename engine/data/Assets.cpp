/*
 * Finds files in the search folders, turns them into assets through the loader registered for
 * their type, and keeps them in the caches of the running AssetHost. LoadAny looks in the cache
 * first, then resolves the path and calls the loader. Templates go through SceneFile instead and
 * are built in the template scene, with only raw pointers cached. Loaders and extra folders are
 * statics and survive Clear.
 */
#include "engine/data/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetHost.h"
#include "engine/data/DataDirs.h"
#include "engine/data/SceneFile.h"

namespace engine {

namespace {
std::vector<std::string>& ExtraDirs() {
    static std::vector<std::string> dirs;
    return dirs;
}

// `file` is the resolved path, empty when nothing was found; `path` serves only the messages.
std::unique_ptr<Asset> LoadTextFile(const std::string& file, const std::string& path) {
    if (file.empty()) {
        Log::Error("Text resource '{0}' was not found", Excerpt(path, 200));
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Text resource '{0}' cannot be read", Excerpt(path, 200));
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto t = std::make_unique<TextAsset>();
    t->text = ss.str();
    return t;
}

[[maybe_unused]] const bool textLoader = [] {
    Assets::RegisterLoader<TextAsset>(LoadTextFile);
    return true;
}();
}  // namespace

// A function-local static, since textLoader registers during static initialisation and the map
// must exist by then.
std::map<std::type_index, Assets::Loader>& Assets::Loaders() {
    static std::map<std::type_index, Loader> loaders;
    return loaders;
}

void Assets::AddSearchDir(const std::string& dir) { ExtraDirs().push_back(dir); }

namespace {
// The first place, in the search order, where `path` names an entry that `found` accepts.
template <class Accept>
std::string Search(const std::string& path, Accept found) {
    namespace fs = std::filesystem;
    // An empty path joined to a folder would name the folder itself, which Locate would accept.
    if (path.empty()) return {};
    std::error_code ec;
    if (fs::path(path).is_absolute()) return found(fs::status(path, ec)) ? path : std::string();
    // Folders added in code win over the DataDirs ones, and the working directory comes last.
    std::vector<std::string> dirs = ExtraDirs();
    for (auto& d : DataDirs::SearchDirs()) dirs.push_back(d);
    for (auto& d : dirs) {
        fs::path p = fs::path(d) / path;
        if (found(fs::status(p, ec))) return p.string();
    }
    if (found(fs::status(path, ec))) return path;
    return {};
}
}  // namespace

std::string Assets::Resolve(const std::string& path) {
    return Search(path, [](const std::filesystem::file_status& s) { return std::filesystem::is_regular_file(s); });
}

std::string Assets::Locate(const std::string& path) {
    return Search(path, [](const std::filesystem::file_status& s) { return std::filesystem::exists(s); });
}

Asset* Assets::LoadAny(std::type_index type, const std::string& path) {
    auto& cache = AssetHost::Get().AssetCache();
    auto key = std::make_pair(type, path);
    auto it = cache.find(key);
    // A destroyed asset keeps its entry, so asking again gives null, not a reload, until Clear.
    if (it != cache.end()) return it->second->IsAlive() ? it->second.get() : nullptr;
    auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        Log::Error("No loader for asset '{0}'", Excerpt(path, 200));
        return nullptr;
    }
    std::unique_ptr<Asset> asset = loader->second(Resolve(path), path);
    // Failures are not cached, so the next request runs the loader again.
    if (!asset) return nullptr;
    asset->path = path;
    Asset* raw = asset.get();
    cache[key] = std::move(asset);
    return raw;
}

Ref<TextAsset> Assets::LoadText(const std::string& name) {
    // "intro" becomes "text/intro.txt"; "docs/intro.txt" is used as it stands.
    std::string path = name.find('/') == std::string::npos ? "text/" + name + ".txt" : name;
    return Load<TextAsset>(path);
}

SceneObject* Assets::Template(const std::string& path) {
    auto& cache = AssetHost::Get().TemplateCache();
    auto it = cache.find(path);
    // Unlike in LoadAny, a template marked destroyed is built anew and replaces its entry.
    if (it != cache.end() && it->second->IsAlive()) return it->second;
    nlohmann::json data = SceneFile::ReadFile(path);
    SceneObject* root = SceneFile::BuildTemplate(data, path, World::Get().TemplateScene());
    cache[path] = root;
    return root;
}

void Assets::Add(std::unique_ptr<Asset> asset) { AssetHost::Get().CodeAssets().push_back(std::move(asset)); }

// Only cuts the Refs; a cached or code-made asset keeps its memory until Clear.
void Assets::Destroy(Asset* asset) {
    if (asset) asset->MarkDestroyed();
}

void Assets::Clear() {
    AssetHost::Get().AssetCache().clear();
    AssetHost::Get().CodeAssets().clear();
}

}  // namespace engine
