#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/AsyncOperation.h"

namespace engine {

class Scene;

/// Loading scenes by name or build index, synchronously (at the end of the current frame) or in the
/// background with activation held back. Single mode destroys every object outside the persistent scene.
class SceneManager {
public:
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();

    /// The build's scenes, the boot scene first (scene file paths relative to the asset folders).
    static void SetBuildScenes(std::vector<std::string> paths);
    static const std::vector<std::string>& BuildScenes();
    /// Reads assets/build.json ({"scenes": [...]}); false and an error line when it is missing or broken.
    static bool LoadBuildSettings(const std::string& path = "build.json");
    /// Scene file for a name or path: a build scene whose name matches, or the path itself.
    static std::string PathFor(const std::string& nameOrPath);
};

}  // namespace engine
