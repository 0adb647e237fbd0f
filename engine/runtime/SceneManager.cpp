/*
 * Turns scene names, paths and build indices into scene file paths and passes them to the running
 * engine, which does the loading. The build list and its names sit in two function-local statics
 * that match index for index, and SetBuildScenes refills both together. Until that list is filled,
 * loads by index are refused, while names still resolve through the fallback in PathFor.
 */
#include "engine/runtime/SceneManager.h"

#include <filesystem>

#include "engine/runtime/Engine.h"
#include "engine/core/Excerpt.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneFile.h"

namespace engine {

namespace {
std::vector<std::string>& Build() {
    static std::vector<std::string> scenes;
    return scenes;
}
std::vector<std::string>& BuildNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void SceneManager::SetBuildScenes(std::vector<std::string> paths) {
    Build() = std::move(paths);
    BuildNames().clear();
    // The stem drops folder and extension, so "scenes/Boot.json" is found as "Boot".
    for (auto& p : Build()) BuildNames().push_back(std::filesystem::path(p).stem().string());
}

const std::vector<std::string>& SceneManager::BuildScenes() { return Build(); }

bool SceneManager::LoadBuildSettings(const std::string& path) {
    try {
        auto j = SceneFile::ReadFile(path);
        // The order matters: indexing a non-const JSON object with a missing key would insert a
        // null entry.
        if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
            throw DataError(Excerpt(path, 200) + ": expected {\"scenes\": [\"scenes/Boot.json\", ...]}");
        // Collected locally, so a bad entry throws before the current build list is touched.
        std::vector<std::string> scenes;
        for (auto& s : j["scenes"]) {
            if (!s.is_string()) throw DataError(Excerpt(path, 200) + ", field 'scenes': expected scene file paths");
            scenes.push_back(s.get<std::string>());
        }
        SetBuildScenes(std::move(scenes));
        return true;
    } catch (const DataError& e) {
        Log::Error("Build settings could not be read: {0}", std::string(e.what()));
        return false;
    }
}

std::string SceneManager::PathFor(const std::string& nameOrPath) {
    // Build names win over the fallback below; if two paths share a stem, the earlier one is
    // returned.
    for (size_t i = 0; i < BuildNames().size(); ++i)
        if (BuildNames()[i] == nameOrPath) return Build()[i];
    // A bare "Level1" becomes "scenes/Level1.json"; anything with a slash or ".json" passes
    // through unchanged.
    if (nameOrPath.find('/') == std::string::npos && nameOrPath.find(".json") == std::string::npos)
        return "scenes/" + nameOrPath + ".json";
    return nameOrPath;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine::Get().RequestLoad(PathFor(name), mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(Build().size())) {
        Log::Error("Scene with build index {0} is not in the build", buildIndex);
        return;
    }
    Engine::Get().RequestLoad(Build()[static_cast<size_t>(buildIndex)], mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = Engine::Get().LoadAsync(PathFor(name), mode);
    op->sceneName = name;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(Build().size())) {
        Log::Error("Scene with build index {0} is not in the build", buildIndex);
        auto op = std::make_shared<AsyncOperation>();
        // Callers get an operation that has already finished as failed, not null, and the engine
        // never queues it.
        op->failed = op->isDone = true;
        return op;
    }
    return Engine::Get().LoadAsync(Build()[static_cast<size_t>(buildIndex)], mode);
}

Scene* SceneManager::GetActiveScene() { return Engine::Get().ActiveScene(); }

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // Compares the loaded scene's own name, without PathFor; the first match wins.
    for (Scene* s : Engine::Get().LoadedScenes())
        if (s->name == name) return s;
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Get().LoadedScenes().size()); }

}  // namespace engine
