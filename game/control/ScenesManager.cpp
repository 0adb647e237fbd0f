#include "game/control/ScenesManager.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/SceneManager.h"
#include "engine/data/Assets.h"
#include "engine/data/ComponentRegistry.h"

QUORVEL_COMPONENT(ScenesManager);

void ScenesManager::OnEnable() {
    // A switcher that comes back on after being switched off keeps its own registration.
    if (scenesManager && scenesManager.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    scenesManager = this;
    engine::DontDestroyOnLoad(gameObject());
}

void ScenesManager::OnAsyncLoadScene(std::string sceneName) {
    SceneNameStore = sceneName;
    SceneAsyncOperation.reset();
    std::string path = engine::SceneManager::PathFor(sceneName);
    if (engine::Assets::Resolve(path).empty()) {
        engine::Log::Error("Scene '{0}' cannot be loaded: no scene file {1}", sceneName, path);
        return;
    }
    auto op = engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
    if (!op || op->failed) return;
    op->allowSceneActivation = false;
    SceneAsyncOperation = std::move(op);
}

void ScenesManager::OnLoadScene(std::string sceneName) {
    // An empty store (nothing requested yet) differs from every name, the empty one too.
    if (SceneNameStore.empty() || sceneName != SceneNameStore) {
        engine::Log::Info("未加载场景" + sceneName);
        return;
    }
    if (!SceneAsyncOperation) return;
    SceneAsyncOperation->allowSceneActivation = true;
    SceneAsyncOperation.reset();
}
